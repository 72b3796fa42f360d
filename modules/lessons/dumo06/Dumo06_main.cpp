/*
 * Runs a drill in which a kanji is put together from its parts. FormCreate reads the part table
 * into blocks first, since list lines are parsed against it. LB1Click turns the selected lists
 * into steps.questions, btAdvClick steps through them, and Present loads the strokes, builds the
 * draggable images and arms the optional fade-out of the model in PB. PB2->Tag holds the number of
 * parts placed and ties together the drop check, the painting of the answer and the hiding of used
 * images. The editor in GB works on the raw lines of the lists, which are read again after a save.
 */
#include "Dumo06_main.h"

#include <algorithm>
#include <cstdlib>

#include "LessonEntry.h"
#include "LessonLayout.h"
#include "SavableText.h"
#include "modules/shared/StrokeTrace.h"
#include "platform/core/FileSystem.h"
#include "platform/core/QuotedPrefix.h"
#include "platform/core/Random.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

const QString kTextbookFont = QStringLiteral("HG教科書体");
// The first fade step is queued with a wait of 0, the other nine and the final hiding with
// kFadeStepMs each.
constexpr int kFadeSteps = 10;
constexpr std::uint32_t kFadeStepMs = 50;

// When high is below low the result is low: Clamp(5, 0, -3) gives 0.
int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// partEnds holds running stroke counts, each the exclusive end of its part. With ends {4, 8, 12},
// part 0 starts at stroke 0, part 1 at 4 and part 2 at 8.
std::size_t PartStart(const std::vector<std::int32_t>& partEnds, std::size_t part) {
    return part == 0 ? 0 : static_cast<std::size_t>(partEnds[part - 1]);
}

}  // namespace

