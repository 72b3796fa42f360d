/*
 * Runs the tracing task's window: it presents a model, captures the strokes written over it, has
 * them recognised and saves the result. btStartClick chooses an item and queues the model's frames
 * in presentation_, whose last step opens input; btComplClick closes input, shows the verdict and
 * records the item. The writing area is stacked from background, model, mark and ink layers, with
 * modelShown_ and markShown_ choosing the middle two. inkStrokes and inkTimes run in parallel and
 * have to change together. New settings drop the item under way and rebuild the list.
 */
#include "Bolvent_main.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>

#include "Bolvent_setting.h"
#include "Bolvent_sub.h"
#include "CharacterText.h"
#include "PresentationCaptions.h"
#include "ResultRecord.h"
#include "ScaleToHeight.h"
#include "StrokeTrace.h"
#include "TracingVerdict.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/StringList.h"

velmora::tracing::TBolvent* Bolvent = nullptr;

namespace velmora::tracing {
using modules::CategoryProfile;
using modules::DefaultRecognizerPath;
using modules::DrawStroke;
using modules::FirstCharacter;
using modules::ScaleToHeight;
using modules::StrokePoints;
using modules::StrokeTraceLoad;
using modules::TraceKind;
using modules::WritingArea;

using namespace ui;

namespace {

const QString kCaption = QStringLiteral("ひらがな・漢字のなぞり書き課題");
constexpr TColor kModelColor = 0xC0C0C0;
constexpr TColor kFirstStrokeColor = 0x96C8FF;
constexpr TColor kSecondStrokeColor = 0xFFBBBB;
constexpr TColor kCrossColor = 0x808080;
constexpr int kFadeFrames = 5;
constexpr std::uint32_t kFramePeriodMs = 50;
constexpr std::uint32_t kModelDelayMs = 500;
// The sounds of the program folder: a match (and "正解"), a mismatch (and "不正解").
const QString kMatchSound = QStringLiteral("snd1.wav");
const QString kMismatchSound = QStringLiteral("snd2.wav");

// The layout is designed for a client area 1024 units high. Across it the writing panel stands
// in the middle (360 units each side), and right of it come the recognised character, 40 pixels
// from the panel and at most its font height of 80 units wide, a gap of 10 units and the button
// column with its margin (305 units): 755 units and 40 pixels from the middle.
constexpr int kDesignHeight = 1024;
constexpr int kHalfDesignWidth = 360 + 80 + 10 + 305;
constexpr int kAnswerGap = 40;

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TColor AreaColorOf(const SETTING& setting) { return RGBColor(setting.R, setting.G, setting.B); }

// White becomes the see-through colour of a layer, which is why clearing a layer means filling it
// with white.
void MakeTransparentLayer(TBitmap& bitmap) {
    bitmap.Transparent = true;
    bitmap.TransparentMode = tmFixed;
    bitmap.SetTransparentColor(clWhite);
}

// The square (0, 0)-(size, size) in white, edges included.
void FillWhite(TCanvas& canvas, int size) {
    // The canvas keeps the white pen and brush afterwards, so whoever draws next has to set a pen
    // again.
    canvas.Pen = TPen{clWhite, 1, psSolid};
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Rectangle(0, 0, size + 1, size + 1);
}

}  // namespace

TBolvent::TBolvent()
    : TForm(QStringLiteral("Bolvent")),
      recognizerPath(DefaultRecognizerPath()),
      programFolder(platform::ExecutableDir()) {
    SetCaption(kCaption);
    SetColor(clWhite);
    PN1 = new TPanel(this, QStringLiteral("PN1"));
    PN1->SetColor(clWhite);
    PN1->SetBevelWidth(3);
    PB1 = new TPaintBox(PN1, QStringLiteral("PB1"));
    GB = new TGroupBox(this, QStringLiteral("GB"));
    btStart = new TButton(GB, QStringLiteral("btStart"), QStringLiteral("スタート"));
    btCompl = new TButton(GB, QStringLiteral("btCompl"), QStringLiteral("こたえあわせ"));
    btRepre = new TButton(GB, QStringLiteral("btRepre"), QStringLiteral("もういちど"));
    btDel = new TButton(GB, QStringLiteral("btDel"), QStringLiteral("1画消す"));
    Label1 = new TLabel(GB, QStringLiteral("Label1"), QStringLiteral("★先生がボタンを"));
    Label2 = new TLabel(GB, QStringLiteral("Label2"), QStringLiteral("おしてください"));
    btCor = new TButton(GB, QStringLiteral("btCor"), QStringLiteral("正解"));
    // Both verdict buttons share btCorClick, which tells them apart by this Tag.
    btCor->Tag = 1;
    btInc = new TButton(GB, QStringLiteral("btInc"), QStringLiteral("不正解"));
    btInc->Tag = 2;
    btPar = new TButton(this, QStringLiteral("btPar"), QStringLiteral("設定"));
    lbL = new TLabel(this, QStringLiteral("lbL"));
    lbL->Hide();
    btEnd = new TButton(this, QStringLiteral("btEnd"), QStringLiteral("終了(&X)"));
    // btParClick clicks this hidden button when the settings form answers mrClose.
    btEnd->ModalResult = 1;
    btEnd->Hide();
    cbAsv = new TCheckBox(this, QStringLiteral("cbAsv"), QStringLiteral("自動保存"));
    // The box is hidden, but its state still counts: btComplClick saves a record after a check
    // while it is checked.
    cbAsv->SetChecked(true);
    cbAsv->Hide();
    btRec = new TButton(this, QStringLiteral("btRec"), QStringLiteral("結果の記録"));
    btRec->Hide();
    btSub = new TButton(this, QStringLiteral("btSub"), QStringLiteral("対象の指定"));
    btSub->Hide();

    // Until an item is presented only "スタート" and "設定" can be used.
    for (TButton* b : {btCompl, btRepre, btDel, btCor, btInc}) b->SetEnabled(false);
    btStart->BringToFront();

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    btStart->OnClick = [this](TObject* s) { btStartClick(s); };
    // Retry shares the start handler, which looks at Sender to decide whether to move on to
    // another item.
    btRepre->OnClick = [this](TObject* s) { btStartClick(s); };
    btCompl->OnClick = [this](TObject* s) { btComplClick(s); };
    btDel->OnClick = [this](TObject* s) { btDelClick(s); };
    btCor->OnClick = [this](TObject* s) { btCorClick(s); };
    btInc->OnClick = [this](TObject* s) { btCorClick(s); };
    btPar->OnClick = [this](TObject* s) { btParClick(s); };
    btRec->OnClick = [this](TObject* s) { btRecClick(s); };
    btSub->OnClick = [this](TObject* s) { btSubClick(s); };
}

// Converts design units to pixels through layoutHeight_, so FormResize has to set that height
// before it lays anything out.
int TBolvent::S(int v) const { return ScaleToHeight(v, layoutHeight_); }

void TBolvent::FormCreate(TObject*) {
    platform::SeedRandom();
    // No ink is taken until AcceptItemInput binds the handlers for a presented item.
    BindInk(false);
    MakeTransparentLayer(markBitmap);
    MakeTransparentLayer(modelBitmap);
    MakeTransparentLayer(inkBitmap);
    recognizer.Open(CategoryProfile::TracingTask, recognizerPath);
    // Without a settings form, setting keeps the values it already has. The area colour and the
    // task list below are derived from it, so it has to be fetched first.
    if (BolventPar != nullptr) setting = BolventPar->CurrentSetting();
    areaColor = AreaColorOf(setting);
    // -1 means that no item has been presented; the first start raises it to 0.
    taskIndex = -1;
    RebuildTaskList();
    // With an empty list the start button stays off until btParClick brings a list with items.
    btStart->SetEnabled(!tasks.empty());
    modelStrokes.clear();
    SetWindowState(wsMaximized);
}

void TBolvent::FormResize(TObject*) {
    // The handler removes itself, so the layout is made once. Strokes, layers and the loaded model
    // are in pixels of this layout and would not fit another size.
    OnResize = nullptr;
    // Sizes are in units of the client height / 1024; where that would carry the panel or the
    // recognised character into the button column (a window narrower than about 3:2), the unit is
    // taken from the width instead, one pixel kept for the panel's centring.
    const long long widthRoom = std::max(0, ClientWidth() / 2 - kAnswerGap - 1);
    // A 1920 by 1080 client has 919 pixels of room, which would allow 1246, so the height of 1080
    // decides. At 1280 by 1024 the room is 599 pixels and the unit height drops to 812.
    layoutHeight_ = std::min(ClientHeight(), static_cast<int>(widthRoom * kDesignHeight / kHalfDesignWidth));
    PN1->SetBounds((ClientWidth() - S(720)) / 2, (ClientHeight() - S(720)) / 2, S(720), S(720));
    PB1->SetAlign(alClient);
    PB1->OnPaint = [this](TObject* s) { PBPaint(s); };
    PB1->Canvas().Pen = TPen{clBlack, S(20), psSolid};

    const int w = PB1->Width();
    const int h = PB1->Height();
    for (TBitmap* bitmap : {&backgroundBitmap, &markBitmap, &modelBitmap, &inkBitmap}) bitmap->SetSize(w, h);
    // ClearLayer reads this width back and keeps it, so strokes on the ink layer are as thick as
    // those drawn live on the screen.
    inkBitmap.Canvas().Pen.Width = S(20);
    DrawBackground();
    PBPaint(PB1);

    GB->SetBounds(ClientWidth() - S(300) - S(5), S(5), S(300), S(850));
    const int gbWidth = GB->Width();
    // These two buttons lie on the same spot. BringToFront decides which one can be clicked: the
    // check while an item takes input, the start button after the check.
    for (TButton* b : {btStart, btCompl}) {
        b->SetBounds((gbWidth - S(250)) / 2, S(10), S(250), S(120));
        b->Font().SetHeight(S(-40));
    }
    btRepre->SetBounds((gbWidth - S(250)) / 2, S(120) + S(10) + S(10), S(250), S(120));
    btRepre->Font().SetHeight(S(-40));
    btDel->SetBounds((gbWidth - S(200)) / 2, btRepre->Top() + S(120) + S(50), S(200), S(100));
    btDel->Font().SetHeight(S(-40));
    Label1->Font().SetHeight(S(-20));
    Label1->SetBounds((gbWidth - Label1->Width()) / 2, btDel->Top() + S(120) + S(100), Label1->Width(),
                      Label1->Height());
    Label2->Font().SetHeight(S(-20));
    Label2->SetBounds((gbWidth - Label2->Width()) / 2, Label1->Top() + Label1->Height() + S(3), Label2->Width(),
                      Label2->Height());
    btCor->SetBounds((gbWidth - S(200)) / 2, Label2->Top() + Label2->Height() + S(20), S(200), S(100));
    btCor->Font().SetHeight(S(-40));
    btInc->SetBounds((gbWidth - S(200)) / 2, btCor->Top() + S(100) + S(5), S(200), S(100));
    btInc->Font().SetHeight(S(-40));
    btPar->SetBounds(S(5), S(5), S(250), S(120));
    btPar->Font().SetHeight(S(-40));
    // The recognised character stands beside the writing panel, level with its middle.
    lbL->Font().SetHeight(S(80));
    // A sample character gives the label its size for the placing; the caption is emptied again
    // afterwards.
    lbL->SetCaption(QStringLiteral("あ"));
    lbL->SetBounds(PN1->Left() + PN1->Width() + kAnswerGap, PN1->Top() + (PN1->Height() - lbL->Height()) / 2,
                   lbL->Width(), lbL->Height());
    lbL->SetCaption(QString());

    const int m = markBitmap.Width();
    TCanvas& mark = markBitmap.Canvas();
    // The ellipse is filled with the transparent white, so only the red ring covers what lies
    // below. In a bitmap 540 wide it runs from 90 to 450.
    mark.Pen = TPen{clRed, S(20), psSolid};
    mark.Brush = TBrush{clWhite, bsSolid};
    mark.Ellipse(m / 2 - m / 3, m / 2 - m / 3, m / 2 + m / 3, m / 2 + m / 3);
}

void TBolvent::FormDestroy(TObject*) {
    // Queued steps hold a pointer to this form, so they are cancelled before anything else is
    // taken down.
    presentation_.Cancel();
    recognizer.Close();
    if (BolventPar != nullptr) BolventPar->SaveParList();
}

void TBolvent::DrawBackground() {
    // The width serves for both directions because the panel is laid out square.
    const int w = backgroundBitmap.Width();
    TCanvas& canvas = backgroundBitmap.Canvas();
    FillWhite(canvas, w);
    if (setting.leftArea) {
        canvas.Pen = TPen{areaColor, 1, psSolid};
        canvas.Brush = TBrush{areaColor, bsSolid};
        canvas.Rectangle(0, 0, w / 2, w);
    }
    // The cross comes after the coloured half, which would otherwise cover its left part.
    if (setting.cross) {
        canvas.Pen = TPen{kCrossColor, 1, psSolid};
        canvas.MoveTo(0, w / 2);
        canvas.LineTo(w, w / 2);
        canvas.MoveTo(w / 2, 0);
        canvas.LineTo(w / 2, w);
    }
}

void TBolvent::ClearLayer(Layer layer) {
    TBitmap& bitmap = layer == Layer::Model ? modelBitmap : inkBitmap;
    // FillWhite replaces the pen, so its width is saved first and put back with black; otherwise
    // the next strokes would be white and one pixel thick.
    const int penWidth = bitmap.Canvas().Pen.Width;
    FillWhite(bitmap.Canvas(), PB1->Width());
    bitmap.Canvas().Pen = TPen{clBlack, penWidth, psSolid};
}

// Layers are drawn from the bottom up, so ink stays visible over the model and the mark.
// Transparent white in the upper layers lets the lower ones through.
void TBolvent::ComposeWritingArea() {
    TCanvas& canvas = PB1->Canvas();
    canvas.Draw(0, 0, backgroundBitmap);
    if (modelShown_) canvas.Draw(0, 0, modelBitmap);
    if (markShown_) canvas.Draw(0, 0, markBitmap);
    canvas.Draw(0, 0, inkBitmap);
    // The stroke being written is not on the ink layer yet; the pen stays where it left off.
    canvas.Pen = TPen{clBlack, S(20), psSolid};
    pen.RedrawCurrent(canvas);
}

void TBolvent::PBPaint(TObject*) { ComposeWritingArea(); }

// With the handlers removed, mouse events no longer reach the pen, not even the release of a
// stroke in progress. The callers that switch ink off during an item therefore also cancel the
// pen.
void TBolvent::BindInk(bool on) {
    if (!on) {
        PB1->OnMouseDown = nullptr;
        PB1->OnMouseMove = nullptr;
        PB1->OnMouseUp = nullptr;
        return;
    }
    PB1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        InkMouseDown(s, b, sh, x, y);
    };
    PB1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { InkMouseMove(s, sh, x, y); };
    PB1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { InkMouseUp(s, b, sh, x, y); };
    PB1->Canvas().Pen = TPen{clBlack, S(20), psSolid};
}

