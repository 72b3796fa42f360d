#pragma once
// The presentation lessons whose questions are three fields of a task-list line (dumo04 and
// dumo05): a task area painted in fractions of its size, with a prompt and an empty grey answer
// frame, the task-list editor, and a row editor for the questions. The lesson supplies the
// painting and the row editor; the rest lives here once.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "LessonShell.h"
#include "QuestionSteps.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

// The three fields of a line, in line order.
using LineFields = std::array<QString, 3>;

// A task-list line's first three fields; a line with fewer fields gives nothing.
std::optional<LineFields> ParseLineFields(const std::string& line);
// The line a save writes: each field by the comma-text rule, so a field holding a comma, a blank
// or a quote is quoted and reads back whole; other lines come out joined by plain commas.
std::string LineOf(const LineFields& fields);
// The lines a save writes for `questions` in place of the `loaded` lines they came from: a loaded
// line whose question is unchanged stays as it was, byte for byte (extra fields, its quoting), as
// does every line that is no question (fewer than three fields, or left out by the readers'
// limits, as the lesson read them); a changed question takes the place of its line, a removed
// one takes its line away, and a new one follows the others.
std::vector<std::string> LinesToSave(const std::vector<std::string>& loaded, const std::vector<LineFields>& questions);

class FieldLessonForm : public ui::TForm {
public:
    FieldLessonForm(const QString& name, const LessonPolicy& policy);

    void FormCreate(ui::TObject* Sender);
    void LB1Click(ui::TObject* Sender);
    void btAdvClick(ui::TObject* Sender);
    void Button1Click(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void btSaveClick(ui::TObject* Sender);
    void btDelClick(ui::TObject* Sender);
    void PBPaint(ui::TObject* Sender);

    bool LessonReady() const { return lessonReady_; }
    // The question on screen, null when none is.
    const LineFields* Current() const;

    ui::TLabel* Label1;
    ui::TButton* btAdv;
    ui::TButton* btRep;
    ui::TButton* Button1;
    ui::TButton* Button2;
    ui::TButton* btEnd;
    ui::TLabel* Label2;
    ui::TListBox* LB1;
    ui::TLabel* Label3;
    ui::TEdit* ED1;
    ui::TButton* btSaveL;
    ui::TButton* btUpdtL;
    ui::TButton* btDel;
    ui::TButton* Button5;
    ui::TButton* Button6;
    // Created last of all by the lesson (FinishControls), so it covers the editors.
    ui::TPanel* PN = nullptr;
    ui::TPaintBox* PB = nullptr;

    LessonShell shell;
    QuestionSteps<LineFields> steps;

protected:
    // Makes the task panel over everything made so far and binds the shared handlers.
    void FinishControls();
    // The lesson's task area below the panel placement and the white fill; W × H is the area.
    virtual void PaintQuestion(ui::TCanvas& canvas, const LineFields& question, int W, int H) = 0;
    // The row editor: emptied, then filled from the lines of the selected lists.
    virtual void FillEditor(const std::vector<LineFields>& questions) = 0;
    // After the first list click (dumo05 sets its grid headers here).
    virtual void AfterFirstListClick() {}

    // Text in the canvas font at `fontHeight`, its top-left corner at x, y.
    static void Text(ui::TCanvas& canvas, const QString& text, int fontHeight, int x, int y);
    // The same, centred across W.
    static void CentredText(ui::TCanvas& canvas, const QString& text, int fontHeight, int W, int y);
    // The prompt at W / 5 above the grey answer frame from (left, 2H / 3) to (right, 2H / 3 + H / 8).
    static void PromptAndFrame(ui::TCanvas& canvas, const QString& prompt, int W, int H, int left, int right);

private:
    void PlacePanel();

    bool lessonReady_ = true;
    // The lines of the selected lists as the last list click read them.
    std::vector<std::string> loadedLines_;
};

}  // namespace velmora::lessons
