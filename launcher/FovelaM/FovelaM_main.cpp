/*
 * Shows a menu of eight tiles and starts a task or opens a document when one is clicked. The tile
 * index links everything: it selects the row in TileDesigns, the panel, the paint box and the
 * click handler, with 0 to 2 for documents and 3 to 7 for tasks. Docking sets the form's height,
 * the resize handler derives the width and all tile bounds from it, and the invalidated boxes
 * repaint through PaintTile. A task click passes the tile's Tag to CallSharedTask, while a
 * document click calls OpenDocument with ProgramFolder.
 */
#include "FovelaM_main.h"

#include <QGuiApplication>
#include <QScreen>

#include "GuideDocuments.h"
#include "ModuleEntries.h"
#include "SharedTasks.h"
#include "modules/shared/OpenDocument.h"
#include "platform/core/Paths.h"

velmora::launcher::TForm1* Form1 = nullptr;

namespace velmora::launcher {
namespace {

constexpr ui::TColor kHiraganaGreen = 0x8ED1A9;  // red 169, green 209, blue 142
constexpr ui::TColor kKanjiOrange = 0x83B1F4;    // red 244, green 177, blue 131

enum class SquarePlace { Top, Middle, Bottom };

struct TileSquare {
    SquarePlace place;
    ui::TColor color;
    const char* text;
};

// The caption needs one or two lines: PaintTile reads the first without checking and draws a
// second only when there are exactly two. The squares may be empty, as they are for the document
// tiles.
struct TileDesign {
    int tag;  // task tiles: the tag btClick dispatches on; document tiles: 0
    std::vector<TileSquare> squares;
    std::vector<const char*> caption;
};

const TileSquare kHiraganaTop{SquarePlace::Top, kHiraganaGreen, "ひらがな"};
const TileSquare kHiraganaMiddle{SquarePlace::Middle, kHiraganaGreen, "ひらがな"};
const TileSquare kKanjiMiddle{SquarePlace::Middle, kKanjiOrange, "漢字"};
const TileSquare kKanjiBottom{SquarePlace::Bottom, kKanjiOrange, "漢字"};

// The table is built on the first call and lives until the program ends, so returning a reference
// is enough. Row order is tile order: moving a row also means changing the clicks table in the
// constructor and the tile numbers tested in PaintTile and FormResize.
const std::array<TileDesign, TForm1::kTileCount>& TileDesigns() {
    static const std::array<TileDesign, TForm1::kTileCount> designs = {{
        {0, {}, {"読み書き学習の", "アセスメント"}},
        {0, {}, {"学習支援の", "ポイント"}},
        {0, {}, {"利用の仕方"}},
        {10, {kHiraganaMiddle}, {"文字の", "組み立て課題"}},
        {5, {kHiraganaTop, kKanjiBottom}, {"画要素課題", "(推測する力)"}},
        {7, {kKanjiMiddle}, {"読み課題"}},
        {9, {kHiraganaTop, kKanjiBottom}, {"なぞり書き課題"}},
        {8, {kKanjiMiddle}, {"書き課題"}},
    }};
    return designs;
}

}  // namespace

TForm1::TForm1() : ui::TForm(QStringLiteral("Form1")), ProgramFolder(platform::ExecutableDir()) {
    SetCaption(QStringLiteral("学習支援ソフト"));
    for (int i = 0; i < kTileCount; ++i) {
        const QString number = QString::number(i + 1);
        auto* panel = new ui::TPanel(this, QStringLiteral("Panel") + number);
        panel->SetBevelWidth(2);
        auto* box = new ui::TPaintBox(panel, QStringLiteral("PaintBox") + number);
        box->SetAlign(ui::alClient);
        // Panel and box carry the same tag and, further down, the same click handler, so a click
        // acts alike whichever of the two receives it.
        panel->Tag = box->Tag = TileDesigns()[i].tag;
        box->OnPaint = [this](ui::TObject* s) { PaintBox1Paint(s); };
        box->OnMouseEnter = [this](ui::TObject* s) { PaintBox1MouseEnter(s); };
        Panels[i] = panel;
        PaintBoxes[i] = box;
    }
    // Entry i belongs to tile i. The three document tiles have a handler each; the five task tiles
    // share btClick, which tells them apart by Tag.
    const std::array<std::function<void(ui::TObject*)>, kTileCount> clicks = {
        [this](ui::TObject* s) { Button1Click(s); },   [this](ui::TObject* s) { Button2Click(s); },
        [this](ui::TObject* s) { CheckBox1Click(s); }, [this](ui::TObject* s) { btClick(s); },
        [this](ui::TObject* s) { btClick(s); },        [this](ui::TObject* s) { btClick(s); },
        [this](ui::TObject* s) { btClick(s); },        [this](ui::TObject* s) { btClick(s); },
    };
    for (int i = 0; i < kTileCount; ++i) Panels[i]->OnClick = PaintBoxes[i]->OnClick = clicks[i];

    btClose = new ui::TButton(this, QStringLiteral("btClose"), QStringLiteral("終了"));
    btClose->OnClick = [this](ui::TObject* s) { btCloseClick(s); };
    Button3 = new ui::TButton(this, QStringLiteral("Button3"), QStringLiteral("Button3"));
    Button3->SetVisible(false);
    Button3->OnClick = [this](ui::TObject* s) { Button3Click(s); };

    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
    // Dock once more as it appears, after the first layout has set its width.
    OnShow = [this](ui::TObject*) { DockToWorkArea(ui::Screen().WorkAreaRect()); };
    // FormResize uses every panel, every paint box and btClose, so it is installed only after all
    // of them exist.
    OnResize = [this](ui::TObject* s) { FormResize(s); };
    // A task bar that moves or changes size changes the work area: dock again, which resizes.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Passing the form as the context object makes Qt drop the connection when the form is
        // destroyed, so the lambda cannot run on a freed form.
        QObject::connect(screen, &QScreen::availableGeometryChanged, this,
                         [this] { DockToWorkArea(ui::Screen().WorkAreaRect()); });
    }
}

