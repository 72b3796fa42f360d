/*
 * Builds and runs a lesson window whose questions come from the lines of the selected task lists.
 * A list click keeps the raw lines in loadedLines_, parses them into steps.questions and sets the
 * question index to -1. The next and again buttons step through the questions and repaint, and the
 * paint handler hands the current one to the lesson's PaintQuestion. A save compares
 * steps.questions with loadedLines_, so both must stem from the same list click. FinishControls
 * has to run before FormCreate or a list click, because those handlers use PN and PB.
 */
#include "FieldLessonForm.h"

#include "KeptLines.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

const QString kPaintFont = QStringLiteral("ＭＳＰゴシック");
constexpr TColor kFrameGrey = RGBColor(128, 128, 128);

}  // namespace

std::optional<LineFields> ParseLineFields(const std::string& line) {
    const std::vector<std::string> fields = platform::SplitDelimited(line);
    // Fields past the third are not carried in the question; they outlive a save only while
    // LinesToSave can keep the loaded line as it was.
    if (fields.size() < 3) return std::nullopt;
    return LineFields{QString::fromStdString(fields[0]), QString::fromStdString(fields[1]),
                      QString::fromStdString(fields[2])};
}

std::string LineOf(const LineFields& fields) {
    return platform::JoinDelimited({fields[0].toStdString(), fields[1].toStdString(), fields[2].toStdString()});
}

std::vector<std::string> LinesToSave(const std::vector<std::string>& loaded, const std::vector<LineFields>& questions) {
    // Parsing here with the function LB1Click uses makes old and edited questions comparable:
    // lines A, B, C with B edited to X come out as A, X, C, with only X written through LineOf.
    return KeepUntouchedLines(loaded, questions, ParseLineFields, LineOf);
}

