/*
 * Runs a lesson in which the learner spells a word by dragging sound symbol tiles into a frame.
 * The lines selected in the list become the questions in steps; the next and again buttons pick
 * one, and Present deals its tiles and gives the picture, the sound or both. The check button
 * compares the tiles inside the frame with the word's code and turns the frame blue when they
 * agree. The settings panel and the task panel take turns on screen, ruled by one check box. Tile
 * positions, the answer frame and the drag limits all use the coordinates of PNT.
 */
#include "Dumo00_main.h"

#include <algorithm>
#include <cstdlib>

#include "LessonEntry.h"
#include "LessonLayout.h"
#include "WordPicture.h"
#include "SoundSymbols.h"
#include "modules/shared/OpenDocument.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

constexpr TColor kFrameGreen = RGBColor(0, 128, 0);
constexpr TColor kFrameBlue = RGBColor(0, 0, 255);
// Bounds the random extra tile to the digits 0 to 4; each digit dealt needs its own picture in the
// lesson's bmp folder.
constexpr int kSymbolKinds = 5;
constexpr int kTilesPerRow = 6;
// Two rows of tiles stand above the answer area: the word's symbols and the extra tile.
constexpr int kMaxWordSymbols = 2 * kTilesPerRow - 1;

// The low bound wins if the range is empty: Clamp(7, 0, -3) gives 0. The drag code relies on this
// when a tile is larger than the panel.
int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

// The first field is the word and the remaining ones are kept in their order in more.
std::optional<Dumo00Question> ParseDumo00Line(const std::string& line) {
    const std::vector<std::string> fields = platform::SplitDelimited(line);
    // A line without a word is no question.
    if (fields.empty() || fields.front().empty()) return std::nullopt;
    Dumo00Question question{QString::fromStdString(fields.front()), {}};
    for (std::size_t i = 1; i < fields.size(); ++i) question.more << QString::fromStdString(fields[i]);
    return question;
}

}  // namespace

TDumo00::TDumo00() : TForm(QStringLiteral("Dumo00")), frameColour_(kFrameGreen) {
    const LessonPolicy& policy = shell.Policy();
    SetCaption(policy.caption);
    SetClientSize(policy.designedClientWidth, policy.designedClientHeight);
    Font().SetName(QStringLiteral("Tahoma"));

    PNT = new TPanel(this, QStringLiteral("PNT"));
    PNT->SetBevelOuter(bvNone);
    PNT->SetColor(clWhite);
    PBT = new TPaintBox(PNT, QStringLiteral("PBT"));
    Panel1 = new TPanel(PNT, QStringLiteral("Panel1"));
    Img = new TImage(Panel1, QStringLiteral("Img"));
    btConf = new TButton(PNT, QStringLiteral("btConf"), QStringLiteral("答えあわせ(&D)"));

    Label1 = new TLabel(this, QStringLiteral("Label1"), policy.title);
    btAdv = new TButton(this, policy.nextButtonName, policy.nextButtonCaption);
    btRep = new TButton(this, policy.againButtonName, policy.againButtonCaption);
    btEnd = new TButton(this, policy.endButtonName, policy.endButtonCaption);
    btEnd->ModalResult = mrClose;
    cbSettings = new TCheckBox(this, QStringLiteral("cbSettings"), QStringLiteral("設定"));
    // Set before the handlers are attached; FormCreate applies the state by calling
    // cbSettingsClick itself.
    cbSettings->SetChecked(true);

    PN = new TPanel(this, QStringLiteral("PN"));
    Label2 = new TLabel(PN, QStringLiteral("Label2"), QStringLiteral("リスト"));
    LB = new TListBox(PN, policy.listBoxName);
    LB->SetMultiSelect(true);
    Label3 = new TLabel(PN, QStringLiteral("Label3"), QStringLiteral("問題の呈示のしかた"));
    cbImage = new TCheckBox(PN, QStringLiteral("cbImage"), QStringLiteral("絵を表示"));
    cbSound = new TCheckBox(PN, QStringLiteral("cbSound"), QStringLiteral("音声を呈示"));
    cbImage->SetChecked(true);
    cbSound->SetChecked(true);
    btRules = new TButton(PN, QStringLiteral("btRules"), QStringLiteral("音記号のルール"));

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    shell.LayOutOnce(*this, [this] { FormResize(this); });
    LB->OnClick = [this](TObject* sender) { LBClick(sender); };
    btAdv->OnClick = [this](TObject* sender) { btAdvClick(sender); };
    // Both buttons share one handler, which tells them apart by its sender.
    btRep->OnClick = [this](TObject* sender) { btAdvClick(sender); };
    PBT->OnPaint = [this](TObject* sender) { PBPaint(sender); };
    btConf->OnClick = [this](TObject* sender) { btConfClick(sender); };
    cbSettings->OnClick = [this](TObject* sender) { cbSettingsClick(sender); };
    btRules->OnClick = [this](TObject* sender) { btRulesClick(sender); };
}

