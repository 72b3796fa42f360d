/*
 * Builds the settings form and moves one SETTING at a time between its controls, the saved lists
 * in memory and the list file. ShowSetting fills the controls from a record and StoreSetting reads
 * them back, while row i of LBSet stands for settings[i] and no selection stands for
 * defaultSetting. Adding, updating and deleting change settings first, rebuild the list box, show
 * the resulting entry and then save through SaveParList. A checkpoint taken on opening and renewed
 * by each save lets a cancelled dialog return to its earlier state. FormCreate must fill the
 * picker and load the file before the form is used.
 */
#include "modules/tracing/forms/Bolvent_setting.h"

#include <string>
#include <string_view>

#include "modules/tracing/PresentationCaptions.h"
#include "platform/core/FileSystem.h"

velmora::tracing::TBolventPar* BolventPar = nullptr;

namespace velmora::tracing {
namespace {

using namespace velmora::ui;

// 224 in each of red, green and blue, so the value reads the same in either byte order.
constexpr TColor kDefaultAreaColor = 14737632;  // 0xE0E0E0

// The length is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// ColorDialog1 points at the form's own member and is the only place the area colour is kept, so
// it gets its value before anything can call StoreSetting.
TBolventPar::TBolventPar() : TForm(QStringLiteral("BolventPar")) {
    SetCaption(QStringLiteral("問題の指定"));
    ColorDialog1 = &colorDialog_;
    ColorDialog1->Color = kDefaultAreaColor;
    BuildControls();
    OnResize = [this](TObject* sender) { FormResize(sender); };
}

TBolventPar::~TBolventPar() = default;

// Creates the controls, gives them their starting state and connects the handlers last, so that
// none of these handlers runs while the form is half built.
void TBolventPar::BuildControls() {
    GroupBox1 = new TGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("(1)対象児・課題リストの指定"));
    LBSet = new TListBox(GroupBox1, QStringLiteral("LBSet"));
    edName = new TEdit(GroupBox1, QStringLiteral("edName"), kNewListName);
    btSave = new TButton(GroupBox1, QStringLiteral("btSave"), QStringLiteral("課題追加"));
    btUpdt = new TButton(GroupBox1, QStringLiteral("btUpdt"), QStringLiteral("課題更新"));
    btDele = new TButton(GroupBox1, QStringLiteral("btDele"), QStringLiteral("課題削除"));

    GroupBox2 = new TGroupBox(this, QStringLiteral("GroupBox2"), QStringLiteral("(2)課題の難易度・画面の指定"));
    GB = new TGroupBox(GroupBox2, QStringLiteral("GB"));
    lbCond = new TLabel(GB, QStringLiteral("lbCond"), QStringLiteral("条件："));
    lbSamp = new TLabel(GB, QStringLiteral("lbSamp"), QStringLiteral("見本："));
    sbC1 = new TSpeedButton(GB, QStringLiteral("sbC1"), FromUtf8(ConditionCaption(kConditionTrace)));
    sbC2 = new TSpeedButton(GB, QStringLiteral("sbC2"), FromUtf8(ConditionCaption(kConditionLookAndWrite)));
    sbS1 = new TSpeedButton(GB, QStringLiteral("sbS1"), FromUtf8(LineStyleCaption(kLineThick)));
    sbS2 = new TSpeedButton(GB, QStringLiteral("sbS2"), FromUtf8(LineStyleCaption(kLineDotted)));
    sbS3 = new TSpeedButton(GB, QStringLiteral("sbS3"), FromUtf8(LineStyleCaption(kLineThin)));
    cbSEP = new TCheckBox(GB, QStringLiteral("cbSEP"), FromUtf8(kStartEndCaption));
    cbCol = new TCheckBox(GroupBox2, QStringLiteral("cbCol"), QStringLiteral("各ﾌﾞﾛｯｸの1画目(赤)、2画目(青)で色表示"));
    cbOrd = new TCheckBox(GroupBox2, QStringLiteral("cbOrd"), QStringLiteral("正誤の判断に、筆順をいれる"));
    GB2 = new TGroupBox(GroupBox2, QStringLiteral("GB2"));
    cbCrs = new TCheckBox(GB2, QStringLiteral("cbCrs"), QStringLiteral("十字線を表示"));
    cbLft = new TCheckBox(GB2, QStringLiteral("cbLft"), QStringLiteral("書字が左利き"));
    cbBGC = new TCheckBox(GB2, QStringLiteral("cbBGC"), QStringLiteral("左エリアに色表示"));
    btCol = new TButton(GB2, QStringLiteral("btCol"), QStringLiteral("色の変更"));
    lb1 = new TLabel(GroupBox2, QStringLiteral("lb1"), QStringLiteral("見本持続時間"));
    cmB1 = new TComboBox(GroupBox2, QStringLiteral("cmB1"));