void TBolvent::SetTaskControlsEnabled(bool on) {
    for (TButton* b : {btStart, btCompl, btDel, btPar, btCor, btInc}) b->SetEnabled(on);
    // Repeating needs an item, so this button also depends on taskIndex.
    btRepre->SetEnabled(on && taskIndex >= 0);
    BindInk(on);
    Repaint();
}

// Strokes and times are emptied together, since the record pairs them by index.
void TBolvent::ResetItemInput() {
    pen.Cancel();
    inkStrokes.clear();
    inkTimes.clear();
}

// Empty when no item is presented or the index lies outside the list.
QString TBolvent::ItemCharacter() const {
    if (taskIndex < 0 || taskIndex >= static_cast<std::int32_t>(tasks.size())) return {};
    return FromUtf8(tasks[static_cast<std::size_t>(taskIndex)].character);
}

void TBolvent::RebuildTaskList() {
    // A problem is shown but does not stop the task: the items that were found stay usable.
    const std::string problem = BuildTaskList(setting.chars, tasks, ".", programFolder);
    if (!problem.empty()) ShowMessage(FromUtf8(problem));
}

void TBolvent::btStartClick(TObject* Sender) {
    if (tasks.empty()) return;
    // Start moves to the next item and retry keeps the current one; a retry before the first item
    // counts as a start.
    if (Sender == static_cast<TObject*>(btStart) || taskIndex < 0) {
        taskIndex += 1;
        // The first round follows the order of the list, and each later one is shuffled. With
        // three items the fourth start reaches index 3, shuffles and begins again at 0.
        if (taskIndex >= static_cast<std::int32_t>(tasks.size())) {
            taskIndex = 0;
            platform::RandomShuffle(tasks.begin(), tasks.end());
        }
    }
    SetCaption(kCaption + QStringLiteral(" (%1/%2)").arg(taskIndex + 1).arg(tasks.size()));

    // Controls go off before the old item is cleared, so no click can act on an item that is half
    // replaced.
    SetTaskControlsEnabled(false);
    lbL->Hide();
    ResetItemInput();
    modelStrokes.clear();
    modelShown_ = false;
    markShown_ = false;
    ClearLayer(Layer::Model);
    ClearLayer(Layer::Ink);
    PBPaint(PB1);

    const StrokeTraceLoad load = LoadStrokeTrace(tasks[static_cast<std::size_t>(taskIndex)].character, PB1->Width(),
                                                 modelStrokes, TraceKind::Kanji, programFolder);
    // The message does not end the item: the presentation continues with whatever strokes were
    // loaded.
    if (!load.message.empty()) ShowMessage(FromUtf8(load.message));

    // There is one colour for each model stroke, because DrawModelLayer uses the same index for
    // both. The size tests cover characters with one stroke or none.
    modelColors.assign(modelStrokes.size(), kModelColor);
    if (!modelColors.empty()) modelColors[0] = kFirstStrokeColor;
    if (modelColors.size() >= 2) modelColors[1] = kSecondStrokeColor;

    // The model is presented from timers while the screen takes no input; the item takes input
    // once the last step has run.
    DrawModel(true, true);
    if (setting.condition == kConditionLookAndWrite) {
        // Every duration, "1秒" included, shows the model for its time and then hides it.
        const int k = std::max(0, setting.duration);
        // The wait is one second more than the item number: 0 waits 1000 ms and 4 waits 5000 ms.
        // It counts from the last frame of the fade in, since the steps run one after another.
        DrawModel(false, true, 1000 + 1000 * static_cast<std::uint32_t>(k));
    }
    // Queued last, so input opens after the fade in when tracing and after the fade out when the
    // model has to be remembered.
    presentation_.Add(0, [this] { AcceptItemInput(); });
    presentation_.Start();
}