TDumo06::TDumo06() : TForm(QStringLiteral("Dumo06")) {
    const LessonPolicy& policy = shell.Policy();
    SetCaption(policy.caption);
    SetClientSize(policy.designedClientWidth, policy.designedClientHeight);
    Font().SetName(QStringLiteral("Tahoma"));

    lbTitle = new TLabel(this, QStringLiteral("lbTitle"), policy.title);
    btAdv = new TButton(this, policy.nextButtonName, policy.nextButtonCaption);
    btRep = new TButton(this, policy.againButtonName, policy.againButtonCaption);
    Button1 = new TButton(this, QStringLiteral("Button1"), QStringLiteral("問題設定"));
    Button2 = new TButton(this, QStringLiteral("Button2"), QStringLiteral("編集終了"));
    btEnd = new TButton(this, policy.endButtonName, policy.endButtonCaption);
    // A modal result on the button closes the modal form by itself, so btEnd needs no click
    // handler.
    btEnd->ModalResult = mrClose;

    PN = new TPanel(this, QStringLiteral("PN"));
    // Without a bevel PB fills the whole panel, which has the size of PB2; PB2Paint takes its
    // border from PB's width and height.
    PN->SetBevelOuter(bvNone);
    PN->SetColor(clWhite);
    PB = new TPaintBox(PN, QStringLiteral("PB"));
    Label4 = new TLabel(this, QStringLiteral("Label4"), QStringLiteral("もんだい"));
    Label4->Font().SetName(kTextbookFont);
    Label7 = new TLabel(this, QStringLiteral("Label7"));
    Label7->Font().SetName(kTextbookFont);
    Label7->Hide();
    PB2 = new TPaintBox(this, QStringLiteral("PB2"));
    btComplete = new TButton(this, QStringLiteral("btComplete"), QStringLiteral("できた！"));

    // Made after the lesson's controls and opaque, so that in edit mode it covers them.
    GB = new TGroupBox(this, QStringLiteral("GB"));
    GB->SetColor(clBtnFace);
    GB->Hide();
    Label1 = new TLabel(GB, QStringLiteral("Label1"), QStringLiteral("出題漢字"));
    Label2 = new TLabel(GB, QStringLiteral("Label2"), QStringLiteral("漢字１文字と読みを入力して下さい。"));
    Label3 = new TLabel(GB, QStringLiteral("Label3"), QStringLiteral("例） 祭り（まつり）"));
    Memo1 = new TMemo(GB, QStringLiteral("Memo1"));
    Label8 = new TLabel(GB, QStringLiteral("Label8"));
    Label8->Font().SetColor(clRed);
    // As wide as the memo, whatever it lists: the list buttons stand to its right.
    Label8->SetAutoSize(false);
    Label5 = new TLabel(GB, QStringLiteral("Label5"), QStringLiteral("課題リスト"));
    LB1 = new TListBox(GB, policy.listBoxName);
    LB1->SetMultiSelect(true);
    Label6 = new TLabel(GB, QStringLiteral("Label6"), QStringLiteral("課題名"));
    ED1 = new TEdit(GB, QStringLiteral("ED1"));
    btSaveL = new TButton(GB, QStringLiteral("btSaveL"), QStringLiteral("新規登録"));
    btUpdtL = new TButton(GB, QStringLiteral("btUpdtL"), QStringLiteral("上書き登録"));
    btDel = new TButton(GB, QStringLiteral("btDel"), QStringLiteral("削除"));
    rgGrade = new TRadioGroup(GB, QStringLiteral("rgGrade"), QStringLiteral("漢字の分類　（各学年の漢字を表示します。）"));
    rgGrade->SetItems({QStringLiteral("１年漢字"), QStringLiteral("２年漢字"), QStringLiteral("３年漢字"),
                       QStringLiteral("４年漢字"), QStringLiteral("５年漢字"), QStringLiteral("６年漢字")});
    rgGrade->SetColumns(6);
    // A face with the caption's full-width characters, so that its title is measured as drawn.
    rgGrade->Font().SetName(QStringLiteral("ＭＳ Ｐゴシック"));
    Memo2 = new TMemo(GB, QStringLiteral("Memo2"));
    Memo2->SetReadOnly(true);
    rgDamy = new TRadioGroup(GB, QStringLiteral("rgDamy"), QStringLiteral("追加(ﾀﾞﾐｰ)選択肢の数"));
    rgDamy->SetItems({QStringLiteral("0個"), QStringLiteral("1個"), QStringLiteral("2個"), QStringLiteral("3個")});
    rgDamy->SetColumns(4);
    rgDamy->SetItemIndex(0);
    cbDisap = new TCheckBox(GB, QStringLiteral("cbDisap"), QStringLiteral("出題の後にモデルを消す"));
    Label9 = new TLabel(GB, QStringLiteral("Label9"));
    SBar = new TScrollBar(GB, QStringLiteral("SBar"));
    SBar->SetMin(1);
    SBar->SetMax(5);
    SBar->SetPosition(1);
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    shell.LayOutOnce(*this, [this] { FormResize(this); });
    LB1->OnClick = [this](TObject* sender) { LB1Click(sender); };
    btAdv->OnClick = [this](TObject* sender) { btAdvClick(sender); };
    // Shares the handler with btAdv, which tells the two apart by Sender.
    btRep->OnClick = [this](TObject* sender) { btAdvClick(sender); };
    PB->OnPaint = [this](TObject* sender) { PBPaint(sender); };
    PB2->OnPaint = [this](TObject* sender) { PB2Paint(sender); };
    btComplete->OnClick = [this](TObject* sender) { btCompleteClick(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    btSaveL->OnClick = [this](TObject* sender) { btSaveLClick(sender); };
    // Shares the handler with btSaveL; Sender decides between a new list and overwriting.
    btUpdtL->OnClick = [this](TObject* sender) { btSaveLClick(sender); };
    btDel->OnClick = [this](TObject* sender) { btDelClick(sender); };
    Memo1->OnChange = [this](TObject* sender) { Memo1Change(sender); };
    rgGrade->OnClick = [this](TObject* sender) { rgGradeClick(sender); };
    rgDamy->OnClick = [this](TObject* sender) { rgGradeClick(sender); };
    cbDisap->OnClick = [this](TObject* sender) { cbDisapClick(sender); };
    SBar->OnChange = [this](TObject* sender) { SBarChange(sender); };
    Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
    // Run by hand because the start values were set before the handlers were assigned: the box is
    // unchecked, so the time controls are disabled, and position 1 gives an interval of 1000 ms.
    cbDisapClick(cbDisap);
    SBarChange(SBar);
}

// The dragging cursor is the process's, which the host shares: give it back.
TDumo06::~TDumo06() {
    if (Screen().Cursor() != crDefault) Screen().SetCursor(crDefault);
}

void TDumo06::FormCreate(TObject*) {
    LessonShell::CentreOnScreen(*this);
    LessonShell::StackEditButtons(*this);
    if (shell.Policy().seedRandomAtCreation) platform::SeedRandom();
    PB->SetAlign(alClient);

    const std::string tablePath = shell.LessonFolder() + "KJBlock.txt";
    platform::StringList table;
    // Turns false when loading throws as well, so a missing and an unreadable table end in the
    // same message.
    bool tableRead = platform::FileExists(tablePath);
    try {
        if (tableRead) table.LoadFromFile(tablePath);
    } catch (const std::exception&) {
        tableRead = false;
    }
    if (!tableRead) {
        ShowMessage(QStringLiteral("No file: ") + Utf8(tablePath));
        lessonReady_ = false;
        return;
    }
    // Must come before LB1Click below, or the lines of the first list would be parsed against an
    // empty table.
    blocks = ReadPartTable(table.Lines());

    if (!shell.ReadIndexInto(*LB1)) {
        lessonReady_ = false;
        return;
    }
    // Called directly to load the list selected at the start, as a click on it would.
    LB1Click(LB1);
    Button1->BringToFront();
    if (shell.Policy().maximised) SetWindowState(wsMaximized);
    steps.questionIndex = -1;
}

void TDumo06::FormResize(TObject*) { LayOut(); }

void TDumo06::LayOut() {
    PlaceLabel(*lbTitle, S(5), S(5), S(-30));
    // The editor first: the buttons stand below its first label. It begins below the title, which
    // is wider than the column left of it, and ends above the client area's bottom edge.
    const int editorTop = Bottom(*lbTitle) + S(5);
    GB->SetBounds(S(300), editorTop, Width() - S(320), ClientHeight() - editorTop - S(5));
    LayOutEditor();

    // Centres the panel in the space right of the S(300) column: with S(300) = 300 and a width of
    // 1280 the left edge is 640 and the centre 790. BuildParts computes the same centre for its
    // row of images, so change both together.
    const int modelLeft = (S(300) + Width() - S(300)) / 2;
    PN->SetBounds(modelLeft, S(20), S(300), S(300));
    PlaceLabel(*Label4, S(560), S(20), S(-40));
    KeepLeftOfModel(*Label4);
    PlaceLabel(*Label7, S(640), S(80), S(-60));
    // The bottom edge lies at nine tenths of the form's height.
    PB2->SetBounds(modelLeft, Height() * 9 / 10 - S(300), S(300), S(300));
    // Label1's height is the one LayOutEditor has just given it, a further reason for laying out
    // the editor first.
    Place(*btAdv, S(0), S(15) + Label1->Height(), S(250), S(120), S(40));
    Place(*btRep, S(0), Bottom(*btAdv), S(250), S(120), S(40));
    Place(*Button1, S(0), btRep->Top() + btRep->Height() * 3 / 2, S(250), S(80), S(-25));
    // Takes the same place as Button1, so whichever is in front hides the other; FormCreate brings
    // Button1 to the front.
    Place(*Button2, S(0), btRep->Top() + btRep->Height() * 3 / 2, S(250), S(80), S(-25));
    // btAdv's height is taken off so that the bottom edge comes to S(940), as both buttons are
    // given the same height.
    Place(*btEnd, S(0), S(940) - btAdv->Height(), S(250), S(120), S(40));
    Place(*btComplete, S(15) + PB2->Left() + PB2->Width(), PB2->Top(), S(250), S(150), S(50));
    PB->SetAlign(alClient);
}

// Positions are relative to GB. Controls in a column hang from the bottom of the one above, so
// they must be placed from top to bottom.
void TDumo06::LayOutEditor() {
    const int font = S(-25);

    // Left: the questions; middle: the task lists; right: the presentation settings; below: the
    // kanji of a grade to pick from.
    PlaceLabel(*Label1, S(20), S(40), font);
    PlaceLabel(*Label2, S(20), Bottom(*Label1) + S(5), S(-18));
    PlaceLabel(*Label3, S(20), Bottom(*Label2) + S(5), S(-18));
    // The label's bottom is subtracted from the height, so the memo ends at about S(570) however
    // tall the labels above turn out.
    Place(*Memo1, S(20), Bottom(*Label3) + S(10), S(300), S(560) - Bottom(*Label3), S(-30));
    Memo1->Font().SetName(kTextbookFont);
    Label8->Font().SetHeight(S(-16));
    Label8->SetBounds(Memo1->Left(), Bottom(*Memo1) + S(5), Memo1->Width(), S(28));

    const int lists = S(340);
    PlaceLabel(*Label5, lists, S(40), font);
    Place(*LB1, lists, Bottom(*Label5) + S(5), S(280), S(300), font);
    PlaceLabel(*Label6, lists, Bottom(*LB1) + S(15), font);
    Place(*ED1, lists, Bottom(*Label6) + S(5), S(280), S(45), font);
    Place(*btSaveL, lists, Bottom(*ED1) + S(15), S(135), S(60), font);
    // Two buttons of S(135) with a gap of S(10) fill the S(280) width of the list box above.
    Place(*btUpdtL, lists + S(145), Bottom(*ED1) + S(15), S(135), S(60), font);
    Place(*btDel, lists, Bottom(*btSaveL) + S(10), S(135), S(60), font);

    const int settings = S(640);
    const int small = S(-22);
    Place(*rgDamy, settings, S(40), S(300), S(100), small);
    Place(*cbDisap, settings, Bottom(*rgDamy) + S(30), S(300), S(40), small);
    PlaceLabel(*Label9, settings + S(20), Bottom(*cbDisap) + S(10), small);
    Place(*SBar, settings + S(20), Bottom(*Label9) + S(10), S(260), S(30), small);

    Place(*rgGrade, S(20), Bottom(*btDel) + S(20), S(920), S(100), small);
    // Takes the height that is left, ending S(20) above the bottom of GB.
    Place(*Memo2, S(20), Bottom(*rgGrade) + S(10), S(920), GB->Height() - Bottom(*rgGrade) - S(30), S(-30));
    Memo2->Font().SetName(kTextbookFont);
}

void TDumo06::LB1Click(TObject*) {
    shell.EnableOneListButtons(*this, *LB1);
    steps.Clear();
    // The memo shows, and a save writes, every line as it stands: a line rebuilt from its
    // question would lose what stood between the kanji and "（" (the okurigana of "祭り（まつり）"),
    // and a line the lesson cannot use stays for the teacher to mend.
    QStringList lines;
    for (const std::string& line : shell.ReadSelectedLists(*LB1, ED1)) {
        // A line that does not parse is missing here but present in the memo, so question indices
        // and memo line numbers must not be mixed.
        if (std::optional<BLK> question = ParseQuestionLine(line, blocks)) steps.questions.push_back(*question);
        lines << Utf8(line);
    }
    Memo1->Lines().Assign(lines);
    if (shell.Policy().shuffleAfterListClick) steps.Shuffle();
    // The questions were replaced, so an old index could point to another question or past the
    // end.
    steps.questionIndex = -1;
}

// Returns line numbers counted from 1, in rising order. Blank lines are not reported but still
// count: with a usable first line, a blank second and a faulty third the result is {3}. The test
// is the same parse that LB1Click uses, so the warning agrees with what becomes a question.
std::vector<int> TDumo06::UnusableMemoLines() const {
    std::vector<int> unusable;
    const QStringList lines = Memo1->Lines().ToStringList();
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines only part the questions.
        if (lines[i].trimmed().isEmpty()) continue;
        if (!ParseQuestionLine(lines[i].toStdString(), blocks)) unusable.push_back(i + 1);
    }
    return unusable;
}

void TDumo06::Memo1Change(TObject*) {
    const std::vector<int> unusable = UnusableMemoLines();
    QString caption;
    if (!unusable.empty()) {
        caption = QStringLiteral("出題に使えない行: ");
        constexpr std::size_t kNamed = 3;
        for (std::size_t i = 0; i < std::min(unusable.size(), kNamed); ++i)
            caption += (i == 0 ? QString() : QStringLiteral("、")) + QString::number(unusable[i]);
        caption += QStringLiteral("行目");
        if (unusable.size() > kNamed) caption += QStringLiteral("ほか%1行").arg(unusable.size() - kNamed);
    }
    Label8->SetCaption(caption);
}

void TDumo06::btAdvClick(TObject* Sender) {
    bool advance = Sender == btAdv;
    // A kanji that cannot be drawn is passed over with one message; the click ends once every
    // kanji of the questions has failed (the wrap reshuffles, so a bounded number of steps).
    std::set<std::string> distinct;
    for (const BLK& question : steps.questions) distinct.insert(question.kanji);
    std::set<std::string> failed;
    // With 3 questions this allows 16 steps.
    const std::size_t limit = 4 * steps.questions.size() + 4;
    for (std::size_t tries = 0; tries < limit && failed.size() < distinct.size(); ++tries) {
        const BLK* question = steps.Step(advance, shell.Policy().shuffleOnWrap);
        if (question == nullptr) return;
        // A kanji that comes round again within the same click fails silently.
        const bool reported = failed.count(question->kanji) > 0;
        if (Present(*question, !reported)) return;
        failed.insert(question->kanji);
        // After a failure the repeat button moves on too, since the same kanji would just fail
        // again.
        advance = true;
    }
}

// Clears the old question first, then loads the new one, and shows the model last. Returns false
// when the strokes cannot be used; btAdvClick then tries the next question.
bool TDumo06::Present(const BLK& question, bool reportFailure) {
    Timer1->SetEnabled(false);
    // A fade step still waiting from the last question would otherwise grey or hide the new model.
    fade_.Cancel();
    fadeLevel_ = 0;
    dragIndex_ = -1;
    ShowUnplacedParts(false);
    Label7->Hide();
    // No parts placed: PB2 paints just its border, and part 0 becomes the next one accepted.
    PB2->Tag = 0;
    kanjiComplete_ = false;
    // Blanks the model area while the strokes are loaded, so the old kanji does not stay in view.
    modelHidden_ = true;
    RepaintLesson();

    current_ = question;
    QString message;
    if (!LoadKanjiTrace(question, PB->Height(), model, message)) {
        // The strokes, the question and the images go together. The empty model is what PBPaint,
        // PB2Paint and Button2Click test to know that there is nothing to show.
        model.clear();
        current_ = BLK{};
        DeletePartImages();
        if (reportFailure) ShowMessage(message);
        return false;
    }
    BuildParts(question);
    ShowReading(question);
    modelHidden_ = false;
    RepaintLesson();
    // Started after the model has been painted, so loading time does not shorten the time for
    // looking at it.
    if (cbDisap->Checked()) Timer1->SetEnabled(true);
    return true;
}

// Puts the reason for a failure into message and leaves it to the caller whether to show it, which
// lets Present stay quiet about a kanji already reported.
bool TDumo06::LoadKanjiTrace(const BLK& entry, int size, modules::StrokeList& strokes, QString& message) const {
    const modules::StrokeTraceLoad load =
        modules::LoadStrokeTrace(entry.kanji, size, strokes, modules::TraceKind::Kanji, shell.ProgramFolder());
    if (!load.loaded) {
        message = Utf8(load.message);
        return false;
    }
    // partEnds.back() is the number of strokes the parts need: a trace of 10 strokes for ends {4,
    // 8, 12} is refused, as the last part would be cut off. The strokes are already in the
    // caller's list at this point, so the caller must not use them after a false result.
    if (!TraceHoldsParts(strokes, entry.partEnds)) {
        message = QStringLiteral("Stroke trace too short\n%1: %2 strokes, its parts need %3")
                      .arg(Utf8(entry.kanji))
                      .arg(strokes.size())
                      .arg(entry.partEnds.back());
        return false;
    }
    return true;
}

// Loads the strokes a second time at half the panel's height instead of shrinking the model. The
// first images are the question's parts in order, the dummies follow, and partImages and partSlots
// share one index.
void TDumo06::BuildParts(const BLK& question) {
    DeletePartImages();
    const int dummies = std::max(0, rgDamy->ItemIndex());
    const int size = PN->Height() / 2;

    std::vector<modules::StrokeList> parts;
    modules::StrokeList strokes;
    QString message;
    if (LoadKanjiTrace(question, size, strokes, message)) {
        for (int k = 0; k < static_cast<int>(question.partEnds.size()); ++k)
            parts.push_back(PartStrokes(strokes, question.partEnds, k));
    }
    // Taken before the dummies are added; below, an index under this count becomes the image's
    // tag, the part's place in the order.
    const int realParts = static_cast<int>(parts.size());
    AddDummies(question, dummies, size, parts);

    const int total = static_cast<int>(parts.size());
    const int centre = (S(300) + Width()) / 2;
    // Leaves a gap of a tenth of the image size. With three images of size 150 around centre 790
    // the step is 165: the row starts at 543 and ends at 1023. A narrow window lowers the step,
    // and below 150 the images overlap.
    int step = size * 11 / 10;
    // A row too long for the window closes up, so that every image stays within reach.
    const auto rowRight = [&] { return centre + step * (total - 1) - (step * total) / 2 + size; };
    while (step > 1 && total > 1 && rowRight() > ClientWidth() - S(10)) --step;
    partSlots.clear();
    for (int l = 0; l < total; ++l)
        partSlots.push_back({centre + step * l - (step * total) / 2, PN->Top() + PN->Height() * 9 / 8});
    // The places are shuffled, not the parts, so an image's tag still tells its order while its
    // position does not.
    platform::RandomShuffle(partSlots.begin(), partSlots.end());

    for (int i = 0; i < total; ++i) {
        TImage* image = MakePartImage(parts[static_cast<std::size_t>(i)], size, i < realParts ? i : kDummyTag);
        image->SetBounds(partSlots[static_cast<std::size_t>(i)].X, partSlots[static_cast<std::size_t>(i)].Y, size, size);
        image->Show();
    }
}

// Appends single parts of other kanji of the same grade until the wanted number is reached or the
// draws are used up.
void TDumo06::AddDummies(const BLK& question, int wanted, int size, std::vector<modules::StrokeList>& parts) {
    if (blocks.empty()) return;
    // Includes the real parts already in the list: 3 parts and 2 wanted dummies make a target of
    // 5.
    const std::size_t target = parts.size() + static_cast<std::size_t>(wanted);
    // Bounded: a grade without other kanji that can be drawn gets fewer dummies, not a hang.
    for (int draw = 0; draw < kDummyDraws && parts.size() < target; ++draw) {
        const int r = std::rand() % static_cast<int>(blocks.size());
        const BLK& candidate = blocks[static_cast<std::size_t>(r)];
        if (candidate.kanji == question.kanji || candidate.grade != question.grade || untraceable_.count(r)) continue;
        modules::StrokeList strokes;
        QString message;
        if (!LoadKanjiTrace(candidate, size, strokes, message)) {
            // Remembered by table row and kept from question to question, so later draws skip the
            // row and its message is not shown again.
            untraceable_.insert(r);
            ShowMessage(message);
            continue;
        }
        const int m = std::rand() % static_cast<int>(candidate.partEnds.size());
        parts.push_back(PartStrokes(strokes, candidate.partEnds, m));
    }
}

// Adds the new image at the end of partImages, so calls must follow the order of the slots. The
// images are numbered from the list's size, which BuildParts has emptied first.
TImage* TDumo06::MakePartImage(const modules::StrokeList& strokes, int size, int tag) {
    auto* image = new TImage(this, QStringLiteral("part%1").arg(partImages.size()));
    image->SetBounds(0, 0, size, size);
    image->Tag = tag;
    TBitmap bitmap(size, size);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(0, 0, size, size));
    DrawStrokes(canvas, strokes, 0, strokes.size(), clBlack, S(8));
    // Must match the fill colour above: the white ground drops out and overlapping parts show
    // through one another.
    bitmap.SetTransparentColor(clWhite);
    image->Assign(bitmap);
    image->SetTransparent(true);
    image->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        PartMouseDown(sender, button, shift, x, y);
    };
    image->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
        PartMouseMove(sender, shift, x, y);
    };
    image->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        PartMouseUp(sender, button, shift, x, y);
    };
    partImages.push_back(image);
    return image;
}