// Seeding comes first because LBClick may already shuffle. If the index cannot be read,
// lessonReady_ turns false and the rest is skipped, since there is no list to take questions from.
void TDumo00::FormCreate(TObject*) {
    shell.SeedAtStart();
    LessonShell::CentreOnScreen(*this);
    if (!shell.ReadIndexInto(*LB)) {
        lessonReady_ = false;
        return;
    }
    LBClick(LB);
    cbSettingsClick(cbSettings);
    if (shell.Policy().maximised) SetWindowState(wsMaximized);
}

void TDumo00::FormResize(TObject*) { LayOut(); }

// The order of the calls matters: Bottom() and Height() read controls placed earlier, so a control
// must be placed before those that hang from it.
void TDumo00::LayOut() {
    PlaceLabel(*Label1, S(300), S(5), S(-40));
    Place(*btAdv, S(0), S(15) + Label1->Height(), S(250), S(120), S(40));
    Place(*btRep, S(0), Bottom(*btAdv), S(250), S(120), S(40));
    Place(*btEnd, S(0), S(1024) - btAdv->Height(), S(250), S(120), S(40));
    const int panelWidth = S(1100);
    // Centres the panel in the space to the right of the button column. If S left its values
    // unchanged, a client width of 1600 would give (1600 - 250 - 1100) / 2 + 250 = 375.
    PNT->SetBounds((ClientWidth() - S(250) - panelWidth) / 2 + S(250), S(75), panelWidth, S(900));
    Panel1->SetBounds((PNT->Width() - S(300)) / 2, S(20), S(300), S(300));
    Place(*cbSettings, S(140), Bottom(*btRep) + S(30), S(120), S(40), S(-40));
    PN->SetBounds(S(300), S(100), S(400), S(800));
    PlaceLabel(*Label2, S(40), S(10), S(-30));
    Place(*LB, S(40), Bottom(*Label2) + S(10), S(280), S(400), S(-25));
    PlaceLabel(*Label3, S(40), Bottom(*LB) + S(20), S(-30));
    Place(*cbImage, S(60), Bottom(*Label3) + S(15), S(280), S(30), S(-30));
    Place(*cbSound, S(60), Bottom(*cbImage) + S(10), S(280), S(30), S(-30));
    btRules->SetBounds(S(40), PN->Height() - S(70), S(280), S(60));
    // Stands to the right of the picture with its lower edge level with the picture's, as S(150)
    // is also the button's height.
    Place(*btConf, Panel1->Left() + Panel1->Width() + S(50), Bottom(*Panel1) - S(150), S(280), S(150), S(40));
    PBT->SetAlign(alClient);
    Img->SetAlign(alClient);
}

// Rebuilds the question list from the current selection and reports the lines left out. A question
// in progress is dropped.
void TDumo00::LBClick(TObject*) {
    steps.Clear();
    LeftOut leftOut;
    const SelectedLines read = shell.ReadSelectedListLines(*LB, nullptr, leftOut);
    // A code starts with one character that is not a symbol, hence size() - 1. Words of more than
    // 11 symbols are left out, because with the extra tile they would need a third row, which
    // would reach into the answer area.
    steps.questions = QuestionsOf<Dumo00Question>(
        read, ParseDumo00Line,
        [](const Dumo00Question& question) { return SoundSymbolCode(question.word).size() - 1 <= kMaxWordSymbols; },
        leftOut);
    leftOut.Report();
    if (shell.Policy().shuffleAfterListClick) steps.Shuffle();
    PBT->SetAlign(alClient);
    Img->SetAlign(alClient);
    // Stands before the first question, so btConfClick ignores tiles still on the panel until a
    // question is picked.
    steps.questionIndex = -1;
}

