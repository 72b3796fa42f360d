#pragma once
// The kanji parts lesson: the child sees a model kanji drawn from its stroke trace and its
// reading, and drags the kanji's parts, scattered in a row among dummy parts of other kanji of the
// same grade, into the answer box in the kanji's part order. When all are in, the first stroke of
// every part turns red and "できた！" plays the success sound. The model may fade out a few seconds
// after it is shown. In edit mode the teacher writes the task lists' kanji and readings.
#include <set>
#include <vector>

#include "LessonShell.h"
#include "PartTable.h"
#include "QuestionSteps.h"
#include "modules/shared/ModuleExport.h"
#include "modules/shared/StrokeList.h"
#include "modules/shared/TimedSteps.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

class TDumo06 : public ui::TForm {
public:
    TDumo06();
    ~TDumo06() override;

    void FormCreate(ui::TObject* Sender);
    // The one-shot layout, on the first resize.
    void FormResize(ui::TObject* Sender);
    void LB1Click(ui::TObject* Sender);
    void btAdvClick(ui::TObject* Sender);
    void PBPaint(ui::TObject* Sender);
    void PB2Paint(ui::TObject* Sender);
    void btCompleteClick(ui::TObject* Sender);
    void Button1Click(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void btSaveLClick(ui::TObject* Sender);
    void btDelClick(ui::TObject* Sender);
    void Memo1Change(ui::TObject* Sender);
    void rgGradeClick(ui::TObject* Sender);
    void cbDisapClick(ui::TObject* Sender);
    void SBarChange(ui::TObject* Sender);
    void Timer1Timer(ui::TObject* Sender);
    void PartMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void PartMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void PartMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);

    // False when creation ended the lesson (no part table or task-list index).
    bool LessonReady() const { return lessonReady_; }
    bool ModelHidden() const { return modelHidden_; }
    bool KanjiComplete() const { return kanjiComplete_; }
    // True while the model fades out (the lesson takes no input then).
    bool Fading() const { return fade_.Running(); }
    // The question on screen (its kanji empty when none is).
    const BLK& Current() const { return current_; }

    ui::TLabel* lbTitle;
    ui::TButton* btAdv;
    ui::TButton* btRep;
    ui::TButton* Button1;
    ui::TButton* Button2;
    ui::TButton* btEnd;
    ui::TPanel* PN;
    ui::TPaintBox* PB;
    ui::TLabel* Label4;
    ui::TLabel* Label7;
    ui::TPaintBox* PB2;
    ui::TButton* btComplete;
    ui::TGroupBox* GB;
    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TLabel* Label3;
    ui::TMemo* Memo1;
    // Under the memo: which of its lines the lesson cannot use (empty when it can use all).
    ui::TLabel* Label8;
    ui::TLabel* Label5;
    ui::TListBox* LB1;
    ui::TLabel* Label6;
    ui::TEdit* ED1;
    ui::TButton* btSaveL;
    ui::TButton* btUpdtL;
    ui::TButton* btDel;
    ui::TRadioGroup* rgGrade;
    ui::TMemo* Memo2;
    ui::TRadioGroup* rgDamy;
    ui::TCheckBox* cbDisap;
    ui::TLabel* Label9;
    ui::TScrollBar* SBar;
    ui::TTimer* Timer1;

    LessonShell shell{Dumo06Policy()};
    QuestionSteps<BLK> steps;
    // The part table, read once when the form is created.
    std::vector<BLK> blocks;
    // The current kanji's strokes, scaled to the model paint box.
    modules::StrokeList model;
    // One image per offered part: the real parts first, in part order (Tag = part number), then
    // the dummies (Tag = kDummyTag); and each image's place in the row.
    std::vector<ui::TImage*> partImages;
    std::vector<ui::TPoint> partSlots;
    static constexpr int kDummyTag = 100;
    // Draws of the dummy search per presentation; it then offers the dummies it found.
    static constexpr int kDummyDraws = 1000;

private:
    int S(int v) const { return shell.Scale(*this, v); }
    void LayOut();
    void LayOutEditor();
    // Presents one question; false when its kanji cannot be drawn (saying why when `reportFailure`).
    bool Present(const BLK& question, bool reportFailure);
    // The form, the model and the answer box, painted at once.
    void RepaintLesson();
    void BuildParts(const BLK& question);
    void AddDummies(const BLK& question, int wanted, int size, std::vector<modules::StrokeList>& parts);
    // Loads a kanji's trace at `size` and checks that it holds every part; the message says why not.
    bool LoadKanjiTrace(const BLK& entry, int size, modules::StrokeList& strokes, QString& message) const;
    ui::TImage* MakePartImage(const modules::StrokeList& strokes, int size, int tag);
    void DeletePartImages();
    // Shows the images not yet placed in the answer box, or hides all.
    void ShowUnplacedParts(bool show);
    bool DroppedOnAnswer(const ui::TImage& image) const;
    void ShowReading(const BLK& question);
    // The memo's lines, numbered from 1, that are no question of the part table.
    std::vector<int> UnusableMemoLines() const;
    void KeepLeftOfModel(ui::TLabel& label) const;
    void DrawStrokes(ui::TCanvas& canvas, const modules::StrokeList& strokes, std::size_t first, std::size_t end,
                     ui::TColor colour, int width) const;

    bool lessonReady_ = true;
    BLK current_;
    bool modelHidden_ = false;
    bool kanjiComplete_ = false;
    // 1 to 10 while the model fades, 0 otherwise: the model is drawn in that step's grey.
    int fadeLevel_ = 0;
    modules::TimedSteps fade_{*this};
    // Dummy candidates whose trace cannot be drawn: reported once, then passed over.
    std::set<int> untraceable_;
    int dragIndex_ = -1;
    int grabX_ = 0;
    int grabY_ = 0;
};

}  // namespace velmora::lessons

// The module's form while EvokeDumo06 runs, exported as "_Dumo06".
extern VELMORA_MODULE_EXPORT velmora::lessons::TDumo06* Dumo06 __asm__("_Dumo06");

// Runs the lesson modally; returns 1.
extern "C" int EvokeDumo06();