void TForm1::FormCreate(ui::TObject*) {
    SetBounds(0, 0, Width(), Height());
    DockToWorkArea(ui::Screen().WorkAreaRect());
}

void TForm1::DockToWorkArea(const ui::TRect& workArea) {
    SetBounds(workArea.Left, workArea.Top, Width(), workArea.Height());
}

// S depends on the client height, so the height must be settled before this runs. With a client
// height of 1024 the form is 600 wide, tiles start at x = 50, the task tiles have their tops at
// 150, 275, 400, 525 and 650, and the close button starts at 810, 40 below the last tile's bottom
// at 770.
void TForm1::FormResize(ui::TObject*) {
    SetWidth(S(600));
    const int formWidth = Width();
    // Task tiles 3 … 7 in one column.
    const int taskWidth = S(500);
    const int taskHeight = S(120);
    const int taskLeft = (formWidth - taskWidth) / 2;
    for (int i = 3; i < kTileCount; ++i) {
        Panels[i]->SetBounds(taskLeft, S(150) + (i - 3) * (S(5) + taskHeight), taskWidth, taskHeight);
    }
    // Document tiles 0 … 2 in one row above them.
    for (int i = 0; i < 3; ++i) {
        // Three tiles of 160 and two gaps of 10 add up to 500, the task width, so the row lines up
        // with the column below on both sides, apart from rounding in S.
        Panels[i]->SetBounds(taskLeft + i * (S(10) + S(160)), S(40), S(160), S(100));
    }
    const ui::TRect lastTask = Panels[7]->BoundsRect();
    btClose->SetBounds((formWidth - S(300)) / 2, lastTask.Bottom + S(40), S(300), S(100));
    btClose->Font().SetHeight(S(-28));
    // The paint boxes follow their panels (aligned to fill them); draw everything afresh.
    for (ui::TPaintBox* box : PaintBoxes) box->Invalidate();
    Invalidate();
}

// Only paint boxes are matched. A panel or a null sender gives -1, on which both callers return
// without doing anything.
int TForm1::TileOf(ui::TObject* sender) const {
    for (int i = 0; i < kTileCount; ++i) {
        if (sender == PaintBoxes[i]) return i;
    }
    return -1;
}

void TForm1::PaintBox1Paint(ui::TObject* Sender) {
    const int tile = TileOf(Sender);
    if (tile < 0) return;
    ui::TPaintBox* box = PaintBoxes[tile];
    PaintTile(tile, box->Canvas(), box->Width(), box->Height());
}