void TBolvent::AcceptItemInput() {
    // The check button takes the place of the start button until btComplClick swaps them back.
    btCompl->BringToFront();
    btStart->SetCaption(QStringLiteral("つぎのもんだい"));
    btStart->Font().SetHeight(S(-32));

    FlushMouseInput();
    // The clock is read before the ink handlers are bound below, so no stroke can begin earlier
    // than the zero of its times.
    itemStartTime = TimeGetTime();
    SetTaskControlsEnabled(true);
}

void TBolvent::DrawModel(bool show, bool animate, std::uint32_t waitMs) {
    // Shown after a short pause; the fade's frames follow each other at a steady pace.
    const std::uint32_t firstDelay = waitMs + (show ? kModelDelayMs : 0);
    // An animated show runs its frames 500, 550, 600, 650 and 700 ms after it begins. Without
    // animation the single frame has i equal to n and is already the finished state.
    const int n = animate ? kFadeFrames : 1;
    for (int i = 1; i <= n; ++i) {
        presentation_.Add(i == 1 ? firstDelay : kFramePeriodMs, [this, show, i, n] {
            // The model is drawn once, in the first frame; the later frames only compute their
            // shade from that picture.
            if (i == 1) DrawModelLayer();
            ShowModelFrame(show, i, n);
        });
    }
}

