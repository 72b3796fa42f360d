/*
 * Runs the handwriting pad: mouse input becomes strokes, and a button sends them to the recognizer
 * and shows the text. The constructor builds the controls and wires the handlers, FormCreate opens
 * the recognizer, and FormResize lays out the pad and enables painting. Mouse events pass through
 * pen_, which hands over a finished stroke on release; strokes then feeds both repainting and
 * recognition. RecognizerReady guards each use of the recognizer after opening, so the pad can
 * still be written on without it.
 */
#include "modules/pad/Sorvat_main.h"

#include "modules/shared/ModuleEntry.h"
#include "platform/core/Random.h"

namespace velmora::pad {
namespace {

using namespace velmora::ui;

constexpr int kClientWidth = 740;
constexpr int kClientHeight = 420;

}  // namespace

TSorvat::TSorvat(std::string recognizerPath)
    : TForm(QStringLiteral("Sorvat")), recognizerPath_(std::move(recognizerPath)) {
    SetCaption(QStringLiteral("Sorvat"));
    SetClientSize(kClientWidth, kClientHeight);
    Font().SetName(QStringLiteral("Tahoma"));

    btPar = new TButton(this, QStringLiteral("btPar"), QStringLiteral("OK"));
    btPar->SetBounds(0, 0, 153, 76);
    btPar->Font().SetName(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
    btPar->ModalResult = mrOk;
    PN1 = new TPanel(this, QStringLiteral("PN1"));
    PN1->SetBounds(16, 272, 499, 135);
    PN1->SetColor(clWhite);
    PN1->SetBevelWidth(3);
    PB1 = new TPaintBox(PN1, QStringLiteral("PB1"));
    Button1 = new TButton(this, QStringLiteral("Button1"), QStringLiteral("Button1"));
    Button1->SetBounds(521, 272, 184, 135);

    // PB1's OnPaint is left out here; FormResize sets it once the pad has its final place.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnResize = [this](TObject* sender) { FormResize(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
    PB1->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        PBMouseDown(sender, button, shift, x, y);
    };
    PB1->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) { PBMouseMove(sender, shift, x, y); };
    PB1->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        PBMouseUp(sender, button, shift, x, y);
    };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    btPar->OnClick = [this](TObject* sender) { btParClick(sender); };
}

TSorvat::~TSorvat() = default;

void TSorvat::FormCreate(TObject*) {
    platform::SeedRandom();
    // A failed open is not fatal: the flag stays false, and recognition and closing are skipped.
    RecognizerReady = recognizer_.Open(modules::CategoryProfile::InputPad, recognizerPath_);
}

void TSorvat::FormResize(TObject*) {
    // Drops its own handler, so the layout is done once and later size changes leave the pad and
    // its bitmap alone.
    OnResize = nullptr;
    const int side = S(720);
    // Centres the square: with a 740 by 420 client area the side is 295, giving left 222 and top
    // 62.
    PN1->SetBounds((ClientWidth() - side) / 2, (ClientHeight() - side) / 2, side, side);
    PB1->SetAlign(alClient);
    PB1->OnPaint = [this](TObject* sender) { PBPaint(sender); };
    PB1->Canvas().Pen.Color = clBlack;
    PB1->Canvas().Pen.Width = S(20);
    // Must follow the alignment, which gives PB1 its size inside the panel's bevel: 295 - 2 * 3 =
    // 289.
    padBitmap.SetSize(PB1->Width(), PB1->Height());
    PBPaint(PB1);
    btPar->SetBounds(S(5), S(5), S(250), S(120));
    btPar->Font().SetHeight(S(-40));
}

void TSorvat::FormDestroy(TObject*) {
    // Closes only a session that was opened, and clears the flag so it cannot be closed twice.
    if (RecognizerReady) recognizer_.Close();
    RecognizerReady = false;
}

// The background, then every stored stroke and the one being written: a repaint (after the
// window was covered or minimised) shows the writing again instead of an empty pad.
void TSorvat::PBPaint(TObject*) {
    TCanvas& canvas = PB1->Canvas();
    canvas.Draw(0, 0, padBitmap);
    // Redrawing stored strokes uses the same canvas pen as live writing, so its position is saved
    // and put back; otherwise a stroke in progress could continue from the wrong point.
    const TPoint penPos = canvas.PenPos;
    for (const modules::StrokePoints& stroke : strokes) modules::DrawStroke(canvas, stroke);
    canvas.MoveTo(penPos.X, penPos.Y);
    pen_.RedrawCurrent(canvas);
}

void TSorvat::PBMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    pen_.Press(PB1->Canvas(), Button, X, Y);
}

void TSorvat::PBMouseMove(TObject*, TShiftState Shift, int X, int Y) { pen_.Move(PB1->Canvas(), Shift, X, Y); }

// The pad keeps the points only; the press time of each stroke is not used.
void TSorvat::PBMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    // Empty when there is no stroke to keep, for example after a click without movement.
    std::optional<modules::CapturedStroke> stroke = pen_.Release(Button);
    if (stroke) strokes.push_back(std::move(stroke->points));
}

// The strokes are not cleared afterwards, so the next press sends the earlier writing again along
// with anything new. If no text comes back, the caption stays as it was.
void TSorvat::Button1Click(TObject*) {
    if (!RecognizerReady) return;
    // The pad adds no writing box, so the engine uses its weights for free writing.
    const std::optional<std::string> text = recognizer_.Recognize(strokes, std::nullopt);
    // All lines of the text; a line end shows as a line break of the caption.
    if (text) Button1->SetCaption(QString::fromStdString(*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Nothing to do here: the button's ModalResult of mrOk closes the form.
void TSorvat::btParClick(TObject*) {}

}  // namespace velmora::pad

velmora::pad::TSorvat* Sorvat = nullptr;

// The form is created on the heap and published through the global so that it can be reached while
// the modal loop runs. DestroyForm comes after the entry has finished and leaves the pointer null.
extern "C" VELMORA_MODULE_EXPORT void EvokeSorvat() {
    velmora::modules::RunModuleEntry("Sorvat", [] {
        Sorvat = new velmora::pad::TSorvat();
        Sorvat->DoCreate();
        velmora::modules::PlaceAtOrigin(*Sorvat);
        Sorvat->ShowModal();
    });
    velmora::modules::DestroyForm(Sorvat);
}
