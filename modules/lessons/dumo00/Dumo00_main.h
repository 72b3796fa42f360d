#pragma once
// The sound-symbol lesson: the child sees a word's picture, hears the word, and drags the tiles
// of its sound symbols (and one extra tile) into the answer area in reading order.
#include <vector>

#include "LessonShell.h"
#include "QuestionSteps.h"
#include "modules/shared/ModuleExport.h"
#include "modules/shared/ScaleToHeight.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

// A task-list line's word (field 0); the further fields are kept and not used.
struct Dumo00Question {
    QString word;
    QStringList more;
};

class TDumo00 : public ui::TForm {
public:
    TDumo00();

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void LBClick(ui::TObject* Sender);
    void btAdvClick(ui::TObject* Sender);
    void PBPaint(ui::TObject* Sender);
    void btConfClick(ui::TObject* Sender);
    void cbSettingsClick(ui::TObject* Sender);
    void btRulesClick(ui::TObject* Sender);
    void TileMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void TileMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void TileMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);

    bool LessonReady() const { return lessonReady_; }
    // The answer area in task-panel coordinates.
    ui::TRect AnswerArea() const;
    ui::TColor FrameColour() const { return frameColour_; }

    ui::TLabel* Label1;
    ui::TButton* btAdv;
    ui::TButton* btRep;
    ui::TButton* btEnd;
    ui::TCheckBox* cbSettings;
    ui::TPanel* PNT;
    ui::TPaintBox* PBT;
    ui::TPanel* Panel1;
    ui::TImage* Img;
    ui::TButton* btConf;
    ui::TPanel* PN;
    ui::TLabel* Label2;
    ui::TListBox* LB;
    ui::TLabel* Label3;
    ui::TCheckBox* cbImage;
    ui::TCheckBox* cbSound;
    ui::TButton* btRules;

    LessonShell shell{Dumo00Policy()};
    QuestionSteps<Dumo00Question> steps;
    // The tiles of the question on screen, in the order they were made (the extra tile last).
    std::vector<ui::TImage*> tiles;

private:
    int S(int v) const { return shell.Scale(*this, v); }
    void LayOut();
    void DeleteTiles();
    void Present(const Dumo00Question& question);
    void DealTiles(const QString& digits);

    bool lessonReady_ = true;
    ui::TColor frameColour_;
    ui::TImage* dragged_ = nullptr;
    int grabX_ = 0;
    int grabY_ = 0;
};

}  // namespace velmora::lessons

// The module's form while EvokeDumo00 runs, exported as "_Dumo00".
extern VELMORA_MODULE_EXPORT velmora::lessons::TDumo00* Dumo00 __asm__("_Dumo00");

// Runs the lesson modally; returns 1.
extern "C" int EvokeDumo00();