// Draws the model at full strength into drawnModel_. ShowModelFrame derives the visible layer from
// it, so fading does not wear down the source picture.
void TBolvent::DrawModelLayer() {
    const int w = modelBitmap.Width();
    const int h = modelBitmap.Height();
    drawnModel_.SetSize(w, h);
    MakeTransparentLayer(drawnModel_);
    TCanvas& canvas = drawnModel_.Canvas();
    FillWhite(canvas, std::max(w, h));
    const bool dotted = setting.lineStyle == kLineDotted;
    canvas.Pen = TPen{clBlack, setting.lineStyle == kLineThin ? S(10) : S(20), psSolid};
    for (std::size_t i = 0; i < modelStrokes.size(); ++i) {
        const StrokePoints& stroke = modelStrokes[i];
        // Skipping empty strokes protects the access to the first point here, and to the front and
        // back points further down.
        if (stroke.empty()) continue;
        canvas.Pen.Color = modelColors[i];
        canvas.MoveTo(stroke[0].x, stroke[0].y);
        for (std::size_t j = 1; j < stroke.size(); ++j) {
            // Four of every twelve segments are drawn: those ending at points 1 to 3, then 12 to
            // 15, then 24 to 27. For the others the pen only moves along.
            if (dotted && j % 12 >= 4) {
                canvas.MoveTo(stroke[j].x, stroke[j].y);
            } else {
                canvas.LineTo(stroke[j].x, stroke[j].y);
            }
        }
    }
    if (setting.startEnd) {
        // The marks are drawn after all the strokes, so no line crosses over them.
        const int r = S(15);
        canvas.Pen.Width = 1;
        for (const StrokePoints& stroke : modelStrokes) {
            if (stroke.empty()) continue;
            // Red marks the start and black the end. The end is drawn second, so it covers the
            // start in a stroke of a single point.
            for (const auto& [point, color] : {std::pair{stroke.front(), clRed}, std::pair{stroke.back(), clBlack}}) {
                canvas.Pen.Color = color;
                canvas.Brush = TBrush{color, bsSolid};
                canvas.Ellipse(point.x - r, point.y - r, point.x + r, point.y + r);
            }
        }
    }
}

