/*
 * Runs the lesson on one form that switches between a settings panel and a task screen. A click in
 * the list box reads the selected lists into steps; btStartClick then takes a question from steps,
 * replaces the cards, shows the picture and plays the word. The mouse handlers move cards within
 * PNT, and btConf_Click rebuilds the answer from the cards' positions alone, so no separate record
 * of the answer is kept. AnswerArea ties drawing and checking together.
 */
#include "Dumo01_main.h"

#include <algorithm>

#include "LessonEntry.h"
#include "LessonLayout.h"
#include "WordPicture.h"
#include "modules/shared/OpenDocument.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Random.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

// The largest choice, 12 cards, fills two rows.
constexpr int kCardsPerRow = 6;
constexpr TColor kAnswerFrame = RGBColor(0, 128, 0);

QString CountText(int value) { return QString::number(value); }

// Keeps v within low … high; a panel smaller than the card leaves it at low.
int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

}  // namespace

TDumo01::TDumo01() : TForm(QStringLiteral("Dumo01")) {
    const LessonPolicy& policy = shell.Policy();
    SetCaption(policy.caption);
    SetClientSize(policy.designedClientWidth, policy.designedClientHeight);
    Font().SetName(QStringLiteral("Tahoma"));

    btPar = new TButton(this, QStringLiteral("btPar"), QStringLiteral("設定"));
    Label1 = new TLabel(this, QStringLiteral("Label1"), policy.title);

    PNT = new TPanel(this, QStringLiteral("PNT"));
    PNT->SetBevelOuter(bvNone);
    PNT->SetBevelWidth(0);
    PNT->SetColor(clWhite);
    // Made before Panel1 and the cards, so that they lie over it although it fills the whole of
    // PNT.
    PBT = new TPaintBox(PNT, QStringLiteral("PBT"));
    Panel1 = new TPanel(PNT, QStringLiteral("Panel1"));
    Im = new TImage(Panel1, QStringLiteral("Im"));

    GB = new TGroupBox(this, QStringLiteral("GB"));
    btStart = new TButton(GB, policy.nextButtonName, policy.nextButtonCaption);
    btConf = new TButton(GB, QStringLiteral("btConf"), QStringLiteral("こたえあわせ"));
    btRep = new TButton(GB, policy.againButtonName, policy.againButtonCaption);
    // btSettingsClick enables btStart, and Present enables the other two once there is a question
    // to check or repeat.
    for (TButton* button : {btStart, btConf, btRep}) button->SetEnabled(false);

    // Created last, so the open panel lies over the task screen's controls.
    PNSettings = new TPanel(this, QStringLiteral("PNSettings"));
    btSettings = new TButton(PNSettings, QStringLiteral("btSettings"), QStringLiteral("設定完了"));
    btClose = new TButton(PNSettings, policy.endButtonName, policy.endButtonCaption);
    // Needs no click handler: the modal result ends the lesson's modal loop.
    btClose->ModalResult = mrClose;
    Label2 = new TLabel(PNSettings, QStringLiteral("Label2"), QStringLiteral("単語リスト"));
    LB = new TListBox(PNSettings, policy.listBoxName);
    LB->SetMultiSelect(true);
    RG = new TRadioGroup(PNSettings, QStringLiteral("RG"), QStringLiteral("選択肢数"));
    RG->SetItems(
        {QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")});
    RG->SetColumns(3);
    // Index 4 is the entry "12", and Choices() computes the same number: 4 * 2 + 4. Changing the
    // entries means changing that formula too.
    RG->SetItemIndex(4);
    Label3 = new TLabel(PNSettings, QStringLiteral("Label3"), QStringLiteral("マウスオーバーで音を出す"));
    rb1 = new TRadioButton(PNSettings, QStringLiteral("rb1"), QStringLiteral("あり"));
    rb2 = new TRadioButton(PNSettings, QStringLiteral("rb2"), QStringLiteral("なし"));
    rb1->SetChecked(true);
    btPrint = new TButton(PNSettings, QStringLiteral("btPrint"), QStringLiteral("単語リストpdf"));

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    shell.LayOutOnce(*this, [this] { FormResize(this); });
    LB->OnClick = [this](TObject* sender) { LBClick(sender); };
    btStart->OnClick = [this](TObject* sender) { btStartClick(sender); };
    btRep->OnClick = [this](TObject* sender) { btStartClick(sender); };
    PBT->OnPaint = [this](TObject* sender) { PBPaint(sender); };
    btConf->OnClick = [this](TObject* sender) { btConf_Click(sender); };
    btPar->OnClick = [this](TObject* sender) { btParClick(sender); };
    btSettings->OnClick = [this](TObject* sender) { btSettingsClick(sender); };
    btPrint->OnClick = [this](TObject* sender) { btPrintClick(sender); };
}

// The dragging cursor is the process's, which the host shares: give it back.
TDumo01::~TDumo01() {
    if (Screen().Cursor() != crDefault) Screen().SetCursor(crDefault);
}

// The index must be in the list box before LBClick reads the selected lists from it. Without an
// index, creation stops early and LessonReady() tells the caller. Otherwise the two handlers are
// called directly, to load the questions and then open on the task screen.
void TDumo01::FormCreate(TObject*) {
    shell.SeedAtStart();
    LessonShell::CentreOnScreen(*this);
    if (!shell.ReadIndexInto(*LB)) {
        lessonReady_ = false;
        return;
    }
    if (shell.Policy().maximised) SetWindowState(wsMaximized);
    LBClick(LB);
    btSettingsClick(btSettings);
    steps.questionIndex = -1;
}

void TDumo01::FormResize(TObject*) { LayOut(); }

// The order matters: Bottom() and Width() read controls placed earlier, so each control must
// follow the ones it is measured from. GB comes before PNT, and PNT before Panel1, for the same
// reason.
void TDumo01::LayOut() {
    Place(*btPar, S(5), S(5), S(250), S(120), S(40));
    PNSettings->SetBounds(0, 0, S(820), S(850));
    Place(*btSettings, S(5), S(5), S(250), S(120), S(40));
    Place(*btClose, S(5), Bottom(*btSettings) + S(5), S(250), S(100), S(32));
    PlaceLabel(*Label2, S(360), S(10), S(-30));
    Place(*LB, S(350), Bottom(*Label2) + S(10), S(400), S(500), S(-25));
    Place(*RG, S(350), Bottom(*LB) + S(10), S(280), S(140), S(-30));
    PlaceLabel(*Label3, S(350), Bottom(*RG) + S(20), S(-30));
    Place(*rb1, S(360), Bottom(*Label3) + S(15), S(80), S(30), S(-32));
    Place(*rb2, S(510), Bottom(*Label3) + S(15), S(80), S(30), S(-32));
    FitCaptions({rb1, rb2});
    Place(*btPrint, S(5), Bottom(*LB) - S(100), S(250), S(100), S(32));
    PlaceLabel(*Label1, S(300), S(5), S(-40));

    GB->SetBounds(ClientWidth() - S(300) - S(5), S(5), S(300), S(800));
    const int buttonLeft = (GB->Width() - S(250)) / 2;
    Place(*btStart, buttonLeft, S(10), S(250), S(120), S(-40));
    Place(*btConf, buttonLeft, Bottom(*btStart) + S(10), S(250), S(120), S(-40));
    Place(*btRep, buttonLeft, Bottom(*btConf) + S(50), S(250), S(120), S(-40));

    const int panelWidth = S(1100);
    // Centres the panel between the settings button's strip and the button group. In unscaled
    // units, a client width of 1900 leaves 250 to spare, so the panel starts at 375 and ends at
    // 1475, 120 away from btPar on one side and GB on the other.
    PNT->SetBounds((ClientWidth() - S(250) - GB->Width() - panelWidth) / 2 + S(250), S(75), panelWidth, S(900));
    Panel1->SetBounds((PNT->Width() - S(300)) / 2, S(20), S(300), S(300));
    PBT->SetAlign(alClient);
    Im->SetAlign(alClient);
}

void TDumo01::LBClick(TObject*) {
    shell.EnableOneListButtons(*this, *LB);
    steps.Clear();
    // Collects what could not be used both while reading the files and while parsing the lines, so
    // Report comes after both.
    LeftOut leftOut;
    const SelectedLines read = shell.ReadSelectedListLines(*LB, nullptr, leftOut);
    steps.questions = QuestionsOf<Dumo01Question>(read, ParseDumo01Line, leftOut);
    leftOut.Report();
    // Kept as names because SayNoQuestions needs the lists that were read even when they gave no
    // question at all.
    selectedLists_.clear();
    for (int i = 0; i < LB->Items().Count(); ++i) {
        if (LB->Selected(i)) selectedLists_ << LB->Items()[i];
    }
    if (shell.Policy().shuffleAfterListClick) steps.Shuffle();
    PBT->SetAlign(alClient);
    Im->SetAlign(alClient);
    // No question of the new selection has been shown yet. btConf_Click must not run with this
    // index.
    steps.questionIndex = -1;
}

// btConf is switched off with the others because a list click in the settings empties the
// questions and resets the index that checking an answer relies on.
void TDumo01::btParClick(TObject*) {
    PNSettings->Show();
    PNT->Hide();
    // The task screen's title would show its end beside the panel.
    Label1->Hide();
    for (TButton* button : {btStart, btConf, btRep}) button->SetEnabled(false);
}

void TDumo01::btSettingsClick(TObject*) {
    PNSettings->Hide();
    PNT->Show();
    Label1->Show();
    // Only btStart comes back. The cards from before the settings were opened may belong to a list
    // no longer loaded, so checking and repeating wait for the next Present.
    btStart->SetEnabled(true);
    btStart->BringToFront();
}

void TDumo01::btPrintClick(TObject*) { modules::OpenDocument(shell.ProgramFolder(), "_Dumohub/dumo01/list.pdf"); }

// Uses the same test as btStartClick. If the two differed, its loop could run on without ever
// finding a word to present.
bool TDumo01::AnyWordFits(int choices) const {
    return std::any_of(steps.questions.begin(), steps.questions.end(),
                       [choices](const Dumo01Question& q) { return LetterCount(q.word) < choices; });
}

// btStart moves on to the next question, while btRep shares the handler and asks for the current
// one again. A word must have fewer letters than there are cards: with 4 chosen, a three-letter
// word is dealt and a four-letter one is passed over.
void TDumo01::btStartClick(TObject* Sender) {
    bool advance = Sender == btStart;
    // Words with as many letters as cards are passed over; the loop ends because a word that
    // fits exists (or the lesson says none does), and every pass meets every question.
    for (;;) {
        const Dumo01Question* question = steps.Step(advance, shell.Policy().shuffleOnWrap);
        if (question == nullptr) {
            SayNoQuestions();
            return;
        }
        SetCaption(QStringLiteral("ひらがな文字の組み立て課題(") + CountText(steps.questionIndex + 1) +
                   QStringLiteral("/") + CountText(static_cast<int>(steps.questions.size())) + QStringLiteral(")"));
        // Happens before the length check, so the old cards are gone even when no word fits and
        // only the message appears.
        DeleteCards();
        const int choices = Choices();
        if (LetterCount(question->word) < choices) {
            Present(*question, choices);
            return;
        }
        if (!AnyWordFits(choices)) {
            ShowMessage(QStringLiteral("選択肢数 ") + CountText(choices) +
                        QStringLiteral(" で組み立てられる単語がありません"));
            return;
        }
        advance = true;
    }
}

// A missing file takes precedence over an unusable one. With lists a and b selected and only b's
// file missing, b is named; if both files exist, the first selected list, a, is named.
void TDumo01::SayNoQuestions() const {
    if (selectedLists_.isEmpty()) {
        ShowMessage(QStringLiteral("単語リストが選ばれていません。「設定」で単語リストを選んでください"));
        return;
    }
    // The first list the lesson could not take a word from, by its file.
    for (const QString& name : selectedLists_) {
        const std::string path = shell.ListPath(name);
        const QString file = QString::fromStdString(path);
        if (!platform::FileExists(path)) {
            ShowMessage(QStringLiteral("単語リストのファイルがありません: ") + file);
            return;
        }
    }
    ShowMessage(QStringLiteral("単語リストに使える単語がありません: ") +
                QString::fromStdString(shell.ListPath(selectedLists_.front())));
}

void TDumo01::DeleteCards() {
    // Cleared first because it may point at one of the cards about to be deleted. PanelMouseMove
    // then ignores movement until a new card is pressed.
    dragged_ = nullptr;
    while (!cards.empty()) {
        delete cards.back();
        cards.pop_back();
    }
}

void TDumo01::Present(const Dumo01Question& question, int choices) {
    DealCards(question, choices);
    ShowWordPicture(shell, *Im, question.word, Font().Name());
    PlaySoundAsync(
        QString::fromStdString(shell.HubPath(QStringLiteral("sound/") + question.word + QStringLiteral(".wav"))));
    btConf->SetEnabled(true);
    btRep->SetEnabled(true);
    btStart->SetCaption(QStringLiteral("つぎのもんだい"));
    // The new caption starts from 32 units instead of the 40 that LayOut gave, and is then fitted.
    // LayOut runs only once, so it does not undo this.
    btStart->Font().SetHeight(S(-32));
    FitCaption(*btStart);
    FlushMouseInput();
}

// Makes a panel for each card of the line but shows only the first `dealt` of them. Those include
// the word's own letters as long as the line lists them first, one per card, since btStartClick
// lets through only words shorter than `choices`.
void TDumo01::DealCards(const Dumo01Question& question, int choices) {
    const int s = S(96);
    // Six cards with half a card between them take 8.5 card widths. For a panel 1100 wide and
    // cards of 96 that is 816, leaving a margin of 142 on both sides.
    const int margin = (PNT->Width() - (kCardsPerRow * s + (5 * s) / 2)) / 2;
    // A line with fewer cards than chosen deals the cards it has.
    const int dealt = std::min<int>(choices, static_cast<int>(question.letters.size()));
    // Shuffles a copy, because the stored question must keep its own letters in front for the next
    // time it is dealt. With かたつむり and 8 chosen, its five letters and the first three distracting
    // ones change places among themselves; later ones stay out.
    QStringList letters = question.letters;
    platform::RandomShuffle(letters.begin(), letters.begin() + dealt);
    for (int k = 0; k < static_cast<int>(question.letters.size()); ++k) {
        auto* card = new TPanel(PNT, QStringLiteral("card%1").arg(k));
        card->Hide();
        card->SetColor(clBtnFace);
        // The first row stands one step above three fifths of the height and the second exactly on
        // it. For a height of 900 and cards of 96 the tops are 396 and 540, so both rows start
        // clear of the answer area at 675.
        card->SetBounds((k % kCardsPerRow) * s * 3 / 2 + margin,
                        (k / kCardsPerRow - 1) * s * 3 / 2 + PNT->Height() * 3 / 5, s, s);
        card->Font().SetName(Font().Name());
        card->Font().SetHeight(-(3 * s) / 4);
        card->Font().SetColor(clBlack);
        card->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            PanelMouseDown(sender, button, shift, x, y);
        };
        card->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
            PanelMouseMove(sender, shift, x, y);
        };
        card->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            PanelMouseUp(sender, button, shift, x, y);
        };
        card->OnMouseEnter = [this](TObject* sender) { PanelMouseEnter(sender); };
        if (k < dealt) {
            card->SetCaption(letters[k]);
            card->Show();
        }
        cards.push_back(card);
    }
}