void TDumo06::DeletePartImages() {
    // The index points into the list that is about to be emptied.
    dragIndex_ = -1;
    while (!partImages.empty()) {
        delete partImages.back();
        partImages.pop_back();
    }
    partSlots.clear();
}

void TDumo06::RepaintLesson() {
    Repaint();
    // At once, not when the window system next asks.
    PB->Repaint();
    PB2->Repaint();
}

// A part counts as placed when its tag is below PB2->Tag: with two placed, tags 0 and 1 stay
// hidden and tag 2 is shown. The dummy tag is ruled out first, so its value cannot pass for a
// placed part.
void TDumo06::ShowUnplacedParts(bool show) {
    for (TImage* image : partImages) {
        const bool placed = image->Tag != kDummyTag && image->Tag < PB2->Tag;
        image->SetVisible(show && !placed);
    }
}

void TDumo06::ShowReading(const BLK& question) {
    Label7->SetCaption(Utf8(question.reading));
    // Set anew because a long reading may have pushed the label to the left for the previous
    // question; the caption comes first, as the check below uses the label's width.
    Label7->SetLeft(S(640));
    KeepLeftOfModel(*Label7);
    Label7->Show();
}

// With the panel at 640 and S(15) = 15, a label 100 wide at 500 ends at 600 and stays. At 560 it
// would end at 660, beyond 625, and moves to 510.
void TDumo06::KeepLeftOfModel(TLabel& label) const {
    // Left of the model panel when it would reach into it (a long reading).
    if (PN->Left() - S(15) < label.Left() + label.Width()) label.SetLeft(PN->Left() - S(30) - label.Width());
}