void TBolvent::ShowModelFrame(bool show, int i, int n) {
    const int w = modelBitmap.Width();
    const int h = modelBitmap.Height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* source = drawnModel_.ScanLine(y);
        std::uint8_t* target = modelBitmap.ScanLine(y);
        // The three colour bytes of a pixel get the same formula, so their order does not matter.
        for (int x = 0; x < 3 * w; ++x) {
            const int v = source[x];
            // A byte of 55 shown in five frames goes 215, 175, 135, 95, 55, and hidden 95, 135,
            // 175, 215, 255. White stays 255 in both directions, so the surroundings of the
            // strokes remain transparent throughout.
            target[x] = static_cast<std::uint8_t>(show ? (v - 255) * i / n + 255 : (255 - v) * i / n + v);
        }
    }
    // The model layer is part of the writing area while it fades, in or out; the last frame of a
    // fade out leaves the background alone. Each frame is composed and shown in one repaint, so
    // no state between two layers ever reaches the screen.
    modelShown_ = show || i < n;
    PB1->Repaint();
}

void TBolvent::InkMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    pen.Press(PB1->Canvas(), Button, X, Y);
}

void TBolvent::InkMouseMove(TObject*, TShiftState Shift, int X, int Y) { pen.Move(PB1->Canvas(), Shift, X, Y); }