// Derived from the panel's current size, so the painted frame and the hit test agree. A panel of
// 1100 by 900 gives left 55, top 675, right 1045 and bottom 855.
TRect TDumo01::AnswerArea() const {
    return Rect(PNT->Width() / 20, PNT->Height() * 3 / 4, PNT->Width() * 19 / 20, PNT->Height() * 19 / 20);
}

// AnswerArea is in PNT's coordinates, which can be used unchanged here because PBT fills PNT from
// its top left corner.
void TDumo01::PBPaint(TObject*) {
    TCanvas& canvas = PBT->Canvas();
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(PBT->ClientRect());
    canvas.Pen.Width = 5;
    canvas.Pen.Color = kAnswerFrame;
    canvas.Pen.Style = psSolid;
    const TRect area = AnswerArea();
    canvas.RoundRect(area.Left, area.Top, area.Right, area.Bottom, 25, 25);
}

// The card's middle decides, so a card may stick out over the frame. With the left edge at 55, a
// card 96 wide counts from Left 8 on; at Left 7 its middle lies on the edge and does not count.
bool TDumo01::InAnswerArea(const TPanel& card) const {
    const TRect area = AnswerArea();
    const int x = card.Left() + card.Width() / 2;
    const int y = card.Top() + card.Height() / 2;
    return x > area.Left && x < area.Right && y > area.Top && y < area.Bottom;
}