    GroupBox3 = new TGroupBox(this, QStringLiteral("GroupBox3"), QStringLiteral("(3)学習する漢字の指定"));
    MM1 = new TMemo(GroupBox3, QStringLiteral("MM1"));
    cbGrad = new TComboBox(GroupBox3, QStringLiteral("cbGrad"));
    lbSrch = new TLabel(GroupBox3, QStringLiteral("lbSrch"), QStringLiteral("検索"));
    edSrch = new TEdit(GroupBox3, QStringLiteral("edSrch"));
    btSlCl = new TButton(GroupBox3, QStringLiteral("btSlCl"), QStringLiteral("選択を全て解除"));
    SG = new TStringGrid(GroupBox3, QStringLiteral("SG"));

    btSettings = new TButton(this, QStringLiteral("btSettings"), QStringLiteral("設定完了"));
    btCancel = new TButton(this, QStringLiteral("btCancel"), QStringLiteral("キャンセル"));
    btEnd = new TButton(this, QStringLiteral("btEnd"), QStringLiteral("終了"));
    // ShowModal returns the ModalResult of the button that closed the form. ShowSettings undoes
    // the edits for mrCancel alone, so closing with btSettings or btEnd keeps them.
    btSettings->ModalResult = 1;
    btCancel->ModalResult = 2;
    btEnd->ModalResult = 8;

    // Buttons sharing a group number release each other. StoreSetting relies on this: with two of
    // a group down, the later test there would win.
    for (TSpeedButton* button : {sbC1, sbC2}) button->SetGroupIndex(1);
    for (TSpeedButton* button : {sbS1, sbS2, sbS3}) button->SetGroupIndex(2);
    sbC1->SetDown(true);
    sbS1->SetDown(true);
    // The position in this list is what gets saved, not the seconds: "3秒" is stored as duration 2.
    // Reordering or inserting items would change the meaning of lists already saved.
    for (const char* item : {"1秒", "2秒", "3秒", "4秒", "5秒"}) cmB1->Items().Add(QString::fromUtf8(item));
    cmB1->SetStyle(csDropDownList);
    cmB1->SetItemIndex(0);
    // Matches the starting condition, sbC1, under which the display time cannot be chosen.
    lb1->SetEnabled(false);
    cmB1->SetEnabled(false);
    // A list view that receives focus without a current item makes its first item current,
    // which would silently select a saved list: the list takes focus only from a click, and the
    // form starts with the focus on "設定完了" (the name field empties its text on entry).
    LBSet->setFocusPolicy(Qt::ClickFocus);
    OnShow = [this](TObject*) { btSettings->setFocus(); };
    // The characters change through the picker, the clear button or a shown setting, not by
    // typing.
    MM1->SetReadOnly(true);
    cbGrad->SetStyle(csDropDownList);

    // The designed places; the first resize lays everything out in proportion to the window.
    GroupBox3->SetBounds(950, 20, 540, 680);
    // FillPicker derives the square cell size from the grid's client width, so the grid needs a
    // realistic width before FormCreate runs.
    SG->SetBounds(20, 218, 500, 420);

    LBSet->OnClick = [this](TObject* sender) { LBSetClick(sender); };
    edName->OnEnter = [this](TObject* sender) { edNameEnter(sender); };
    btSave->OnClick = [this](TObject* sender) { btSaveClick(sender); };
    btUpdt->OnClick = [this](TObject* sender) { btUpdtClick(sender); };
    btDele->OnClick = [this](TObject* sender) { btDeleClick(sender); };
    btCol->OnClick = [this](TObject* sender) { btColClick(sender); };
    sbC1->OnClick = [this](TObject* sender) { sbC1Click(sender); };
    // Copies the handler just assigned, so this line must stay after it. One handler serves both
    // buttons because it looks at the state of sbC2, not at the sender.
    sbC2->OnClick = sbC1->OnClick;
    SG->OnDrawCell = [this](TObject* sender, int col, int row, TRect rect, TGridDrawState state) {
        SGDrawCell(sender, col, row, rect, state);
    };
    SG->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        SGMouseUp(sender, button, shift, x, y);
    };
    // Carries the memo's text into currentChars, which decides the cells drawn as chosen.
    MM1->OnChange = [this](TObject* sender) { MM1Change(sender); };
    MM1->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        MM1MouseUp(sender, button, shift, x, y);
    };
    cbGrad->OnChange = [this](TObject* sender) { cbGradChange(sender); };
    edSrch->OnChange = [this](TObject* sender) { edSrchChange(sender); };
    btSlCl->OnClick = [this](TObject* sender) { btSlClClick(sender); };
}