// Draws the strokes from first up to but not including end. The end is capped at the number of
// strokes, and an empty range draws nothing.
void TDumo06::DrawStrokes(TCanvas& canvas, const modules::StrokeList& strokes, std::size_t first, std::size_t end,
                          TColor colour, int width) const {
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    canvas.Pen.Style = psSolid;
    for (std::size_t i = first; i < std::min(end, strokes.size()); ++i) {
        std::vector<TPoint> points;
        for (const modules::StrokePoint& point : strokes[i]) points.push_back({point.x, point.y});
        canvas.Polyline(points);
    }
}

void TDumo06::PBPaint(TObject*) {
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(PB->ClientRect());
    if (model.empty() || modelHidden_) return;
    // Level 0 is black, level 5 gives 127 and level 10 gives 255, which vanishes on the white
    // ground.
    const int grey = fadeLevel_ * 255 / kFadeSteps;
    DrawStrokes(canvas, model, 0, model.size(), RGBColor(grey, grey, grey), S(10));
}

void TDumo06::PB2Paint(TObject*) {
    // Decided afresh by each painting and set again at the very end, so the flag is true just when
    // the finished kanji has been drawn.
    kanjiComplete_ = false;
    TCanvas& canvas = PB2->Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 2;
    canvas.Pen.Style = psSolid;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(0, 0, PB->Width(), PB->Height());
    const int placed = PB2->Tag;
    const std::vector<std::int32_t>& ends = current_.partEnds;
    if (model.empty() || placed <= 0 || placed > static_cast<int>(ends.size())) return;
    // The end of the last placed part is also the number of strokes to draw: with ends {4, 8, 12}
    // and two parts placed, strokes 0 to 7.
    DrawStrokes(canvas, model, 0, static_cast<std::size_t>(ends[static_cast<std::size_t>(placed) - 1]), clBlack, S(10));
    if (placed < static_cast<int>(ends.size())) return;
    // The finished kanji gets the first stroke of each part painted over in red, here strokes 0, 4
    // and 8.
    for (std::size_t part = 0; part < ends.size(); ++part) {
        const std::size_t first = PartStart(ends, part);
        DrawStrokes(canvas, model, first, first + 1, clRed, S(10));
    }
    kanjiComplete_ = true;
}