// Exactly one of the two panels is visible, as they share the same part of the form.
void TDumo00::cbSettingsClick(TObject*) {
    PN->SetVisible(cbSettings->Checked());
    PNT->SetVisible(!cbSettings->Checked());
}

void TDumo00::btAdvClick(TObject* Sender) {
    // Without picture and sound there would be nothing to ask with. Returning before Step keeps
    // the current question from being used up.
    if (!cbImage->Checked() && !cbSound->Checked()) return;
    // The first argument is true for the next button and false for the again button. Asking again
    // also deals afresh, so the extra tile may differ.
    const Dumo00Question* question = steps.Step(Sender == btAdv, shell.Policy().shuffleOnWrap);
    if (question == nullptr) return;
    Present(*question);
}

void TDumo00::Present(const Dumo00Question& question) {
    DeleteTiles();
    frameColour_ = kFrameGreen;
    PBT->Repaint();
    // The word's symbols and one more, which the word may or may not hold.
    const QString digits = SoundSymbolCode(question.word).mid(1) + QChar(u'0' + std::rand() % kSymbolKinds);
    // If the code has 13 after its first character and the random digit is 2, digits is 132 and
    // three tiles appear in that order from left to right.
    DealTiles(digits);
    // Leaves the settings and brings up the task panel. The handler only derives visibility from
    // the box, so running it more than once does no harm.
    cbSettings->SetChecked(false);
    cbSettingsClick(cbSettings);
    if (cbImage->Checked()) ShowWordPicture(shell, *Img, question.word, Font().Name());
    if (cbSound->Checked()) {
        PlaySoundAsync(
            QString::fromStdString(shell.HubPath(QStringLiteral("sound/") + question.word + QStringLiteral(".wav"))));
    }
}

void TDumo00::DeleteTiles() {
    // Cleared before the tiles go, so that no later mouse move compares against a deleted one.
    dragged_ = nullptr;
    while (!tiles.empty()) {
        delete tiles.back();
        tiles.pop_back();
    }
}

// Lays the tiles out in rows of six with a gap of a sixth of their width, each tile carrying its
// digit.
void TDumo00::DealTiles(const QString& digits) {
    const int w = S(120);
    const int h = S(80);
    const int n = static_cast<int>(digits.size());
    // Centred over the first row: a word of more than six symbols keeps its tiles on the panel.
    const int perRow = std::min(n, kTilesPerRow);
    // For eight tiles with w = 120, perRow is 6 and the row takes 120 × 5 / 6 + 720 = 820. On a
    // panel 1100 wide the margin is 140.
    const int rowWidth = w * (perRow - 1) / 6 + w * perRow;
    const int margin = (PNT->Width() - rowWidth) / 2;
    for (int k = 0; k < n; ++k) {
        const int digit = digits[k].digitValue();
        auto* tile = new TImage(PNT, QStringLiteral("tile%1").arg(k));
        // With h = 80 and a panel 900 high, the first row is at 540 - 120 = 420 and the second at
        // 540. The second ends at 620, above the answer area's top at 675.
        tile->SetBounds((k % kTilesPerRow) * w * 7 / 6 + margin,
                        (k / kTilesPerRow - 1) * h * 3 / 2 + PNT->Height() * 3 / 5, w, h);
        tile->Stretch = true;
        // Stored before the picture is loaded, so that DeleteTiles still finds the tile if loading
        // fails.
        tiles.push_back(tile);
        // A missing tile picture stops the presentation at that tile, with the library's error.
        tile->LoadFromFile(QString::fromStdString(shell.LessonFolder() + "bmp/" + std::to_string(digit) + ".bmp"));
        tile->SetTransparent(true);
        // btConfClick reads the digit back from here; tiles with equal digits are interchangeable.
        tile->Tag = digit;
        tile->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            TileMouseDown(sender, button, shift, x, y);
        };
        tile->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
            TileMouseMove(sender, shift, x, y);
        };
        tile->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            TileMouseUp(sender, button, shift, x, y);
        };
        tile->Show();
        tile->BringToFront();
    }
}

// In PNT's coordinates. The paint box fills that panel, so the drawn frame and the check in
// btConfClick agree. For 1100 × 900 it is 55, 675 to 1045, 855.
TRect TDumo00::AnswerArea() const {
    return Rect(PNT->Width() / 20, PNT->Height() * 3 / 4, PNT->Width() * 19 / 20, PNT->Height() * 19 / 20);
}