void TBolventPar::FormCreate(TObject*) {
    FillPicker();
    // Seeds only when there is no file, so existing lists are not overwritten. A failed seed is
    // reported and loading is still tried.
    if (!platform::FileExists(parListFile_.Path())) {
        const std::string problem = parListFile_.Seed();
        if (!problem.empty()) ShowFileProblem(QString::fromStdString(problem));
    }
    LoadParList();
    SetWindowState(wsMaximized);
}

// Begins with a fresh SETTING, so whatever StoreSetting leaves alone has its default value.
SETTING TBolventPar::CurrentSetting() const {
    SETTING setting;
    StoreSetting(setting);
    return setting;
}

// Overwrites the given record with what the controls show. Condition and line style are written
// only for a button that is down; with none down, the record keeps its earlier value.
void TBolventPar::StoreSetting(SETTING& setting) const {
    setting.name = edName->Text().toStdString();
    setting.chars = MM1->Text().toStdString();
    if (sbC1->Down()) setting.condition = kConditionTrace;
    if (sbC2->Down()) setting.condition = kConditionLookAndWrite;
    if (sbS1->Down()) setting.lineStyle = kLineThick;
    if (sbS2->Down()) setting.lineStyle = kLineDotted;
    if (sbS3->Down()) setting.lineStyle = kLineThin;
    setting.startEnd = cbSEP->Checked();
    setting.cross = cbCrs->Checked();
    setting.leftArea = cbBGC->Checked();
    // The colour is saved as separate channels, 224, 224 and 224 for the default, and ShowSetting
    // joins them again with RGBColor.
    setting.R = RedOf(ColorDialog1->Color);
    setting.G = GreenOf(ColorDialog1->Color);
    setting.B = BlueOf(ColorDialog1->Color);
    setting.duration = cmB1->ItemIndex();
}

// Selects a row and shows its setting. Any index outside settings, such as the -1 of no selection,
// shows defaultSetting under the placeholder name, so the default record's own name does not
// appear in the name field.
void TBolventPar::ApplySetting(int index) {
    LBSet->SetItemIndex(index);
    const bool saved = index >= 0 && index < static_cast<int>(settings.size());
    const SETTING& setting = saved ? settings[index] : defaultSetting;
    ShowSetting(setting, saved ? QString::fromStdString(setting.name) : kNewListName);
}

// The name comes separately because the default record is shown under a different name than it
// holds.
void TBolventPar::ShowSetting(const SETTING& setting, const QString& name) {
    edName->SetText(name);
    MM1->SetText(QString::fromStdString(setting.chars));
    sbC1->SetDown(setting.condition == kConditionTrace);
    sbC2->SetDown(setting.condition == kConditionLookAndWrite);
    sbS1->SetDown(setting.lineStyle == kLineThick);
    sbS2->SetDown(setting.lineStyle == kLineDotted);
    sbS3->SetDown(setting.lineStyle == kLineThin);
    cbSEP->SetChecked(setting.startEnd);
    cbCrs->SetChecked(setting.cross);
    cbBGC->SetChecked(setting.leftArea);
    ColorDialog1->Color = RGBColor(setting.R, setting.G, setting.B);
    cmB1->SetItemIndex(setting.duration);
    // Has to follow the change of the memo's text, since the cells are coloured from the
    // characters it passes on.
    RepaintPicker();
    // Repeats the rule of sbC1Click, as the condition may have just changed without a click.
    lb1->SetEnabled(sbC2->Down());
    cmB1->SetEnabled(sbC2->Down());
}

// Cancelling goes back to the last checkpoint, which is the latest save if there was one during
// this showing, otherwise the state on opening. Only memory and controls are restored; the file is
// not written.
TModalResult TBolventPar::ShowSettings() {
    TakeCheckpoint();
    const TModalResult result = ShowModal();
    if (result == mrCancel) RestoreCheckpoint();
    return result;
}

// Keeps the controls' contents beside the lists, so edits not yet stored in any list also come
// back. The values are matched to the members of Checkpoint by position.
void TBolventPar::TakeCheckpoint() {
    checkpoint_ = Checkpoint{defaultSetting, settings, LBSet->ItemIndex(), CurrentSetting()};
}

