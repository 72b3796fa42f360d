/*
 * Shows the words of a question one after another, and lets the same form edit the task lists the
 * questions come from. Selecting lists fills steps.questions; starting a question copies it into
 * current, and wordIndex then walks through its words while PBPaint draws the one ShownWord gives.
 * The next and again buttons share one handler, which BindNext swaps between starting a question
 * and showing the next word. The editor changes steps.questions and the rows of LB2 together,
 * index for index, and stored lists change only through the save and delete buttons.
 */
#include "Dumo02_main.h"

#include "KeptLines.h"
#include "LessonEntry.h"
#include "LessonLayout.h"
#include "SavableText.h"
#include "platform/core/Random.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

std::string LineOf(const Dumo02Question& question) { return question.text.toStdString(); }

}  // namespace

// Creates the controls and ties them to their handlers; their places come later from LayOut.
TDumo02::TDumo02() : TForm(QStringLiteral("Dumo02")) {
    const LessonPolicy& policy = shell.Policy();
    SetCaption(policy.caption);
    SetClientSize(policy.designedClientWidth, policy.designedClientHeight);
    Font().SetName(QStringLiteral("Tahoma"));

    PN = new TPanel(this, QStringLiteral("PN"));
    PN->SetBevelOuter(bvNone);
    PN->SetColor(clWhite);
    PB = new TPaintBox(PN, QStringLiteral("PB"));

    Label1 = new TLabel(this, QStringLiteral("Label1"), policy.title);
    btAdv = new TButton(this, policy.nextButtonName, policy.nextButtonCaption);
    btRep = new TButton(this, policy.againButtonName, policy.againButtonCaption);
    btRep->SetEnabled(policy.againEverEnabled);
    Button1 = new TButton(this, QStringLiteral("Button1"), QStringLiteral("問題設定"));
    Button2 = new TButton(this, QStringLiteral("Button2"), QStringLiteral("編集終了"));
    btEnd = new TButton(this, policy.endButtonName, policy.endButtonCaption);
    // Closes the form by its modal result, so the button needs no click handler.
    btEnd->ModalResult = mrClose;
    RG = new TRadioGroup(this, QStringLiteral("RG"), QStringLiteral("表示タイプ"));
    RG->SetItems({QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３")});
    RG->SetColumns(3);
    RG->SetItemIndex(0);
    RG2 = new TRadioGroup(this, QStringLiteral("RG2"), QStringLiteral("呈示順序"));
    RG2->SetItems({QStringLiteral("語順"), QStringLiteral("ランダム")});
    RG2->SetColumns(2);
    RG2->SetItemIndex(0);

    GB = new TGroupBox(this, QStringLiteral("GB"));
    // The editor's controls are children of this group, so they are hidden and shown with it.
    GB->Hide();
    Label2 = new TLabel(GB, QStringLiteral("Label2"), QStringLiteral("課題リスト"));
    LB1 = new TListBox(GB, policy.listBoxName);
    LB1->SetMultiSelect(true);
    Label3 = new TLabel(GB, QStringLiteral("Label3"), QStringLiteral("課題名"));
    ED1 = new TEdit(GB, QStringLiteral("ED1"));
    btSaveL = new TButton(GB, QStringLiteral("btSaveL"), QStringLiteral("新規登録"));
    btUpdtL = new TButton(GB, QStringLiteral("btUpdtL"), QStringLiteral("上書き登録"));
    btDel = new TButton(GB, QStringLiteral("btDel"), QStringLiteral("削除"));
    Label4 = new TLabel(GB, QStringLiteral("Label4"), QStringLiteral("問題"));
    LB2 = new TListBox(GB, QStringLiteral("LB2"));
    Label5 = new TLabel(GB, QStringLiteral("Label5"), QStringLiteral("見本刺激の内容"));
    Memo1 = new TMemo(GB, QStringLiteral("Memo1"));
    btAddQ = new TButton(GB, QStringLiteral("btAddQ"), QStringLiteral("追加"));
    btChangeQ = new TButton(GB, QStringLiteral("btChangeQ"), QStringLiteral("修正"));
    btDelQ = new TButton(GB, QStringLiteral("btDelQ"), QStringLiteral("削除"));

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    shell.LayOutOnce(*this, [this] { FormResize(this); });
    LB1->OnClick = [this](TObject* sender) { LB1Click(sender); };
    LB2->OnClick = [this](TObject* sender) { LB2Click(sender); };
    BindNext(&TDumo02::btAdvClick);
    PB->OnPaint = [this](TObject* sender) { PBPaint(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    // Adding and changing share a handler, as do the two save buttons; the handlers tell them
    // apart by Sender.
    btAddQ->OnClick = [this](TObject* sender) { btEditQClick(sender); };
    btChangeQ->OnClick = [this](TObject* sender) { btEditQClick(sender); };
    btDelQ->OnClick = [this](TObject* sender) { btDelQClick(sender); };
    btSaveL->OnClick = [this](TObject* sender) { btSaveLClick(sender); };
    btUpdtL->OnClick = [this](TObject* sender) { btSaveLClick(sender); };
    btDel->OnClick = [this](TObject* sender) { btDelClick(sender); };
}

// Both buttons get the same handler, which has to look at Sender to know whether to move on or
// repeat.
void TDumo02::BindNext(void (TDumo02::*handler)(TObject*)) {
    btAdv->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
    btRep->OnClick = btAdv->OnClick;
}

// If the lesson cannot start, lessonReady_ becomes false and no list is read. Otherwise the
// initial selection is loaded by calling the list's click handler directly.
void TDumo02::FormCreate(TObject*) {
    if (!shell.StartEditableLesson(*this, *LB1)) {
        lessonReady_ = false;
        return;
    }
    LB1Click(LB1);
    PB->SetAlign(alClient);
    steps.questionIndex = -1;
    Button1->BringToFront();
    if (shell.Policy().maximised) SetWindowState(wsMaximized);
}

void TDumo02::FormResize(TObject*) { LayOut(); }

// Many controls are placed from the bottom or height of an earlier one, so the order of the calls
// matters: btRep needs btAdv, and RG2 needs RG.
void TDumo02::LayOut() {
    PlaceLabel(*Label1, S(5), S(5), S(-40));
    PN->SetBounds(Width() - S(1380), S(50), S(1200), S(900));
    Place(*btAdv, S(0), S(15) + Label1->Height(), S(250), S(120), S(40));
    Place(*btRep, S(0), Bottom(*btAdv), S(250), S(120), S(40));
    // Button1 and Button2 get the same bounds; the one last brought to the front is the one that
    // can be pressed.
    Place(*Button1, S(0), btRep->Top() + btRep->Height() * 3 / 2, S(250), S(80), S(-25));
    Place(*Button2, S(0), btRep->Top() + btRep->Height() * 3 / 2, S(250), S(80), S(-25));
    Place(*btEnd, S(0), S(940) - btAdv->Height(), S(250), S(120), S(40));
    Place(*RG, S(0), Button1->Top() + Button1->Height() * 3 / 2, S(250), S(100), S(-25));
    Place(*RG2, S(0), Bottom(*RG) + S(15), S(250), S(100), S(-25));

    // The editor group: lists on the left, the question's words and its buttons on the right. It
    // ends above the client area's bottom edge (the outer height would reach under the frame).
    GB->SetBounds(S(300), S(0), Width() - S(320), ClientHeight() - S(5));
    const int font = S(-25);
    const int column = S(290);
    PlaceLabel(*Label2, S(20), S(40), font);
    Place(*LB1, S(20), Bottom(*Label2) + S(5), column, S(400), font);
    PlaceLabel(*Label3, S(20), Bottom(*LB1) + S(15), font);
    Place(*ED1, S(20), Bottom(*Label3) + S(5), column, S(50), font);
    Place(*btSaveL, S(20), Bottom(*ED1) + S(15), S(140), S(70), font);
    Place(*btUpdtL, S(170), Bottom(*ED1) + S(15), S(140), S(70), font);
    Place(*btDel, S(20), Bottom(*btSaveL) + S(15), S(140), S(70), font);
    const int right = S(40) + column;
    PlaceLabel(*Label4, right, S(40), font);
    Place(*LB2, right, Bottom(*Label4) + S(5), column, S(700), font);
    const int memoLeft = right + column + S(20);
    PlaceLabel(*Label5, memoLeft, S(40), font);
    Place(*Memo1, memoLeft, Bottom(*Label5) + S(5), S(250), S(450), font);
    Place(*btAddQ, memoLeft, Bottom(*Memo1) + S(15), S(120), S(70), font);
    Place(*btChangeQ, memoLeft + S(130), Bottom(*Memo1) + S(15), S(120), S(70), font);
    Place(*btDelQ, memoLeft, Bottom(*btAddQ) + S(15), S(120), S(70), font);
    PB->SetAlign(alClient);
}

void TDumo02::EndQuestion() {
    // A new list or a change of the questions leaves no word on screen, and "next" starts a
    // question again.
    questionShown_ = false;
    wordIndex = -1;
    // The buttons may still be bound to ShowNextWord from a question left halfway; without this,
    // the next press would go on through the old words in current.
    BindNext(&TDumo02::btAdvClick);
    PB->Invalidate();
}

// Reads the selected lists afresh, so edits not yet saved are given up. loadedLines_ keeps the
// lines as read, for btSaveLClick to compare with.
void TDumo02::LB1Click(TObject*) {
    shell.EnableOneListButtons(*this, *LB1);
    steps.Clear();
    loadedLines_ = shell.ReadSelectedLists(*LB1, ED1);
    for (const std::string& line : loadedLines_) {
        if (std::optional<Dumo02Question> question = ParseDumo02Line(line))
            steps.questions.push_back(std::move(*question));
    }
    FillQuestionList();
    steps.questionIndex = -1;
    EndQuestion();
}

// Rows follow the order of steps.questions, so a row's index is also the question's index, which
// the editing methods rely on. LB2Click runs even for an empty list, to clear the memo.
void TDumo02::FillQuestionList() {
    QStringList items;
    for (const Dumo02Question& question : steps.questions) items << DisplayText(question);
    LB2->Items().Assign(items);
    if (!items.isEmpty()) LB2->SetItemIndex(0);
    LB2Click(LB2);
}

// Puts each word of the selected question on its own memo line, the form btEditQClick reads back.
void TDumo02::LB2Click(TObject*) {
    const int index = LB2->ItemIndex();
    if (index < 0 || index >= static_cast<int>(steps.questions.size())) {
        Memo1->Lines().Clear();
        return;
    }
    QStringList words;
    for (const std::string& word :
         platform::SplitDelimited(steps.questions[static_cast<std::size_t>(index)].text.toStdString())) {
        words << QString::fromStdString(word);
    }
    Memo1->Lines().Assign(words);
}

// Starts a question: the flag given to Step is true for btAdv and false for btRep, and a null
// result leaves the screen as it was.
void TDumo02::btAdvClick(TObject* Sender) {
    const Dumo02Question* question = steps.Step(Sender == btAdv, shell.Policy().shuffleOnWrap);
    if (question == nullptr) return;
    // A copy, because hiding letters and shuffling change the words; the question in steps stays
    // whole for a repeat or a save.
    current = *question;
    for (QString& word : current.words) word = HideLetter(word, RG->ItemIndex());
    if (RG2->ItemIndex() == 1) platform::RandomShuffle(current.words.begin(), current.words.end());
    questionShown_ = true;
    wordIndex = -1;
    // btAdv is passed even when btRep was pressed, because wordIndex moves only for btAdv: it goes
    // from -1 to 0 and the first word appears.
    ShowNextWord(btAdv);
    BindNext(&TDumo02::ShowNextWord);
}

// For btAdv the following word appears; for btRep the same one is painted again. With three words
// wordIndex goes 0, 1, 2, and at 2 the buttons are bound back, so the next press starts a
// question.
void TDumo02::ShowNextWord(TObject* Sender) {
    if (Sender == btAdv) ++wordIndex;
    PB->Repaint();
    // No word: the question ends at once (its word count less one would wrap round unsigned).
    if (current.words.isEmpty() ||
        static_cast<std::uint32_t>(wordIndex) >= static_cast<std::uint32_t>(current.words.size() - 1)) {
        BindNext(&TDumo02::btAdvClick);
    }
}

// Empty when no question is running or wordIndex lies outside the words; PBPaint then leaves the
// box white.
QString TDumo02::ShownWord() const {
    if (!questionShown_ || wordIndex < 0 || wordIndex >= current.words.size()) return {};
    return current.words[wordIndex];
}

void TDumo02::PBPaint(TObject*) {
    TCanvas& canvas = PB->Canvas();
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(PB->ClientRect());
    const QString word = ShownWord();
    if (word.isEmpty()) return;
    canvas.Font.SetName(QStringLiteral("HG教科書体"));
    // A fifth of the box's height: a box 900 high gives -180. The font must be set before the word
    // is measured for centring.
    canvas.Font.SetHeight(-(PB->Height() / 5));
    canvas.Font.SetColor(clBlack);
    canvas.TextOut((PB->Width() - canvas.TextWidth(word)) / 2, (PB->Height() - canvas.TextHeight(word)) / 2, word);
}

void TDumo02::Button1Click(TObject*) {
    btAdv->SetEnabled(false);
    PN->Hide();
    GB->Show();
    Button2->BringToFront();
}

void TDumo02::Button2Click(TObject*) {
    btAdv->SetEnabled(true);
    GB->Hide();
    PN->Show();
    // The lesson starts over with steps.questions as edited, whether saved or not.
    steps.questionIndex = -1;
    EndQuestion();
    Button1->BringToFront();
}

// The whole memo is checked before anything changes, so a refused word leaves the questions and
// the list as they were.
void TDumo02::btEditQClick(TObject* Sender) {
    const Dumo02Question question = QuestionFromLines(Memo1->Lines().ToStringList());
    // A question without words would leave nothing to read, and "next" nothing to step through.
    if (question.words.isEmpty()) {
        ShowMessage(QStringLiteral("見本刺激の内容に言葉を入力してください"));
        return;
    }
    for (const QString& word : question.words) {
        if (const QString refused = UnsavableTextMessage(word); !refused.isEmpty()) {
            ShowMessage(refused);
            return;
        }
    }
    if (Sender == btAddQ) {
        steps.questions.push_back(question);
        LB2->Items().Add(DisplayText(question));
        return;
    }
    const int index = LB2->ItemIndex();
    if (index < 0 || index >= static_cast<int>(steps.questions.size())) return;
    steps.questions[static_cast<std::size_t>(index)] = question;
    LB2->Items().Put(index, DisplayText(question));
}

// The last remaining question cannot be deleted. Question and row are removed at the same index,
// then the first row is selected and loaded into the memo.
void TDumo02::btDelQClick(TObject*) {
    const int index = LB2->ItemIndex();
    if (LB2->Items().Count() == 1 || index < 0 || index >= static_cast<int>(steps.questions.size())) return;
    steps.questions.erase(steps.questions.begin() + index);
    LB2->Items().Delete(index);
    if (LB2->Items().Count() > 0) LB2->SetItemIndex(0);
    LB2Click(LB2);
}

// Untouched questions are written with their lines as read. The lists are reloaded only when the
// save succeeds, so a failed one keeps the edits on the form.
void TDumo02::btSaveLClick(TObject* Sender) {
    if (shell.SaveList(*LB1, ED1->Text(), Sender == btSaveL,
                       KeepUntouchedLines(loadedLines_, steps.questions, ParseDumo02Line, LineOf)))
        LB1Click(LB1);
}

void TDumo02::btDelClick(TObject*) {
    if (shell.DeleteCurrentList(*LB1)) LB1Click(LB1);
}

}  // namespace velmora::lessons

velmora::lessons::TDumo02* Dumo02 = nullptr;

// C linkage keeps the exported name plain, so the entry can be looked up as EvokeDumo02.
extern "C" VELMORA_MODULE_EXPORT int EvokeDumo02() {
    return velmora::lessons::RunLessonEntry("dumo02", Dumo02);
}
