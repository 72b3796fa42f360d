#pragma once
// The hiragana letter assembly lesson: the child sees a word's picture, hears the word, and drags
// letter cards into the answer area in the word's order; a settings panel chooses the word
// lists, the number of cards and the card sounds, and opens the word-list document.
#include <vector>

#include "Dumo01Question.h"
#include "LessonShell.h"
#include "QuestionSteps.h"
#include "modules/shared/ModuleExport.h"
#include "modules/shared/ScaleToHeight.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

class TDumo01 : public ui::TForm {
public:
    TDumo01();
    ~TDumo01() override;

    void FormCreate(ui::TObject* Sender);
    // The one-shot layout, on the first resize.
    void FormResize(ui::TObject* Sender);
    void LBClick(ui::TObject* Sender);
    void btStartClick(ui::TObject* Sender);
    void PBPaint(ui::TObject* Sender);
    void btConf_Click(ui::TObject* Sender);
    void btParClick(ui::TObject* Sender);
    void btSettingsClick(ui::TObject* Sender);
    void btPrintClick(ui::TObject* Sender);
    void PanelMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void PanelMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void PanelMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void PanelMouseEnter(ui::TObject* Sender);

    // False when creation ended the lesson (no task-list index): the window is not shown.
    bool LessonReady() const { return lessonReady_; }
    // The answer area in task-panel coordinates.
    ui::TRect AnswerArea() const;
    // The number of cards dealt, from the "選択肢数" choice.
    int Choices() const { return RG->ItemIndex() * 2 + 4; }

    ui::TButton* btPar;
    ui::TLabel* Label1;
    ui::TPanel* PNSettings;
    ui::TButton* btSettings;
    ui::TButton* btClose;
    ui::TLabel* Label2;
    ui::TListBox* LB;
    ui::TRadioGroup* RG;
    ui::TLabel* Label3;
    ui::TRadioButton* rb1;
    ui::TRadioButton* rb2;
    ui::TButton* btPrint;
    ui::TGroupBox* GB;
    ui::TButton* btStart;
    ui::TButton* btConf;
    ui::TButton* btRep;
    ui::TPanel* PNT;
    ui::TPaintBox* PBT;
    ui::TPanel* Panel1;
    ui::TImage* Im;

    LessonShell shell{Dumo01Policy()};
    QuestionSteps<Dumo01Question> steps;
    // The letter cards of the question on screen, in the order they were made.
    std::vector<ui::TPanel*> cards;

private:
    int S(int v) const { return shell.Scale(*this, v); }
    void LayOut();
    void DeleteCards();
    bool AnyWordFits(int choices) const;
    // "スタート" without a question: says why, naming the list's file.
    void SayNoQuestions() const;
    void Present(const Dumo01Question& question, int choices);
    void DealCards(const Dumo01Question& question, int choices);
    bool InAnswerArea(const ui::TPanel& card) const;

    bool lessonReady_ = true;
    QStringList selectedLists_;  // the lists the questions were read from
    ui::TPanel* dragged_ = nullptr;
    int grabX_ = 0;
    int grabY_ = 0;
};

}  // namespace velmora::lessons

// The module's form while EvokeDumo01 runs (null otherwise), exported as "_Dumo01".
extern VELMORA_MODULE_EXPORT velmora::lessons::TDumo01* Dumo01 __asm__("_Dumo01");

// Runs the lesson modally; returns 1.
extern "C" int EvokeDumo01();