void TBolventPar::RestoreCheckpoint() {
    defaultSetting = checkpoint_.defaultSetting;
    settings = checkpoint_.settings;
    // Rebuilding the list empties the name field, so the selection and the shown setting are
    // restored after it.
    RefreshSettingList();
    LBSet->SetItemIndex(checkpoint_.selected);
    ShowSetting(checkpoint_.shown, QString::fromStdString(checkpoint_.shown.name));
}

// Keeps the rows in the order of settings, which lets a row number serve as an index. Callers must
// set the selection and the name again afterwards.
void TBolventPar::RefreshSettingList() {
    QStringList names;
    for (const SETTING& setting : settings) names << QString::fromStdString(setting.name);
    LBSet->Items().Assign(names);
    edName->SetText(QString());
}

void TBolventPar::LoadParList() {
    ParListFileLoad load = parListFile_.Load();
    // A message does not by itself stop the load; only an unrecognised file does, and then the
    // settings in memory stay as they were.
    if (!load.message.empty()) ShowFileProblem(QString::fromStdString(load.message));
    if (!load.read.recognised) return;

    settings = std::move(load.read.list.settings);
    const int last = load.read.list.last;
    // The list used last also becomes the default, so clearing the selection later offers its
    // values as the start of a new list.
    defaultSetting = last >= 0 ? settings[static_cast<std::size_t>(last)] : load.read.list.defaultSetting;
    RefreshSettingList();
    LBSet->SetItemIndex(last);
    ApplySetting(last);
}

// Stores the controls into the selected entry, or into the default without a selection, before
// writing everything. The controls must therefore already show that entry, which is why the
// callers run ApplySetting first.
void TBolventPar::SaveParList() {
    const int selected = LBSet->ItemIndex();
    StoreSetting(selected >= 0 ? settings[static_cast<std::size_t>(selected)] : defaultSetting);
    // StoreSetting may have just put the name field's text into the default record, so its fixed
    // name is set again before saving.
    defaultSetting.name = std::string(kDefaultRecordName);
    const std::string problem = parListFile_.Save(ParList{defaultSetting, settings, selected});
    // What the teacher saved stays, even when the file could not take it.
    TakeCheckpoint();
    if (!problem.empty()) ShowFileProblem(QString::fromStdString(problem));
}

void TBolventPar::ShowFileProblem(const QString& problem) { ShowMessage(problem); }

void TBolventPar::LBSetClick(TObject*) {
    ApplySetting(LBSet->ItemIndex());
    RepaintPicker();
}

// Only the placeholder is cleared on entry; a real name stays for editing.
void TBolventPar::edNameEnter(TObject*) {
    if (edName->Text() == kNewListName) edName->SetText(QString());
}

// An empty name or the untouched placeholder adds nothing. The new list goes to the end and is
// selected: with three lists present it becomes index 3.
void TBolventPar::btSaveClick(TObject*) {
    if (edName->Text().isEmpty() || edName->Text() == kNewListName) return;
    SETTING added;
    StoreSetting(added);
    settings.push_back(std::move(added));
    RefreshSettingList();
    ApplySetting(static_cast<int>(settings.size()) - 1);
    SaveParList();
}

void TBolventPar::btUpdtClick(TObject*) {
    const int selected = LBSet->ItemIndex();
    if (selected < 0 || edName->Text().isEmpty()) return;
    // Must read the controls before the refresh below empties the name field.
    StoreSetting(settings[selected]);
    RefreshSettingList();
    ApplySetting(selected);
    SaveParList();
}

void TBolventPar::btDeleClick(TObject*) {
    const int selected = LBSet->ItemIndex();
    if (selected < 0) return;
    settings.erase(settings.begin() + selected);
    RefreshSettingList();
    // After the erase the same row number means the following list: removing row 1 of three moves
    // the old row 2 there. Clearing the selection makes SaveParList store into the default and not
    // into that neighbour.
    LBSet->SetItemIndex(-1);
    ApplySetting(-1);
    SaveParList();
}

// Nothing is copied here, because StoreSetting reads the colour straight from the dialog.
void TBolventPar::btColClick(TObject*) { ColorDialog1->Execute(); }

void TBolventPar::sbC1Click(TObject*) {
    lb1->SetEnabled(sbC2->Down());
    cmB1->SetEnabled(sbC2->Down());
}

}  // namespace velmora::tracing