void TBolvent::InkMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    std::optional<modules::CapturedStroke> stroke = pen.Release(Button);
    // When the pen hands back no stroke, neither list changes.
    if (!stroke) return;
    // The record keeps each point's time since the item began to take input.
    for (std::uint32_t& t : stroke->times) t -= itemStartTime;
    // Both lists grow in the same step, which keeps entry i of one belonging to entry i of the
    // other.
    inkTimes.push_back(std::move(stroke->times));
    inkStrokes.push_back(std::move(stroke->points));
    TCanvas& ink = inkBitmap.Canvas();
    ink.Pen.Color = clBlack;
    // From here on the stroke lives on the ink layer, so ComposeWritingArea shows it again at
    // every repaint.
    DrawStroke(ink, inkStrokes.back());
}

void TBolvent::DrawStrokesOnInk() {
    TCanvas& ink = inkBitmap.Canvas();
    ink.Pen = TPen{clBlack, S(20), psSolid};
    for (const StrokePoints& stroke : inkStrokes) DrawStroke(ink, stroke);
}

void TBolvent::btDelClick(TObject*) {
    if (inkStrokes.empty()) return;
    // Strokes overlap on a single bitmap, so one cannot be lifted off alone: the last stroke and
    // its times are dropped, and the remaining strokes are drawn again on a cleared layer.
    inkStrokes.pop_back();
    inkTimes.pop_back();
    ClearLayer(Layer::Ink);
    DrawStrokesOnInk();
    ComposeWritingArea();
}