void TDumo06::btCompleteClick(TObject*) {
    // Relies on the flag from PB2's last painting; with parts still to place the click has no
    // effect.
    if (kanjiComplete_) PlaySoundAsync(Utf8(shell.HubPath(QStringLiteral("sound_maru.wav"))));
}

void TDumo06::Button1Click(TObject*) {
    shell.SetEditMode(*this, true);
    // The part images are made later than GB, so they are hidden here instead of relying on GB to
    // cover them.
    ShowUnplacedParts(false);
    // The editor begins below the title: the lesson's labels above it would show their tops.
    Label4->Hide();
    Label7->Hide();
}

void TDumo06::Button2Click(TObject*) {
    shell.SetEditMode(*this, false);
    // Placed parts stay hidden, so a half-built kanji can be carried on after editing.
    ShowUnplacedParts(true);
    Label4->Show();
    // Without a loaded model there is no question whose reading could be shown.
    Label7->SetVisible(!model.empty());
    steps.questionIndex = -1;
}

// Checks the whole memo before writing, so a refused line leaves the stored list as it was. One
// usable line is enough for saving; the others are kept as typed and named in a message
// afterwards.
void TDumo06::btSaveLClick(TObject* Sender) {
    std::vector<std::string> lines;
    bool anyQuestion = false;
    for (const QString& line : Memo1->Lines().ToStringList()) {
        if (const QString refused = UnsavableTextMessage(line); !refused.isEmpty()) {
            ShowMessage(refused);
            return;
        }
        lines.push_back(line.toStdString());
        anyQuestion = anyQuestion || ParseQuestionLine(lines.back(), blocks).has_value();
    }
    // A list without a question would leave "next" nothing to present.
    if (!anyQuestion) {
        ShowMessage(
            QStringLiteral("出題できる漢字がありません。漢字１文字と読みを入力して下さい。\n例） 祭り（まつり）"));
        return;
    }
    if (!shell.SaveList(*LB1, ED1->Text(), Sender == btSaveL, lines)) return;
    // Reads the list back, so that the questions and the memo match what was saved; the line
    // numbers below refer to this fresh memo.
    LB1Click(LB1);
    const std::vector<int> unusable = UnusableMemoLines();
    if (unusable.empty()) return;
    QString message = QStringLiteral(
        "保存しました。次の行は出題に使えません。漢字１文字と読みを"
        "「祭り（まつり）」のように全角の（）で書いてください。");
    const QStringList memo = Memo1->Lines().ToStringList();
    // With 12 unusable lines, ten are quoted and the message ends in "ほか2行".
    constexpr std::size_t kQuoted = 10;
    for (std::size_t i = 0; i < std::min(unusable.size(), kQuoted); ++i) {
        const int line = unusable[i];
        // The reported number counts from 1, the memo's list from 0.
        message += QStringLiteral("\n%1行目 ").arg(line) + Utf8(platform::QuotedPrefix(memo[line - 1].toStdString()));
    }
    if (unusable.size() > kQuoted) message += QStringLiteral("\nほか%1行").arg(unusable.size() - kQuoted);
    ShowMessage(message);
}

