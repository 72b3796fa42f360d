// The settings form's layout, made once on the first resize. Sizes are in units of the client
// height / 1024; where that would carry the right-hand group past the client area (a window
// narrower than about 3:2), the unit is taken from the width instead so that all controls fit.
#include <algorithm>

#include "modules/tracing/forms/Bolvent_setting.h"

namespace velmora::tracing {
namespace {

using namespace velmora::ui;

// The designed layout spans 1490 units across (picker group's right edge) and 960 down
// ("終了"'s bottom); the margins keep the left one's 10 units on the right and the bottom.
constexpr int kDesignWidth = 1500;
constexpr int kDesignHeight = 1024;

int CentredOn(const TControl& anchor, int height) { return anchor.Top() + (anchor.Height() - height) / 2; }

int Bottom(const TControl& control) { return control.Top() + control.Height(); }
int Right(const TControl& control) { return control.Left() + control.Width(); }

}  // namespace

void TBolventPar::FormResize(TObject*) {
    OnResize = nullptr;
    layoutHeight_ = std::min(ClientHeight(),
                             static_cast<int>(static_cast<long long>(ClientWidth()) * kDesignHeight / kDesignWidth));

    // (1) the saved lists.
    GroupBox1->SetBounds(S(150), S(20), S(600), S(440));
    GroupBox1->Font().SetHeight(S(-32));
    LBSet->SetBounds(S(20), S(40), S(270), GroupBox1->Height() - S(20) - S(40));
    LBSet->Font().SetHeight(S(-32));
    edName->SetBounds(Right(*LBSet) + S(20), LBSet->Top(), S(250), edName->Height());
    edName->Font().SetHeight(S(-32));
    edName->SetHeight(edName->sizeHint().height());
    int top = Bottom(*edName);
    for (TButton* button : {btSave, btUpdt, btDele}) {
        button->SetBounds(edName->Left(), top + S(15), S(250), S(60));
        button->Font().SetHeight(S(30));
        top = Bottom(*button);
    }

    // (2) how the model is presented.
    GroupBox2->SetBounds(S(10), Bottom(*GroupBox1) + S(30), S(920), S(480));
    GroupBox2->Font().SetHeight(S(-32));
    // The framed boxes inside begin within the group's frame, which the style draws below its
    // title: at S(40) where the title's font leaves room for it.
    const int innerTop = std::max(S(40), GroupBox2->contentsRect().top());
    GB->SetBounds(S(10), innerTop, S(640), S(240));
    for (TLabel* label : {lbCond, lbSamp}) label->Font().SetHeight(S(-30));
    lbCond->SetBounds(S(40), S(30), lbCond->Width(), lbCond->Height());
    lbSamp->SetBounds(S(40), Bottom(*lbCond) + S(60), lbSamp->Width(), lbSamp->Height());
    int i = 0;
    for (TSpeedButton* button : {sbC1, sbC2}) {
        button->SetBounds(Right(*lbCond) + S(30) + i++ * S(225), CentredOn(*lbCond, S(60)), S(225), S(60));
        button->Font().SetHeight(S(-30));
    }
    i = 0;
    for (TSpeedButton* button : {sbS1, sbS2, sbS3}) {
        button->SetBounds(Right(*lbSamp) + S(30) + i++ * S(150), CentredOn(*lbSamp, S(60)), S(150), S(60));
        button->Font().SetHeight(S(-30));
    }
    cbSEP->Font().SetHeight(S(-30));
    cbSEP->SetBounds(sbS1->Left() + S(30), Bottom(*lbSamp) + S(30), S(180), cbSEP->sizeHint().height());
    cbCol->Font().SetHeight(S(-30));
    cbCol->SetBounds(GB->Left() + S(20), Bottom(*GB) + S(30), S(600), cbCol->sizeHint().height());
    cbOrd->Font().SetHeight(S(-30));
    cbOrd->SetBounds(GB->Left() + S(20), Bottom(*cbCol) + S(20), S(500), cbOrd->sizeHint().height());
    GB2->SetBounds(Right(*GB) + S(10), innerTop, S(250), S(200));
    // The boxes end inside their group, and their captions ("左エリアに色表示" the longest) fit
    // the room that leaves them.
    top = S(5) - S(10);
    for (TCheckBox* box : {cbCrs, cbLft, cbBGC}) {
        box->SetBounds(S(20), top + S(10), GB2->Width() - S(20) - S(5), S(40));
        box->Font().SetHeight(S(-24));
        top = Bottom(*box);
    }
    btCol->SetBounds(S(50), Bottom(*cbBGC) + S(10), S(150), S(40));
    btCol->Font().SetHeight(S(-28));
    lb1->Font().SetHeight(S(-28));
    lb1->SetBounds(S(610), cbOrd->Top(), lb1->Width(), lb1->Height());
    cmB1->Font().SetHeight(S(-28));
    cmB1->SetBounds(lb1->Left() + lb1->Width() * 11 / 10, lb1->Top(), cmB1->sizeHint().width(),
                    cmB1->sizeHint().height());

    // (3) the character picker.
    GroupBox3->SetBounds(Right(*GroupBox2) + S(20), GroupBox1->Top(), S(540), S(680));
    GroupBox3->Font().SetHeight(S(-32));
    MM1->SetBounds(S(20), S(40), S(500), S(100));
    MM1->Font().SetHeight(S(-32));
    cbGrad->SetBounds(S(20), Bottom(*MM1) + S(36), S(130), S(32));
    // Small enough for the grade names ("第３学年") beside the drop-down arrow.
    cbGrad->Font().SetHeight(S(-22));
    lbSrch->Font().SetHeight(S(-20));
    lbSrch->SetBounds(Right(*cbGrad) + S(30), cbGrad->Top(), lbSrch->Width(), lbSrch->Height());
    edSrch->Font().SetHeight(S(-32));
    edSrch->SetBounds(Right(*lbSrch) + S(10), lbSrch->Top(), S(150), edSrch->sizeHint().height());
    btSlCl->SetBounds(Right(*edSrch) + S(10), edSrch->Top(), S(130), edSrch->Height());
    btSlCl->Font().SetHeight(S(-17));  // "選択を全て解除" within the button
    // The grid starts below the row above it, whose search field is the tallest.
    SG->SetBounds(S(20), std::max(Bottom(*cbGrad), Bottom(*edSrch)) + S(10), S(500), S(420));
    SG->Font().SetHeight(S(-32));
    SG->Canvas().Font.SetHeight(S(-32));
    SG->SetDefaultColWidth(S(47));
    SG->SetDefaultRowHeight(S(47));

    // Leaving the form.
    btSettings->SetBounds(Right(*GroupBox3) - S(250), Bottom(*GroupBox3) + S(20), S(250), S(100));
    btSettings->Font().SetHeight(S(40));
    btCancel->SetBounds(btSettings->Left(), Bottom(*btSettings), S(250), S(60));
    btCancel->Font().SetHeight(S(30));
    btEnd->SetBounds(btSettings->Left(), Bottom(*btCancel) + S(20), S(250), S(60));
    btEnd->Font().SetHeight(S(-30));
}

}  // namespace velmora::tracing
