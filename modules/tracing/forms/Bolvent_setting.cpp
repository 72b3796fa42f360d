#include "Bolvent_setting.h"

velmora::tracing::TBolventPar* BolventPar = nullptr;

namespace velmora::tracing {

using namespace ui;

TBolventPar::TBolventPar() : TForm(QStringLiteral("BolventPar")) {
    SetCaption(QStringLiteral("問題の指定"));
    sbC1 = new TSpeedButton(this, QStringLiteral("sbC1"), QStringLiteral("なぞり書き"));
    sbC2 = new TSpeedButton(this, QStringLiteral("sbC2"), QStringLiteral("見て覚えて書く"));
    sbS1 = new TSpeedButton(this, QStringLiteral("sbS1"), QStringLiteral("太線"));
    sbS2 = new TSpeedButton(this, QStringLiteral("sbS2"), QStringLiteral("点線"));
    sbS3 = new TSpeedButton(this, QStringLiteral("sbS3"), QStringLiteral("細線"));
    for (TSpeedButton* b : {sbC1, sbC2}) b->SetGroupIndex(1);
    for (TSpeedButton* b : {sbS1, sbS2, sbS3}) b->SetGroupIndex(2);
    cbSEP = new TCheckBox(this, QStringLiteral("cbSEP"), QStringLiteral("始終点あり"));
    cbCrs = new TCheckBox(this, QStringLiteral("cbCrs"), QStringLiteral("十字線を表示"));
    cbBGC = new TCheckBox(this, QStringLiteral("cbBGC"), QStringLiteral("左エリアに色表示"));
    cmB1 = new TComboBox(this, QStringLiteral("cmB1"));
    cmB1->SetStyle(csDropDownList);
    for (const char* item : {"1秒", "2秒", "3秒", "4秒", "5秒"}) cmB1->Items().Add(QString::fromUtf8(item));
    MM1 = new TMemo(this, QStringLiteral("MM1"));
    MM1->SetReadOnly(true);
    btSettings = new TButton(this, QStringLiteral("btSettings"), QStringLiteral("設定完了"));
    btSettings->ModalResult = 1;
    btCancel = new TButton(this, QStringLiteral("btCancel"), QStringLiteral("キャンセル"));
    btCancel->ModalResult = 2;
    btEnd = new TButton(this, QStringLiteral("btEnd"), QStringLiteral("終了"));
    btEnd->ModalResult = 8;
    btSettings->SetBounds(400, 20, 200, 60);
    btCancel->SetBounds(400, 100, 200, 60);
    btEnd->SetBounds(400, 180, 200, 60);
    MM1->OnChange = [this](TObject*) { currentChars = MM1->Text(); };
    colorDialog_.Color = 0xE0E0E0;
    ColorDialog1 = &colorDialog_;
}

// The seeded default list: "ほのわろねみ大", tracing, thick lines, start and end marks, cross,
// coloured left half, "2秒".
void TBolventPar::FormCreate(TObject*) {
    sbC1->SetDown(true);
    sbS1->SetDown(true);
    cbSEP->SetChecked(true);
    cbCrs->SetChecked(true);
    cbBGC->SetChecked(true);
    cmB1->SetItemIndex(1);
    MM1->SetText(QStringLiteral("ほのわろねみ大"));
    currentChars = MM1->Text();
}

void TBolventPar::SaveParList() {}

}  // namespace velmora::tracing
