#pragma once
// The tracing task's settings and task-list form: saved task lists by name, how the model is
// presented, and the character picker that chooses the characters to ask. The task screen takes
// what the controls show as one value (CurrentSetting) when it is created and whenever it has
// shown this form modally; it reads the modal result of the three leaving buttons
// (1 "設定完了", 2 "キャンセル", 8 "終了").
//
// FormCreate is not bound to the form's creation: the module's entry calls it after creating the
// form (it reads and may seed the settings file in the current directory).
#include <QString>
#include <array>
#include <vector>

#include "modules/shared/ModuleExport.h"
#include "modules/tracing/ParList.h"
#include "modules/tracing/ParListFile.h"
#include "modules/shared/ScaleToHeight.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::tracing {
using modules::ScaleToHeight;

class TBolventPar : public ui::TForm {
public:
    using SETTING = tracing::SETTING;
    // What the name field shows while no saved list is selected.
    static inline const QString kNewListName = QStringLiteral("新規課題名");

    TBolventPar();
    ~TBolventPar() override;

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);

    // The settings as the controls show them now: the model's presentation, the background, the
    // colour of the left half and the characters to ask (the name field as the name).
    SETTING CurrentSetting() const;
    // Shows the form modally for the task screen; its modal result. "キャンセル" and the close box
    // put the form back as it was when shown, or when a list was last saved while it was shown
    // ("課題追加", "課題更新", "課題削除" save at once): what they throw away is neither shown
    // again, nor handed to the task, nor written at the next save.
    ui::TModalResult ShowSettings();
    void StoreSetting(SETTING& setting) const;
    void ApplySetting(int index);
    void RefreshSettingList();
    void LoadParList();
    void SaveParList();

    void LBSetClick(ui::TObject* Sender);
    void edNameEnter(ui::TObject* Sender);
    void btSaveClick(ui::TObject* Sender);
    void btUpdtClick(ui::TObject* Sender);
    void btDeleClick(ui::TObject* Sender);
    void btColClick(ui::TObject* Sender);
    void sbC1Click(ui::TObject* Sender);

    // The character picker.
    void SGDrawCell(ui::TObject* Sender, int ACol, int ARow, ui::TRect Rect, ui::TGridDrawState State);
    void SGMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void MM1Change(ui::TObject* Sender);
    void cbGradChange(ui::TObject* Sender);
    void edSrchChange(ui::TObject* Sender);
    void MM1MouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void btSlClClick(ui::TObject* Sender);

    SETTING defaultSetting;
    std::vector<SETTING> settings;
    std::array<QString, 7> charLists;
    QString currentChars;  // always the text of MM1

    ui::TGroupBox* GroupBox1;  // "(1)対象児・課題リストの指定"
    ui::TListBox* LBSet;
    ui::TEdit* edName;
    ui::TButton* btSave;
    ui::TButton* btUpdt;
    ui::TButton* btDele;

    ui::TGroupBox* GroupBox2;  // "(2)課題の難易度・画面の指定"
    ui::TGroupBox* GB;
    ui::TLabel* lbCond;
    ui::TLabel* lbSamp;
    ui::TSpeedButton* sbC1;
    ui::TSpeedButton* sbC2;
    ui::TSpeedButton* sbS1;
    ui::TSpeedButton* sbS2;
    ui::TSpeedButton* sbS3;
    ui::TCheckBox* cbSEP;
    ui::TCheckBox* cbCol;
    ui::TCheckBox* cbOrd;
    ui::TGroupBox* GB2;
    ui::TCheckBox* cbCrs;
    ui::TCheckBox* cbLft;
    ui::TCheckBox* cbBGC;
    ui::TButton* btCol;
    ui::TLabel* lb1;
    ui::TComboBox* cmB1;
    ui::TColorDialog* ColorDialog1;  // the left half's colour

    ui::TGroupBox* GroupBox3;  // "(3)学習する漢字の指定"
    ui::TMemo* MM1;
    ui::TComboBox* cbGrad;
    ui::TLabel* lbSrch;
    ui::TEdit* edSrch;
    ui::TButton* btSlCl;
    ui::TStringGrid* SG;

    ui::TButton* btSettings;
    ui::TButton* btCancel;
    ui::TButton* btEnd;

private:
    void BuildControls();
    void FillPicker();
    void FindInGrid(const QString& character);
    void RepaintPicker();
    void ShowFileProblem(const QString& problem);
    // The controls from `setting`, `name` in the name field.
    void ShowSetting(const SETTING& setting, const QString& name);

    // The form as it was last shown or saved: what "キャンセル" goes back to.
    struct Checkpoint {
        SETTING defaultSetting;
        std::vector<SETTING> settings;
        int selected = -1;
        SETTING shown;  // the controls, the name field's text as the name
    };
    void TakeCheckpoint();
    void RestoreCheckpoint();
    Checkpoint checkpoint_;
    // S(v) in the height FormResize fitted to the client area.
    int S(int v) const { return ScaleToHeight(v, layoutHeight_); }

    ui::TColorDialog colorDialog_;
    ParListFile parListFile_{std::string(kParListPath)};
    int layoutHeight_ = 1024;
};

}  // namespace velmora::tracing

// The settings form of the open task, exported as "_BolventPar".
extern VELMORA_MODULE_EXPORT velmora::tracing::TBolventPar* BolventPar __asm__("_BolventPar");
