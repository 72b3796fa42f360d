#pragma once
// Stand-in for the settings and task-list form, with only the controls the task screen and the
// record writer read. The full form (task lists, the character picker, the settings file) takes
// its place; the names and kinds below are the ones both sides use.
#include <QString>

#include "platform/ui/ClassLibrary.h"

namespace velmora::tracing {

class TBolventPar : public ui::TForm {
public:
    TBolventPar();

    void FormCreate(ui::TObject* Sender);
    // Writes the settings file; the stand-in keeps everything in memory.
    void SaveParList();

    ui::TSpeedButton* sbC1;  // "なぞり書き"
    ui::TSpeedButton* sbC2;  // "見て覚えて書く"
    ui::TSpeedButton* sbS1;  // "太線"
    ui::TSpeedButton* sbS2;  // "点線"
    ui::TSpeedButton* sbS3;  // "細線"
    ui::TCheckBox* cbSEP;    // "始終点あり"
    ui::TCheckBox* cbCrs;    // "十字線を表示"
    ui::TCheckBox* cbBGC;    // "左エリアに色表示"
    ui::TComboBox* cmB1;     // "1秒" … "5秒"
    ui::TMemo* MM1;          // the characters to ask
    ui::TButton* btSettings;  // "設定完了", modal result 1
    ui::TButton* btCancel;    // "キャンセル", modal result 2
    ui::TButton* btEnd;       // "終了", modal result 8
    ui::TColorDialog* ColorDialog1;

    // The characters currently selected; always the text of MM1.
    QString currentChars;

private:
    ui::TColorDialog colorDialog_;
};

}  // namespace velmora::tracing

// The settings form of the open task, exported as "_BolventPar".
extern velmora::tracing::TBolventPar* BolventPar __asm__("_BolventPar");