void TForm1::PaintTile(int tile, ui::TCanvas& canvas, int w, int h) {
    canvas.Brush.Style = ui::bsSolid;
    canvas.Brush.Color = ui::clBtnFace;
    canvas.FillRect(ui::Rect(0, 0, w, h));
    canvas.Font.SetName(QStringLiteral("メイリオ"));
    canvas.Font.SetStyle(0);

    const TileDesign& design = TileDesigns()[tile];
    // For a box of 500 by 120, bw = 166 - 16 = 150, bh = 48 and mx = (166 - 150) / 2 = 8, which
    // centres the square in the left third. The tops are then 6 for Top, 36 for Middle and 66 for
    // Bottom, leaving 12 pixels between a Top and a Bottom square.
    const int bw = w / 3 - w / 30;
    const int bh = h * 4 / 10;
    const int mx = (w / 3 - bw) / 2;
    for (const TileSquare& square : design.squares) {
        int top = 0;
        switch (square.place) {
            case SquarePlace::Top:
                top = h / 2 - h / 20 - bh;
                break;
            case SquarePlace::Middle:
                top = h / 2 - bh / 2;
                break;
            case SquarePlace::Bottom:
                top = h / 2 + h / 20;
                break;
        }
        canvas.Brush.Style = ui::bsSolid;
        canvas.Brush.Color = square.color;
        canvas.FillRect(ui::Rect(mx, top, mx + bw, top + bh));
        // The clear brush keeps the text from filling a background of its own over the square. The
        // next square has to set the brush back to solid before it fills.
        canvas.Brush.Style = ui::bsClear;
        canvas.Font.SetHeight(S(-32));
        canvas.Font.SetColor(ui::clWhite);
        const QString text = QString::fromUtf8(square.text);
        canvas.TextOut(mx + bw / 2 - canvas.TextWidth(text) / 2, top + bh / 2 - canvas.TextHeight(text) / 2, text);
    }

    canvas.Brush.Style = ui::bsClear;
    canvas.Font.SetColor(ui::clBlack);
    const bool documentTile = tile < 3;
    const bool twoLines = design.caption.size() == 2;
    // Tiles 3, 4 and 6 keep this height; the tests below replace it for the others.
    int height = S(-36);
    if (tile == 0) height = S(-18);
    if (tile == 1 || tile == 2) height = S(-20);
    if (tile == 5 || tile == 7) height = S(-38);
    // The height must be set before the captions are measured, because TextWidth and TextHeight
    // depend on the current font.
    canvas.Font.SetHeight(height);
    // Document tiles centre their caption over the whole width, task tiles on two thirds of it.
    const auto left = [&](const QString& text) {
        return documentTile ? (w - canvas.TextWidth(text)) / 2 : 2 * w / 3 - canvas.TextWidth(text) / 2;
    };
    const QString first = QString::fromUtf8(design.caption[0]);
    if (!twoLines) {
        canvas.TextOut(left(first), h / 2 - canvas.TextHeight(first) / 2, first);
        return;
    }
    const QString second = QString::fromUtf8(design.caption[1]);
    // The gap is applied both above and below the middle, so the lines of a document tile stand 2
    // × S(5) apart while those of a task tile meet at the middle.
    const int gap = documentTile ? S(5) : 0;
    canvas.TextOut(left(first), h / 2 - canvas.TextHeight(first) - gap, first);
    canvas.TextOut(left(second), h / 2 + gap, second);
}

// All tiles start with a bevel of 2. The first entry thins the others to 1, and since nothing
// reacts to the pointer leaving, the tile entered last keeps its thicker bevel.
void TForm1::PaintBox1MouseEnter(ui::TObject* Sender) {
    const int entered = TileOf(Sender);
    if (entered < 0) return;
    for (int i = 0; i < kTileCount; ++i) Panels[i]->SetBevelWidth(i == entered ? 2 : 1);
}

// A null sender becomes tag 0, for which CallSharedTask calls nothing; its result is ignored.
void TForm1::btClick(ui::TObject* Sender) { CallSharedTask(Sender != nullptr ? Sender->Tag : 0); }

void TForm1::btCloseClick(ui::TObject*) { Close(); }

void TForm1::Button1Click(ui::TObject*) { modules::OpenDocument(ProgramFolder, kAssessmentDocument); }

void TForm1::Button2Click(ui::TObject*) { modules::OpenDocument(ProgramFolder, kSupportPointsDocument); }

void TForm1::CheckBox1Click(ui::TObject*) { modules::OpenDocument(ProgramFolder, kUsageDocument); }

void TForm1::Button3Click(ui::TObject*) { EvokeSorvat(); }

}  // namespace velmora::launcher
