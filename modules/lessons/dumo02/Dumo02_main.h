#pragma once
// The hiragana word reading lesson: the words of a question are shown one at a time, large, each
// "next" bringing the next word, with an optional hidden letter and random order; in edit mode
// the teacher composes questions from word lines and saves the task lists.
#include "Dumo02Question.h"
#include "LessonShell.h"
#include "QuestionSteps.h"
#include "modules/shared/ModuleExport.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

class TDumo02 : public ui::TForm {
public:
    TDumo02();

    void FormCreate(ui::TObject* Sender);
    void FormResize(ui::TObject* Sender);
    void LB1Click(ui::TObject* Sender);
    void LB2Click(ui::TObject* Sender);
    void btAdvClick(ui::TObject* Sender);
    void ShowNextWord(ui::TObject* Sender);
    void PBPaint(ui::TObject* Sender);
    void Button1Click(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void btEditQClick(ui::TObject* Sender);
    void btDelQClick(ui::TObject* Sender);
    void btSaveLClick(ui::TObject* Sender);
    void btDelClick(ui::TObject* Sender);

    bool LessonReady() const { return lessonReady_; }
    // The word on screen, empty when none is.
    QString ShownWord() const;

    ui::TLabel* Label1;
    ui::TButton* btAdv;
    ui::TButton* btRep;
    ui::TButton* Button1;
    ui::TButton* Button2;
    ui::TButton* btEnd;
    ui::TRadioGroup* RG;
    ui::TRadioGroup* RG2;
    ui::TPanel* PN;
    ui::TPaintBox* PB;
    ui::TGroupBox* GB;
    ui::TLabel* Label2;
    ui::TListBox* LB1;
    ui::TLabel* Label3;
    ui::TEdit* ED1;
    ui::TButton* btSaveL;
    ui::TButton* btUpdtL;
    ui::TButton* btDel;
    ui::TLabel* Label4;
    ui::TListBox* LB2;
    ui::TLabel* Label5;
    ui::TMemo* Memo1;
    ui::TButton* btAddQ;
    ui::TButton* btChangeQ;
    ui::TButton* btDelQ;

    LessonShell shell{Dumo02Policy()};
    QuestionSteps<Dumo02Question> steps;
    // The question on screen as shown: letters hidden and order changed as chosen.
    Dumo02Question current;
    std::int32_t wordIndex = -1;

private:
    int S(int v) const { return shell.Scale(*this, v); }
    void LayOut();
    void BindNext(void (TDumo02::*handler)(ui::TObject*));
    void EndQuestion();
    void FillQuestionList();

    bool lessonReady_ = true;
    bool questionShown_ = false;
    // The lines of the selected lists as the last list click read them.
    std::vector<std::string> loadedLines_;
};

}  // namespace velmora::lessons

// The module's form while EvokeDumo02 runs, exported as "_Dumo02".
extern VELMORA_MODULE_EXPORT velmora::lessons::TDumo02* Dumo02 __asm__("_Dumo02");

// Runs the lesson modally; returns 1.
extern "C" int EvokeDumo02();