// Height within the area plays no part. The joined captions must equal the whole word, so one
// extra letter in the area makes the answer wrong. A wrong answer leaves the cards and the button
// as they are, and the child can go on trying.
void TDumo01::btConf_Click(TObject*) {
    std::vector<TPanel*> answer;
    for (TPanel* card : cards) {
        if (InAnswerArea(*card)) answer.push_back(card);
    }
    // Read left to right; of two cards with the same Left the one made first comes first.
    std::stable_sort(answer.begin(), answer.end(),
                     [](const TPanel* a, const TPanel* b) { return a->Left() < b->Left(); });
    QString text;
    for (const TPanel* card : answer) text += card->Caption();
    const Dumo01Question& question = steps.questions[static_cast<std::size_t>(steps.questionIndex)];
    if (text != question.word) {
        PlaySoundAsync(QStringLiteral("snd2.wav"));
        return;
    }
    for (TPanel* card : answer) card->Font().SetColor(clRed);
    PlaySoundAsync(QStringLiteral("snd1.wav"));
    // Stays off until Present sets up a question again.
    btConf->SetEnabled(false);
}

// The grab offset is the pointer's distance from the card's corner plus PNT's own offset in the
// form. With PNT at 375 and the card pressed 10 from its left edge, grabX_ is 385; PanelMouseMove
// subtracts the same value, so the card does not jump.
void TDumo01::PanelMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    auto* card = dynamic_cast<TPanel*>(AsControl(Sender));
    if (card == nullptr) return;
    dragged_ = card;
    Screen().SetCursor(crHandPoint);
    card->BringToFront();
    const TPoint mouse = card->ClientToScreen({X, Y});
    grabX_ = mouse.X - card->Left() - ClientOrigin().X;
    grabY_ = mouse.Y - card->Top() - ClientOrigin().Y;
}

