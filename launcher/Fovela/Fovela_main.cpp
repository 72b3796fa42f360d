/*
 * Builds the main menu and sends each click to a module or a guide document. The constructor
 * places the controls in absolute pixels. Task buttons share one handler that branches on the
 * sender's Tag, while the document buttons, the check box and the close button have their own.
 * Tags 1 to 4 are handled here and other tags go on to CallSharedTask. AdviceCode ties the tasks
 * together: EvokeRE may change it, and later EvokeDumo and EvokePR calls receive the new value.
 */
#include "Fovela_main.h"

#include "GuideDocuments.h"
#include "ModuleEntries.h"
#include "SharedTasks.h"
#include "modules/shared/OpenDocument.h"
#include "platform/core/Paths.h"

velmora::launcher::TForm1* Form1 = nullptr;

namespace velmora::launcher {
namespace {

// The click handler captures the raw form pointer, so the button must not outlive the form.
ui::TButton* TaskButton(TForm1* form, const char* name, int tag, const char* caption, int left, int top) {
    auto* button = new ui::TButton(form, QString::fromLatin1(name), QString::fromUtf8(caption));
    button->Tag = tag;
    button->SetBounds(left, top, 345, 89);
    button->Font().SetHeight(-21);
    button->Font().SetStyle(ui::fsBold);
    button->OnClick = [form](ui::TObject* s) { form->bt10Click(s); };
    return button;
}

}  // namespace

TForm1::TForm1() : ui::TForm(QStringLiteral("Form1")), ProgramFolder(platform::ExecutableDir()) {
    SetCaption(QStringLiteral("学習支援ソフト"));
    SetClientSize(724, 685);
    bt1 = TaskButton(this, "bt1", 1, "学習と認知のアセスメント", 8, 32);
    bt2 = TaskButton(this, "bt2", 2, "アセスメントに基づく指導の提案", 9, 127);
    bt3 = TaskButton(this, "bt3", 3, "コンピュータによる個別指導", 9, 222);
    bt4 = TaskButton(this, "bt4", 4, "読み書き支援プリントによる指導", 8, 317);
    // bt4 ends at y = 317 + 89 = 406 and this button starts at 401, so the two would overlap by 5
    // pixels if it were shown.
    bt6 = TaskButton(this, "bt6", 6, "位置情報（準備中）", 8, 401);
    bt6->SetVisible(false);
    bt6->SetEnabled(false);
    // The helper's width and click handler are both replaced below, so tag 5 has no effect here.
    // Without the new OnClick, a click would start the task of tag 5 instead of opening a
    // document.
    Button1 = TaskButton(this, "Button1", 5, "アセスメント", 371, 32);
    Button1->SetWidth(166);
    Button1->OnClick = [this](ui::TObject* s) { Button1Click(s); };
    Button2 = TaskButton(this, "Button2", 5, "支援のポイント", 550, 32);
    Button2->SetWidth(166);
    Button2->OnClick = [this](ui::TObject* s) { Button2Click(s); };
    bt5 = TaskButton(this, "bt5", 5, "画要素（推測する力）", 371, 127);
    bt9 = TaskButton(this, "bt9", 9, "なぞり書き", 371, 222);
    bt10 = TaskButton(this, "bt10", 10, "かな文字選択で書き", 371, 317);
    bt7 = TaskButton(this, "bt7", 7, "漢字の読み", 371, 412);
    bt8 = TaskButton(this, "bt8", 8, "漢字の書き", 371, 507);
    btClose = new ui::TButton(this, QStringLiteral("btClose"), QStringLiteral("終了"));
    btClose->SetBounds(232, 626, 277, 51);
    btClose->OnClick = [this](ui::TObject* s) { btCloseClick(s); };
    CheckBox1 = new ui::TCheckBox(this, QStringLiteral("CheckBox1"), QStringLiteral("利用の仕方"));
    CheckBox1->SetBounds(584, 643, 90, 17);
    CheckBox1->OnClick = [this](ui::TObject* s) { CheckBox1Click(s); };
    Label1 = new ui::TLabel(this, QStringLiteral("Label1"), QStringLiteral("使用方法"));
    Label1->SetBounds(632, 528, Label1->Width(), Label1->Height());
    Label1->SetVisible(false);
    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
}

void TForm1::FormCreate(ui::TObject*) { SetBounds(0, 0, Width(), Height()); }

void TForm1::btCloseClick(ui::TObject*) { Close(); }

void TForm1::Button1Click(ui::TObject*) { modules::OpenDocument(ProgramFolder, kAssessmentDocument); }

void TForm1::Button2Click(ui::TObject*) { modules::OpenDocument(ProgramFolder, kSupportPointsDocument); }

void TForm1::CheckBox1Click(ui::TObject*) { modules::OpenDocument(ProgramFolder, kUsageDocument); }

void TForm1::bt10Click(ui::TObject* Sender) {
    // A null sender counts as tag 0, which neither this chain nor CallSharedTask handles, so
    // nothing is called. Tag 6 ends the same way.
    const int tag = Sender != nullptr ? Sender->Tag : 0;
    if (tag == 1) {
        EvokeAS();
    } else if (tag == 2) {
        EvokeRE(&AdviceCode);
    } else if (tag == 3) {
        EvokeDumo(AdviceCode);
    } else if (tag == 4) {
        EvokePR(AdviceCode);
    } else {
        CallSharedTask(tag);
    }
}

}  // namespace velmora::launcher
