#pragma once
// The tracing task screen: presents the characters of the current task list one at a time with
// their model, captures the child's strokes with their times, checks them with the recognition
// engine, gives feedback and saves every checked item as a result record.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "PenCapture.h"
#include "RecognizerSession.h"
#include "StrokeList.h"
#include "ParList.h"
#include "TaskList.h"
#include "TimedSteps.h"
#include "modules/shared/ModuleExport.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::tracing {
using modules::RecognizerSession;
using modules::StrokeList;
using modules::StrokePoints;

class TBolvent : public ui::TForm {
public:
    TBolvent();

    // Published handlers.
    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void FormDestroy(ui::TObject* Sender);
    void btStartClick(ui::TObject* Sender);
    void btComplClick(ui::TObject* Sender);
    void btDelClick(ui::TObject* Sender);
    void btCorClick(ui::TObject* Sender);
    void btParClick(ui::TObject* Sender);
    void btRecClick(ui::TObject* Sender);
    void btSubClick(ui::TObject* Sender);
    // Saves the item's text record under `fileName` (UTF-8 path); clears the information after
    // it when the child dialog says so.
    void WriteStrokeRecord(const std::string& fileName);
    void PBPaint(ui::TObject* Sender);
    void InkMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void InkMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void InkMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);

    // Controls.
    ui::TPanel* PN1;
    ui::TPaintBox* PB1;
    ui::TGroupBox* GB;
    ui::TButton* btStart;
    ui::TButton* btCompl;
    ui::TButton* btRepre;
    ui::TButton* btDel;
    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TButton* btCor;
    ui::TButton* btInc;
    ui::TButton* btPar;
    ui::TLabel* lbL;
    ui::TButton* btEnd;
    ui::TCheckBox* cbAsv;  // hidden; checked: every check saves its record
    ui::TButton* btRec;    // hidden
    ui::TButton* btSub;    // hidden

    // Members.
    // What the task presents and asks: the model's presentation, the background and the
    // characters, as the settings form handed them over when this form was created and each
    // time it was shown since. Set before creation when there is no settings form.
    SETTING setting;
    ui::TColor areaColor = ui::clWhite;
    ui::TBitmap modelBitmap;
    ui::TBitmap inkBitmap;
    ui::TBitmap backgroundBitmap;
    ui::TBitmap markBitmap;
    StrokeList modelStrokes;
    std::vector<ui::TColor> modelColors;
    StrokeList inkStrokes;
    std::vector<std::vector<std::uint32_t>> inkTimes;
    std::int32_t taskIndex = -1;
    std::vector<TASK> tasks;
    RecognizerSession recognizer;
    bool RecognizerReady() const { return recognizer.RecognizerReady(); }

    // Where the engine library and the "traces/" tree are looked up: the program folder unless
    // set otherwise before the form's create handler runs.
    std::string recognizerPath;
    std::string programFolder;

    // The capture of the stroke being written, and the clock (ms) when the item began to take
    // input: the strokes' times count from it.
    modules::PenCapture pen;
    std::uint32_t itemStartTime = 0;

    // The layout unit of this form: v in units of the height its first resize laid it out in.
    int S(int v) const;

private:
    void SetTaskControlsEnabled(bool on);
    void DrawBackground();
    // The two layers drawn over the background: the model, and the child's ink.
    enum class Layer { Model, Ink };
    void ClearLayer(Layer layer);
    // Queues the model's drawing and its fade in (show) or out on the presentation, `waitMs`
    // after the step before it.
    void DrawModel(bool show, bool animate, std::uint32_t waitMs = 0);
    void DrawModelLayer();
    void ShowModelFrame(bool show, int frame, int frames);
    void AcceptItemInput();
    void RebuildTaskList();
    void ShowRecognized(const std::string& text);
    void BindInk(bool on);
    void ResetItemInput();
    // Background, the model while it is meant to be shown, the ring after a match, the ink.
    void ComposeWritingArea();
    void DrawStrokesOnInk();
    QString ItemCharacter() const;

    int layoutHeight_ = 1024;
    bool modelShown_ = false;
    bool markShown_ = false;
    // The model as drawn at full colour, which the fade frames blend towards or away from.
    ui::TBitmap drawnModel_;
    // The presentation of an item: the model's fade in, its display time and fade out.
    modules::TimedSteps presentation_{*this};
};

}  // namespace velmora::tracing

// The task screen of the open task, exported as "_Bolvent".
extern VELMORA_MODULE_EXPORT velmora::tracing::TBolvent* Bolvent __asm__("_Bolvent");