FieldLessonForm::FieldLessonForm(const QString& name, const LessonPolicy& policy) : TForm(name), shell(policy) {
    SetCaption(policy.caption);
    SetClientSize(policy.designedClientWidth, policy.designedClientHeight);
    Font().SetName(QStringLiteral("Tahoma"));
    Font().SetHeight(-15);

    Label1 = new TLabel(this, QStringLiteral("Label1"), policy.title);
    // Set before the bounds, because the label takes its size from its text in the current font
    // and SetBounds hands that size back.
    Label1->Font().SetHeight(-24);
    Label1->SetBounds(144, 6, Label1->Width(), Label1->Height());
    btAdv = new TButton(this, policy.nextButtonName, policy.nextButtonCaption);
    btAdv->SetBounds(8, 38, 128, 64);
    btRep = new TButton(this, policy.againButtonName, policy.againButtonCaption);
    btRep->SetBounds(8, 106, 128, 64);
    Button1 = new TButton(this, QStringLiteral("Button1"), QStringLiteral("問題設定"));
    Button1->SetBounds(8, 190, 128, 40);
    Button2 = new TButton(this, QStringLiteral("Button2"), QStringLiteral("編集終了"));
    // Same rectangle as Button1: whichever of the two was brought to the front last is the one the
    // teacher can press.
    Button2->SetBounds(8, 190, 128, 40);
    btEnd = new TButton(this, policy.endButtonName, policy.endButtonCaption);
    btEnd->SetBounds(8, 530, 128, 56);
    btEnd->ModalResult = mrClose;

    // The editors, under the task panel until edit mode hides it.
    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("課題リスト"));
    Label2->SetBounds(152, 40, Label2->Width(), Label2->Height());
    LB1 = new TListBox(this, policy.listBoxName);
    LB1->SetMultiSelect(true);
    LB1->SetBounds(152, 62, 200, 300);
    Label3 = new TLabel(this, QStringLiteral("Label3"), QStringLiteral("課題名"));
    Label3->SetBounds(152, 372, Label3->Width(), Label3->Height());
    ED1 = new TEdit(this, QStringLiteral("ED1"));
    ED1->SetBounds(152, 394, 200, 28);
    btSaveL = new TButton(this, QStringLiteral("btSaveL"), QStringLiteral("新規登録"));
    btSaveL->SetBounds(152, 432, 96, 36);
    btUpdtL = new TButton(this, QStringLiteral("btUpdtL"), QStringLiteral("上書き登録"));
    btUpdtL->SetBounds(256, 432, 96, 36);
    btDel = new TButton(this, QStringLiteral("btDel"), QStringLiteral("削除"));
    btDel->SetBounds(152, 476, 96, 36);
    Button5 = new TButton(this, QStringLiteral("Button5"), QStringLiteral("問題を追加"));
    Button5->SetBounds(372, 500, 120, 36);
    Button6 = new TButton(this, QStringLiteral("Button6"), QStringLiteral("確定"));
    Button6->SetBounds(500, 500, 120, 36);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    LB1->OnClick = [this](TObject* sender) { LB1Click(sender); };
    btAdv->OnClick = [this](TObject* sender) { btAdvClick(sender); };
    btRep->OnClick = [this](TObject* sender) { btAdvClick(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    btSaveL->OnClick = [this](TObject* sender) { btSaveClick(sender); };
    btUpdtL->OnClick = [this](TObject* sender) { btSaveClick(sender); };
    btDel->OnClick = [this](TObject* sender) { btDelClick(sender); };
}

// PB is made inside PN, so hiding the panel for edit mode takes the painted task away with it.
// Both pointers are null until this has run.
void FieldLessonForm::FinishControls() {
    PN = new TPanel(this, QStringLiteral("PN"));
    PN->SetBevelOuter(bvNone);
    PN->SetColor(clWhite);
    PB = new TPaintBox(PN, QStringLiteral("PB"));
    PB->OnPaint = [this](TObject* sender) { PBPaint(sender); };
}

void FieldLessonForm::FormCreate(TObject*) {
    // On failure the flag keeps RunLessonEntry from showing the form, and no list is read.
    if (!shell.StartEditableLesson(*this, *LB1)) {
        lessonReady_ = false;
        return;
    }
    // Goes through the click handler so that questions, row editor and loadedLines_ are filled
    // before AfterFirstListClick runs.
    LB1Click(LB1);
    AfterFirstListClick();
    PlacePanel();
    Button1->BringToFront();
    steps.questionIndex = -1;
}

void FieldLessonForm::PlacePanel() {
    // The offsets leave the button column on the left and margins of 32 and 48 at the right and
    // bottom: a form 1200 wide gives a panel of 1200 - 144 - 32 = 1024.
    PN->SetBounds(144, 38, Width() - 144 - 32, Height() - 38 - 48);
    PB->SetAlign(alClient);
}

void FieldLessonForm::LB1Click(TObject*) {
    shell.EnableOneListButtons(*this, *LB1);
    steps.Clear();
    loadedLines_ = shell.ReadSelectedLists(*LB1, ED1);
    for (const std::string& line : loadedLines_) {
        // A line with too few fields adds no question but stays in loadedLines_, so a save can
        // write it back.
        if (std::optional<LineFields> question = ParseLineFields(line)) steps.questions.push_back(*question);
    }
    FillEditor(steps.questions);
    PlacePanel();
    steps.questionIndex = -1;
    PB->Invalidate();
}

// Gives null for -1 and for an index past the end. The pointer leads into steps.questions, so it
// must not be kept across a change to that vector.
const LineFields* FieldLessonForm::Current() const {
    if (steps.questionIndex < 0 || steps.questionIndex >= static_cast<int>(steps.questions.size())) return nullptr;
    return &steps.questions[static_cast<std::size_t>(steps.questionIndex)];
}

void FieldLessonForm::btAdvClick(TObject* Sender) {
    // One handler serves both buttons, and Sender tells next from again. When Step gives null the
    // area keeps what it shows.
    if (steps.Step(Sender == btAdv, shell.Policy().shuffleOnWrap) == nullptr) return;
    PB->Repaint();
}

void FieldLessonForm::PBPaint(TObject*) {
    // Placed before anything is drawn, so the width and height passed to PaintQuestion follow the
    // form's present size.
    PlacePanel();
    TCanvas& canvas = PB->Canvas();
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(PB->ClientRect());
    const LineFields* question = Current();
    if (question == nullptr) return;
    canvas.Font.SetName(kPaintFont);
    canvas.Font.SetColor(clBlack);
    PaintQuestion(canvas, *question, PB->Width(), PB->Height());
}

void FieldLessonForm::Text(TCanvas& canvas, const QString& text, int fontHeight, int x, int y) {
    canvas.Font.SetHeight(fontHeight);
    // A clear brush draws the letters without filling the box behind them. The style stays clear
    // afterwards, so a caller that fills a shape next must set bsSolid again, as PromptAndFrame
    // does.
    canvas.Brush.Style = bsClear;
    canvas.TextOut(x, y, text);
}

void FieldLessonForm::CentredText(TCanvas& canvas, const QString& text, int fontHeight, int W, int y) {
    // TextWidth measures in the canvas font, so the height must be set first; a text 300 wide in W
    // = 800 then starts at x = 250.
    canvas.Font.SetHeight(fontHeight);
    Text(canvas, text, fontHeight, (W - canvas.TextWidth(text)) / 2, y);
}

void FieldLessonForm::PromptAndFrame(TCanvas& canvas, const QString& prompt, int W, int H, int left, int right) {
    // With W = 1000 and H = 600 the prompt has font height -24 at (200, 370), and the frame runs
    // from y = 400 to y = 475.
    Text(canvas, prompt, -H / 25, W / 5, 2 * H / 3 - H / 20);
    canvas.Pen.Color = kFrameGrey;
    canvas.Pen.Width = 1;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(left, 2 * H / 3, right, 2 * H / 3 + H / 8);
}

void FieldLessonForm::Button1Click(TObject*) {
    btAdv->SetEnabled(false);
    btRep->SetEnabled(false);
    PN->Hide();
    Button2->BringToFront();
}

void FieldLessonForm::Button2Click(TObject*) {
    btAdv->SetEnabled(true);
    btRep->SetEnabled(true);
    PN->Show();
    // An index from before the editing could now point at a different question or past the end, so
    // the lesson restarts with a blank area.
    steps.questionIndex = -1;
    PB->Invalidate();
    Button1->BringToFront();
}

void FieldLessonForm::btSaveClick(TObject* Sender) {
    // When SaveList returns false nothing is reloaded, so the edited questions stay in
    // steps.questions for another try.
    if (shell.SaveList(*LB1, ED1->Text(), Sender == btSaveL, LinesToSave(loadedLines_, steps.questions))) LB1Click(LB1);
}

void FieldLessonForm::btDelClick(TObject*) {
    if (shell.DeleteCurrentList(*LB1)) LB1Click(LB1);
}

}  // namespace velmora::lessons