void TDumo06::btDelClick(TObject*) {
    // The memo and the questions are reloaded after a deletion; otherwise they stay as they are.
    if (shell.DeleteCurrentList(*LB1)) LB1Click(LB1);
}

void TDumo06::rgGradeClick(TObject*) {
    // With nothing selected the index is -1 and the grade 0, which the test below turns into an
    // empty memo.
    const int grade = rgGrade->ItemIndex() + 1;
    QString kanji;
    for (const BLK& block : blocks) {
        if (grade > 0 && block.grade == grade) kanji += Utf8(block.kanji);
    }
    Memo2->SetText(kanji);
}

void TDumo06::cbDisapClick(TObject*) {
    Label9->SetEnabled(cbDisap->Checked());
    SBar->SetEnabled(cbDisap->Checked());
}

void TDumo06::SBarChange(TObject*) {
    Label9->SetCaption(QStringLiteral("消えるまでの時間： %1秒").arg(SBar->Position()));
    // The position is in seconds and the interval in milliseconds: position 3 gives 3000.
    Timer1->SetInterval(SBar->Position() * 1000);
}

void TDumo06::Timer1Timer(TObject*) {
    // Stopped first, so the timer fires once per presentation.
    Timer1->SetEnabled(false);
    // Ten steps of grey, each lighter, then the model stays hidden until the next presentation.
    for (int i = 1; i <= kFadeSteps; ++i) {
        // i is captured by value because the step runs after the loop has moved on.
        fade_.Add(i == 1 ? 0 : kFadeStepMs, [this, i] {
            fadeLevel_ = i;
            PB->Repaint();
        });
    }
    fade_.Add(kFadeStepMs, [this] {
        // Back to black for the next model; the hidden flag set with it keeps this repaint from
        // showing the old one again.
        fadeLevel_ = 0;
        modelHidden_ = true;
        PB->Repaint();
    });
    fade_.Start();
}