void TDumo00::PBPaint(TObject*) {
    TCanvas& canvas = PBT->Canvas();
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(PBT->ClientRect());
    canvas.Pen.Width = 5;
    canvas.Pen.Color = frameColour_;
    canvas.Pen.Style = psSolid;
    const TRect area = AnswerArea();
    canvas.RoundRect(area.Left, area.Top, area.Right, area.Bottom, 25, 25);
}

void TDumo00::btConfClick(TObject*) {
    // Also covers the time before the first question, when the index is -1 and must not reach the
    // lookup below.
    if (steps.questionIndex < 0 || steps.questionIndex >= static_cast<int>(steps.questions.size())) return;
    const TRect area = AnswerArea();
    std::vector<PlacedTile> placed;
    for (const TImage* tile : tiles) {
        // A tile counts only when it lies wholly inside; one touching the frame is ignored. In an
        // area from 55 to 1045, a tile 120 wide needs a left edge from 56 to 924.
        const bool inside = tile->Left() > area.Left && tile->Left() + tile->Width() < area.Right &&
                            tile->Top() > area.Top && tile->Top() + tile->Height() < area.Bottom;
        if (inside) placed.push_back({tile->Tag, tile->Left()});
    }
    const QString& word = steps.questions[static_cast<std::size_t>(steps.questionIndex)].word;
    // A wrong arrangement gets no answer at all.
    if (ArrangementCode(placed) != SoundSymbolCode(word)) return;
    // Stays blue until Present sets the frame back to green.
    frameColour_ = kFrameBlue;
    PBT->Repaint();
    Repaint();
    PlaySoundAsync(QString::fromStdString(shell.HubPath(QStringLiteral("sound_maru.wav"))));
}

void TDumo00::btRulesClick(TObject*) {
    const std::string relative = "_Dumohub/dumo00/rules.pdf";
    const std::string path = shell.LessonFolder() + "rules.pdf";
    if (!platform::FileExists(path)) ShowMessage(QStringLiteral("file not exist\n") + QString::fromStdString(path));
    modules::OpenDocument(shell.ProgramFolder(), relative);
}

void TDumo00::TileMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    auto* tile = dynamic_cast<TImage*>(AsControl(Sender));
    if (tile == nullptr) return;
    dragged_ = tile;
    Screen().SetCursor(crHandPoint);
    tile->BringToFront();
    const TPoint mouse = tile->ClientToScreen({X, Y});
    // The grab offset includes the panel's own position in the form, which cancels out in
    // TileMouseMove. With the form's origin at 100, the panel at 375, the tile at 200 and X = 10,
    // the mouse is at 685 and grabX_ is 385. Moving to 705 gives 705 - 385 - 100 = 220, a shift of
    // 20.
    grabX_ = mouse.X - tile->Left() - ClientOrigin().X;
    grabY_ = mouse.Y - tile->Top() - ClientOrigin().Y;
}

void TDumo00::TileMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    // The button state is what ends a drag, because dragged_ keeps its tile after the release.
    if (!(Shift & ssLeft) || dragged_ == nullptr) return;
    auto* tile = dynamic_cast<TImage*>(AsControl(Sender));
    if (tile != dragged_) return;
    const TPoint mouse = tile->ClientToScreen({X, Y});
    // Within the task panel the tile lies on: past its edge the tile would vanish from sight.
    const int left = Clamp(mouse.X - grabX_ - ClientOrigin().X, 0, PNT->Width() - tile->Width() - 1);
    const int top = Clamp(mouse.Y - grabY_ - ClientOrigin().Y, 0, PNT->Height() - tile->Height() - 1);
    tile->SetBounds(left, top, tile->Width(), tile->Height());
}

// Restores only the cursor; the tile stays where the last move put it.
void TDumo00::TileMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Screen().SetCursor(crArrow); }

}  // namespace velmora::lessons

velmora::lessons::TDumo00* Dumo00 = nullptr;

// C linkage keeps the exported name plain, so a loader can find the entry by it.
extern "C" VELMORA_MODULE_EXPORT int EvokeDumo00() {
    return velmora::lessons::RunLessonEntry("dumo00", Dumo00);
}
