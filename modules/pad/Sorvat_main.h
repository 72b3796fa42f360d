#pragma once
// The handwritten input pad: a white square to write on with the mouse, a button that recognises
// everything written since the window opened and shows the text as its caption, and "OK".
#include <string>

#include "modules/shared/ModuleExport.h"
#include "modules/shared/PenCapture.h"
#include "modules/shared/RecognizerSession.h"
#include "modules/shared/StrokeList.h"
#include "modules/shared/ScaleToHeight.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::pad {

class TSorvat : public ui::TForm {
public:
    // `recognizerPath`: the engine library, normally the one in Recog/ beside the program.
    explicit TSorvat(std::string recognizerPath = modules::DefaultRecognizerPath());
    ~TSorvat() override;

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void FormDestroy(ui::TObject* Sender);
    void PBPaint(ui::TObject* Sender);
    void PBMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void PBMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void PBMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void Button1Click(ui::TObject* Sender);
    void btParClick(ui::TObject* Sender);

    ui::TButton* btPar;
    ui::TPanel* PN1;
    ui::TPaintBox* PB1;
    ui::TButton* Button1;

    // The pad's background, never drawn on: a repaint starts from it.
    ui::TBitmap padBitmap;
    // Every stroke written since the window opened, in writing order.
    modules::StrokeList strokes;
    bool RecognizerReady = false;

private:
    int S(int v) const { return modules::ScaleToHeight(v, ClientHeight()); }

    std::string recognizerPath_;
    modules::RecognizerSession recognizer_;
    modules::PenCapture pen_;
};

}  // namespace velmora::pad

// The module's form while EvokeSorvat runs (null otherwise), exported as "_Sorvat".
extern VELMORA_MODULE_EXPORT velmora::pad::TSorvat* Sorvat __asm__("_Sorvat");

// Opens the pad modally and returns when it is closed.
extern "C" void EvokeSorvat();