void TDumo06::PartMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    // A sender that is not an image becomes a null pointer, is not found and leaves no drag
    // active.
    const auto found = std::find(partImages.begin(), partImages.end(), dynamic_cast<TImage*>(AsControl(Sender)));
    dragIndex_ = found == partImages.end() ? -1 : static_cast<int>(found - partImages.begin());
    if (dragIndex_ < 0) return;
    TImage* image = *found;
    Screen().SetCursor(crHandPoint);
    // Screen coordinates are used because the image moves under the pointer. With the pointer at
    // 530, the client origin at 100 and the image at 400, the grip is 30; when the pointer reaches
    // 580, PartMouseMove puts the image at 450.
    const TPoint mouse = image->ClientToScreen({X, Y});
    grabX_ = mouse.X - image->Left() - ClientOrigin().X;
    grabY_ = mouse.Y - image->Top() - ClientOrigin().Y;
}

void TDumo06::PartMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    // Every offered image can be dragged, however many there are.
    if (!(Shift & ssLeft) || dragIndex_ < 0 || dragIndex_ >= static_cast<int>(partImages.size())) return;
    TImage* image = partImages[static_cast<std::size_t>(dragIndex_)];
    // Moves reported by an image other than the one gripped are ignored.
    if (AsControl(Sender) != image) return;
    const TPoint mouse = image->ClientToScreen({X, Y});
    // Keeps the whole image within the form's width; if the form is narrower than the image, the
    // upper limit becomes 0 and the image stays at the left edge.
    const int left = Clamp(mouse.X - grabX_ - ClientOrigin().X, 0, std::max(0, Width() - image->Width() - 1));
    const int top = Clamp(mouse.Y - grabY_ - ClientOrigin().Y, 0, std::max(0, Height() - image->Height() - 1));
    image->SetBounds(left, top, image->Width(), image->Height());
}

