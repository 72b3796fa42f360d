#pragma once
// The kanji word reading lesson: a kanji word, optionally with its furigana above and a model
// sentence below, and the request to make a sentence of one's own; the teacher edits the
// questions as rows of word（furigana） = sentence.
#include "FieldLessonForm.h"
#include "modules/shared/ModuleExport.h"

namespace velmora::lessons {

class TDumo04 : public FieldLessonForm {
public:
    TDumo04();

    void Button5Click(ui::TObject* Sender);
    void Button6Click(ui::TObject* Sender);

    // Line fields: word, furigana, sentence.
    static const QString& Word(const LineFields& q) { return q[0]; }
    static const QString& Furigana(const LineFields& q) { return q[1]; }
    static const QString& Sentence(const LineFields& q) { return q[2]; }

    ui::TCheckBox* cbRubi;
    ui::TCheckBox* cbExam;
    ui::TValueListEditor* VLE;

protected:
    void PaintQuestion(ui::TCanvas& canvas, const LineFields& question, int W, int H) override;
    void FillEditor(const std::vector<LineFields>& questions) override;
};

}  // namespace velmora::lessons

// The module's form while EvokeDumo04 runs, exported as "_Dumo04".
extern VELMORA_MODULE_EXPORT velmora::lessons::TDumo04* Dumo04 __asm__("_Dumo04");

// Runs the lesson modally; returns 1.
extern "C" int EvokeDumo04();
