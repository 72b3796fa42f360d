/*
 * Builds the child dialog and converts its fields to UTF-8 for the records. The constructor makes
 * the controls, FormCreate fits the width to the screen, and the first resize places everything in
 * proportion to the client area. The entries live only in the controls, so they last from one
 * showing to the next.
 */
#include "Bolvent_sub.h"

#include "ResultRecord.h"

velmora::tracing::TBolventSub* BolventSub = nullptr;

namespace velmora::tracing {

using namespace ui;

namespace {
const QString kDefaultName = QString::fromUtf8(kDefaultChildName.data(), static_cast<int>(kDefaultChildName.size()));
}

TBolventSub::TBolventSub() : TForm(QStringLiteral("BolventSub")) {
    SetCaption(QStringLiteral("対象の指定"));
    SetClientSize(350, 667);
    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("なまえ"));
    edSub = new TEdit(this, QStringLiteral("edSub"), kDefaultName);
    edSub->Font().SetName(QStringLiteral("Tahoma"));
    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("情報"));
    Memo1 = new TMemo(this, QStringLiteral("Memo1"));
    CB = new TCheckBox(this, QStringLiteral("CB"), QStringLiteral("ﾃﾞｰﾀ保存後に情報をクリアする"));
    CB->SetChecked(true);
    btOK = new TButton(this, QStringLiteral("btOK"), QStringLiteral("OK"));
    btOK->ModalResult = mrOk;
    btCn = new TButton(this, QStringLiteral("btCn"), QStringLiteral("キャンセル"));
    btCn->ModalResult = mrCancel;
    edSub->OnClick = [this](TObject* s) { edSubClick(s); };
    // Bound last: FormResize touches the controls, so the SetClientSize above must not reach it
    // before they exist.
    OnResize = [this](TObject* s) { FormResize(s); };
}

void TBolventSub::FormCreate(TObject*) {
    SetWidth(Screen().Width() / 4);
    Memo1->Lines().Clear();
}

void TBolventSub::FormResize(TObject*) {
    // Unbinding first makes the layout run once, so the SetBounds below cannot re-enter it.
    OnResize = nullptr;
    const int W = ClientWidth();
    const int H = ClientHeight();
    SetBounds(Screen().Width() - Width(), Screen().Height() / 10, Width(), Height());

    edSub->SetBounds(W * 25 / 1000, edSub->Top(), W * 95 / 100, edSub->Height());
    edSub->Font().SetHeight(edSub->Width() * 15 / 100);
    Label2->SetTop(edSub->Top() + edSub->Height() * 12 / 10);
    Memo1->SetBounds(edSub->Left(), Label2->Top() + Label2->Height() * 12 / 10, edSub->Width(), H * 50 / 100);
    Memo1->Font().SetHeight(Memo1->Width() * 10 / 100);

    // With W = 400 the memo spans 10 to 390 and each button is 188 wide, leaving a gap of 4
    // between them.
    const int buttonWidth = W * 47 / 100;
    const int buttonHeight = H * 10 / 100;
    btOK->SetBounds(Memo1->Left(), H - buttonHeight, buttonWidth, buttonHeight);
    btOK->Font().SetHeight(buttonHeight / 2);
    btCn->SetBounds(Memo1->Left() + Memo1->Width() - buttonWidth, H - buttonHeight, buttonWidth, buttonHeight);
    btCn->Font().SetHeight(buttonHeight * 35 / 100);

    const int boxHeight = H / 25;
    CB->SetBounds(Memo1->Left(), btOK->Top() - 2 * boxHeight, Memo1->Width(), boxHeight);
    CB->Font().SetHeight(boxHeight * 90 / 100);
}

ChildEntry TBolventSub::Entry() const {
    return {edSub->Text().toUtf8().toStdString(), Memo1->Text().toUtf8().toStdString(), CB->Checked()};
}

void TBolventSub::ClearInformation() { Memo1->Lines().Clear(); }

void TBolventSub::ShowEntry() {
    const QString name = edSub->Text();
    const QString information = Memo1->Text();
    // Any result but mrOk, not just mrCancel, restores both texts.
    if (ShowModal() == mrOk) return;
    edSub->SetText(name);
    Memo1->SetText(information);
}

void TBolventSub::edSubClick(TObject*) {
    // Only the untouched default is emptied, so clicking into a name already typed keeps it.
    if (edSub->Text() == kDefaultName) edSub->SetText(QString());
}

}  // namespace velmora::tracing