void TDumo01::PanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    // PanelMouseUp leaves dragged_ set, so it is the test for the held left button that ends a
    // drag.
    if (!(Shift & ssLeft) || dragged_ == nullptr) return;
    auto* card = dynamic_cast<TPanel*>(AsControl(Sender));
    if (card != dragged_) return;
    // X and Y are relative to the card, which itself moves during the drag, so the position is
    // worked out in screen coordinates.
    const TPoint mouse = card->ClientToScreen({X, Y});
    // Keeps the whole card inside PNT, where it can be grabbed again: a card 96 wide in a panel of
    // 1100 stops at 1003.
    const int left = Clamp(mouse.X - grabX_ - ClientOrigin().X, 0, PNT->Width() - card->Width() - 1);
    const int top = Clamp(mouse.Y - grabY_ - ClientOrigin().Y, 0, PNT->Height() - card->Height() - 1);
    card->SetBounds(left, top, card->Width(), card->Height());
}

// Sets crArrow and not crDefault, so after a drag the destructor still has a cursor to give back.
void TDumo01::PanelMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Screen().SetCursor(crArrow); }

// The caption doubles as the file name: the card い plays sound/い.wav from the hub folder, unless
// rb1 is off.
void TDumo01::PanelMouseEnter(TObject* Sender) {
    if (!rb1->Checked()) return;
    auto* card = dynamic_cast<TPanel*>(AsControl(Sender));
    if (card == nullptr) return;
    PlaySoundAsync(
        QString::fromStdString(shell.HubPath(QStringLiteral("sound/") + card->Caption() + QStringLiteral(".wav"))));
}

}  // namespace velmora::lessons

velmora::lessons::TDumo01* Dumo01 = nullptr;

extern "C" VELMORA_MODULE_EXPORT int EvokeDumo01() {
    return velmora::lessons::RunLessonEntry("dumo01", Dumo01);
}
