#pragma once
// The kanji composition lesson: a kanji with a word that uses it, to be composed in words, or the
// composition in words, to be written as the kanji; the teacher edits the questions in a grid.
#include "FieldLessonForm.h"
#include "modules/shared/ModuleExport.h"

namespace velmora::lessons {

class TDumo05 : public FieldLessonForm {
public:
    TDumo05();

    void Button5Click(ui::TObject* Sender);
    void Button6Click(ui::TObject* Sender);

    // Line fields: kanji, usage, composition.
    static const QString& Kanji(const LineFields& q) { return q[0]; }
    static const QString& Usage(const LineFields& q) { return q[1]; }
    static const QString& Composition(const LineFields& q) { return q[2]; }

    ui::TRadioButton* rbt1;
    ui::TRadioButton* rbt2;
    ui::TStringGrid* SG;

protected:
    void PaintQuestion(ui::TCanvas& canvas, const LineFields& question, int W, int H) override;
    void FillEditor(const std::vector<LineFields>& questions) override;
    void AfterFirstListClick() override;

private:
    void FillGrid(const std::vector<LineFields>& rows);
};

}  // namespace velmora::lessons

// The module's form while EvokeDumo05 runs, exported as "_Dumo05".
extern VELMORA_MODULE_EXPORT velmora::lessons::TDumo05* Dumo05 __asm__("_Dumo05");

// Runs the lesson modally; returns 1.
extern "C" int EvokeDumo05();