void TBolvent::ShowRecognized(const std::string& text) {
    lbL->SetCaption(FromUtf8(std::string(FirstCharacter(text))));
    // An empty text does not match, so it leads to the mismatch sound with an empty label.
    if (AnswerMatches(text, ToUtf8(ItemCharacter()))) {
        // The flag keeps the mark through later repaints, while the direct drawing puts it on the
        // screen at once.
        markShown_ = true;
        PB1->Canvas().Draw(0, 0, markBitmap);
        PlaySoundAsync(kMatchSound);
        return;
    }
    lbL->Show();
    lbL->BringToFront();
    PlaySoundAsync(kMismatchSound);
}

void TBolvent::btComplClick(TObject*) {
    // Ink is closed and the unfinished stroke dropped first, so the recogniser and the record get
    // the same finished strokes. Deleting is switched off for the same reason.
    BindInk(false);
    pen.Cancel();
    btCompl->SetEnabled(false);
    btDel->SetEnabled(false);

    // Without an engine, or when it hands back no result, the item gets no feedback.
    if (RecognizerReady()) {
        const std::optional<std::string> text =
            recognizer.Recognize(inkStrokes, WritingArea{PB1->Width(), PB1->Height()});
        // A present but empty text still counts as a result and is shown as a mismatch; only a
        // missing one is passed over.
        if (text) ShowRecognized(*text);
    }

    // A record that cannot be saved is reported, and the task still goes on to the next item.
    if (cbAsv->Checked()) {
        try {
            btRecClick(btRec);
        } catch (const std::exception& error) {
            Application().ShowException(error);
        }
    }
    btStart->BringToFront();
}

void TBolvent::btCorClick(TObject* Sender) {
    // The teacher's verdict plays a sound and nothing more: the mark, the label and the saved
    // record stay as they are.
    PlaySoundAsync(Sender != nullptr && Sender->Tag == 1 ? kMatchSound : kMismatchSound);
}

