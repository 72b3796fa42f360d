/*
 * Builds the dialog for ticking recommended worksheet groups and converts between its three check
 * boxes and a decimal advice code. The boxes are the only place the choice is held: ShowAdviceCode
 * sets them from a code before the form is shown, and TickedAdviceCode reads them back afterwards.
 * Whether the result is used is left to the caller, which learns from the buttons' modal results
 * how the form was closed.
 */
#include "TrovikForm.h"

namespace velmora::outside {
namespace {

void UseFont(ui::TControl& control, int height) {
    control.Font().SetName(QStringLiteral("メイリオ"));
    control.Font().SetHeight(height);
}

}  // namespace

TTrovik::TTrovik() : ui::TForm(QStringLiteral("Trovik")) {
    SetCaption(QStringLiteral("アセスメントに基づく指導の提案"));
    SetClientSize(600, 330);
    lbTitle = new ui::TLabel(this, QStringLiteral("lbTitle"),
                             QStringLiteral("アセスメントの結果から、勧めるプリントの種類に印を付けてください。\n"
                                            "「読み書き支援プリントによる指導」で、勧めた種類が赤く示されます。"));
    UseFont(*lbTitle, -15);
    lbTitle->SetBounds(24, 20, 560, 50);
    cbWriting3 = new ui::TCheckBox(this, QStringLiteral("cbWriting3"),
                                   QStringLiteral("部品を線で結んで漢字を作る（漢字書字(3)）"));
    cbReadingGroup = new ui::TCheckBox(this, QStringLiteral("cbReadingGroup"),
                                       QStringLiteral("漢字の読みと組み立て（漢字読み・漢字書字(2)(3)・漢字の保持）"));
    cbWriting1 =
        new ui::TCheckBox(this, QStringLiteral("cbWriting1"), QStringLiteral("部品ごとに漢字を書く（漢字書字(1)）"));
    // Rows start at 90, 140 and 190, so the last box ends at 226, clear of the buttons at 260.
    int top = 90;
    for (ui::TCheckBox* box : {cbWriting3, cbReadingGroup, cbWriting1}) {
        UseFont(*box, -16);
        box->SetBounds(40, top, 540, 36);
        top += 50;
    }
    btOk = new ui::TButton(this, QStringLiteral("btOk"), QStringLiteral("決定"));
    btOk->ModalResult = ui::mrOk;
    btCancel = new ui::TButton(this, QStringLiteral("btCancel"), QStringLiteral("キャンセル"));
    btCancel->ModalResult = ui::mrCancel;
    UseFont(*btOk, -15);
    UseFont(*btCancel, -15);
    btOk->SetBounds(150, 260, 140, 44);
    btCancel->SetBounds(310, 260, 140, 44);
}

void TTrovik::ShowAdviceCode(int code) {
    // A box holds yes or no, not a digit, so showing 250 and reading it back gives 110.
    const AdviceGroups groups = GroupsOfAdviceCode(code);
    cbWriting3->SetChecked(groups.hundreds);
    cbReadingGroup->SetChecked(groups.tens);
    cbWriting1->SetChecked(groups.ones);
}

int TTrovik::TickedAdviceCode() const {
    // The order must stay hundreds, tens, ones, matching the fields read in ShowAdviceCode.
    return AdviceCodeOfGroups({cbWriting3->Checked(), cbReadingGroup->Checked(), cbWriting1->Checked()});
}

}  // namespace velmora::outside