void TDumo06::PartMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Screen().SetCursor(crArrow);
    if (dragIndex_ < 0 || dragIndex_ >= static_cast<int>(partImages.size())) return;
    TImage* image = partImages[static_cast<std::size_t>(dragIndex_)];
    // Read before dragIndex_ is cleared, as the slot is found through it.
    const TPoint slot = partSlots[static_cast<std::size_t>(dragIndex_)];
    dragIndex_ = -1;
    // The next part in order is taken; dummies and parts out of order go back to their places.
    if (DroppedOnAnswer(*image) && image->Tag == PB2->Tag) {
        // The count is also the tag of the next part wanted, so this step makes the following part
        // acceptable. The repaint then draws it and, after the last part, marks the kanji as
        // complete.
        ++PB2->Tag;
        PB2->Repaint();
        image->Hide();
        return;
    }
    image->SetBounds(slot.X, slot.Y, image->Width(), image->Height());
}

// Accepts an image that sticks out of PB2 by up to a third of its size on either side. For an
// image 150 wide and PB2 from 640 to 940, the left edge may lie between 590 and 840; lying fully
// inside would need 640 to 790.
bool TDumo06::DroppedOnAnswer(const TImage& image) const {
    const int a = image.Width() / 3;
    return image.Left() + a >= PB2->Left() && PB2->Left() + PB2->Width() - image.Width() >= image.Left() - a &&
           image.Top() + a >= PB2->Top() && PB2->Top() + PB2->Height() - image.Height() >= image.Top() - a;
}

}  // namespace velmora::lessons

velmora::lessons::TDumo06* Dumo06 = nullptr;

// Exported with C linkage, so the name carries no C++ mangling.
extern "C" VELMORA_MODULE_EXPORT int EvokeDumo06() {
    return velmora::lessons::RunLessonEntry("dumo06", Dumo06);
}