void TBolvent::btParClick(TObject*) {
    const TModalResult result = BolventPar->ShowSettings();
    if (result == mrClose) {
        btEnd->Click();
        return;
    }
    // "キャンセル" has put the form back as it was: the task goes on as it was.
    if (result == mrCancel) return;
    // No presentation step is waiting here, because this button is disabled from the start of an
    // item until its input opens.
    setting = BolventPar->CurrentSetting();

    BolventPar->SaveParList();
    // Whatever item was under way is dropped with its strokes; nothing of it stays usable.
    BindInk(false);
    ResetItemInput();
    modelStrokes.clear();
    modelShown_ = false;
    markShown_ = false;
    lbL->Hide();
    // The colour has to follow the new setting before DrawBackground uses it below.
    areaColor = AreaColorOf(setting);
    ClearLayer(Layer::Model);
    ClearLayer(Layer::Ink);
    DrawBackground();
    PBPaint(PB1);
    RebuildTaskList();
    // The next start takes the first item of the new list, in list order.
    taskIndex = -1;
    SetCaption(kCaption);
    for (TButton* b : {btCompl, btRepre, btDel, btCor, btInc}) b->SetEnabled(false);
    btPar->SetEnabled(true);
    btStart->SetCaption(QStringLiteral("スタート"));
    btStart->Font().SetHeight(S(-40));
    btStart->BringToFront();
    btStart->SetEnabled(!tasks.empty());
}

// Saves the picture and the text of the current item under one base name. Failures leave as
// exceptions, which btComplClick catches and shows during automatic saving.
void TBolvent::btRecClick(TObject*) {
    const std::string parent(kRecordParentFolder);
    const std::string folder(kRecordFolder);
    if (!platform::ForceDirectories(parent) || !platform::ForceDirectories(folder)) {
        std::error_code ignored;
        // The absolute path tells the teacher where the folder was expected; if it cannot be found
        // out, the relative one is shown.
        const std::string shown = std::filesystem::absolute(folder, ignored).lexically_normal().string();
        throw EFOpenError(QStringLiteral("記録のフォルダ %1 を作れないので、この答えは保存されませんでした。")
                              .arg(FromUtf8(shown.empty() ? folder : shown)));
    }
    const ChildEntry child = BolventSub->Entry();
    const std::string component = RecordNameComponent(child.name);
    const std::string base =
        UniqueRecordBase(folder, component, RecordTimeStamp(std::time(nullptr)), [](const std::string& path) {
            // A base counts as taken when either file exists, so a leftover from a half-saved
            // record is not overwritten.
            return platform::FileExists(path + ".jpg") || platform::FileExists(path + ".txt");
        });
    // The picture holds the ink layer's own pixels, white included, not its transparent view.
    TJPEGImage picture;
    inkBitmap.Transparent = false;
    picture.Assign(inkBitmap);
    // Switched back at once, because an opaque ink layer would hide the background, the model and
    // the mark at the next repaint.
    inkBitmap.Transparent = true;
    picture.SaveToFile(FromUtf8(base + ".jpg"));
    // The text follows the picture, so if saving the picture throws, no text is written and the
    // information memo is not cleared.
    WriteStrokeRecord(base + ".txt");
}

void TBolvent::WriteStrokeRecord(const std::string& fileName) {
    const ChildEntry child = BolventSub->Entry();
    // The values are matched to StrokeRecord's members by position, so their order has to follow
    // its declaration. The two pointers refer to the form's own lists, which stay unchanged while
    // the lines are built.
    const StrokeRecord record{
        child.name,
        child.information,
        std::string(ConditionCaption(setting.condition)),
        std::string(LineStyleCaption(setting.lineStyle)),
        setting.startEnd ? std::string(kStartEndCaption) : std::string(),
        ToUtf8(ItemCharacter()),
        &inkStrokes,
        &inkTimes,
    };
    platform::StringList lines;
    for (std::string& line : StrokeRecordLines(record)) lines.Add(std::move(line));
    lines.SaveToFile(fileName);
    // The memo is cleared only after the file has been saved; a failed save throws before this and
    // leaves the text for another try.
    if (child.clearAfterRecord) BolventSub->ClearInformation();
}

void TBolvent::btSubClick(TObject*) { BolventSub->ShowEntry(); }

}  // namespace velmora::tracing
