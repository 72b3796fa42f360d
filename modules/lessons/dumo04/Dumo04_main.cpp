/*
 * Paints a question of word, furigana and sentence in the task area and turns the same three
 * fields into editor rows and back. FillEditor joins word and furigana into one key cell;
 * Button6Click splits that key at the brackets and replaces steps.questions with the result.
 * Edited rows therefore stay in the grid alone until Button6Click accepts them all.
 */
#include "Dumo04_main.h"

#include "LessonEntry.h"
#include "SavableText.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

// Full-width brackets, used both to build a key and to split it; half-width ones in a typed key
// are not recognised.
const QString kOpen = QStringLiteral("（");
const QString kClose = QStringLiteral("）");

}  // namespace

TDumo04::TDumo04() : FieldLessonForm(QStringLiteral("Dumo04"), Dumo04Policy()) {
    cbRubi = new TCheckBox(this, QStringLiteral("cbRubi"), QStringLiteral("ふりがな"));
    cbRubi->SetBounds(8, 250, 128, 28);
    cbRubi->SetChecked(true);
    cbExam = new TCheckBox(this, QStringLiteral("cbExam"), QStringLiteral("見本の例文"));
    cbExam->SetBounds(8, 282, 128, 28);
    cbExam->SetChecked(true);
    // The switches are read when the area is painted.
    cbRubi->OnClick = [this](TObject*) { PB->Repaint(); };
    cbExam->OnClick = [this](TObject*) { PB->Repaint(); };

    VLE = new TValueListEditor(this, QStringLiteral("VLE"));
    VLE->Font().SetName(QStringLiteral("ＭＳ ゴシック"));
    VLE->Font().SetHeight(-21);
    VLE->SetDefaultRowHeight(28);
    // The two column widths plus 24 to spare.
    VLE->SetBounds(372, 40, 207 + 452 + 24, 450);
    VLE->SetColWidth(0, 207);
    VLE->SetColWidth(1, 452);
    VLE->SetTitleCaptions(QStringLiteral("単語（ふりがな）"), QStringLiteral("見本の例文"));
    Button5->OnClick = [this](TObject* sender) { Button5Click(sender); };
    Button6->OnClick = [this](TObject* sender) { Button6Click(sender); };
    FinishControls();
}

// Sizes and positions are fractions of H, so the lines stay apart at any height: with H = 600 the
// furigana is 40 high at 60, the word 60 high at 120 and the sentence starts at 200. A
// switched-off line leaves its place empty and the others do not move.
void TDumo04::PaintQuestion(TCanvas& canvas, const LineFields& question, int W, int H) {
    if (cbRubi->Checked()) CentredText(canvas, Furigana(question), -H / 15, W, H / 10);
    CentredText(canvas, Word(question), -H / 10, W, H / 5);
    if (cbExam->Checked()) CentredText(canvas, Sentence(question), -H / 10, W, H / 3);
    PromptAndFrame(canvas, QStringLiteral("例文を作って下さい！"), W, H, W / 5, 4 * W / 5);
}

void TDumo04::FillEditor(const std::vector<LineFields>& questions) {
    VLE->Strings().Clear();
    for (const LineFields& q : questions) VLE->InsertRow(Word(q) + kOpen + Furigana(q) + kClose, Sentence(q), true);
}

void TDumo04::Button5Click(TObject*) { VLE->InsertRow(QString(), QString(), true); }

// Row 0 holds the column titles, so both passes start at 1.
void TDumo04::Button6Click(TObject*) {
    // Checked whole before anything changes: a refused row leaves the questions as they were.
    for (int row = 1; row < VLE->RowCount();) {
        const QString key = VLE->Key(row);
        const QString value = VLE->Value(row);
        if (key.isEmpty() && value.isEmpty()) {
            // The next row moves up into this index, so row is not advanced. Empty rows removed
            // here stay removed even if a later row is refused.
            VLE->DeleteRow(row);
            continue;
        }
        if (!key.contains(kOpen) || !key.contains(kClose)) {
            ShowMessage(QStringLiteral("ふりがなを（）で入力してください→語句:") + key);
            return;
        }
        for (const QString& text : {key, value}) {
            if (const QString refused = UnsavableTextMessage(text); !refused.isEmpty()) {
                ShowMessage(refused);
                return;
            }
        }
        const QString word = key.left(key.indexOf(kOpen));
        // "漢字（かんじ）" with "字をかく。" is refused, as the sentence lacks "漢字".
        if (!value.contains(word)) {
            ShowMessage(QStringLiteral("言葉と例文を対応させてください→語句:") + word);
            return;
        }
        ++row;
    }
    steps.questions.clear();
    for (int row = 1; row < VLE->RowCount(); ++row) {
        const QString key = VLE->Key(row);
        const int open = key.indexOf(kOpen);
        const int close = key.indexOf(kClose);
        // For "学校（がっこう）" open is 2 and close is 7, so the 4 characters from 3 are taken. A closing
        // bracket before the opening one gives empty furigana.
        const QString furigana = close > open ? key.mid(open + 1, close - open - 1) : QString();
        // Each row's own sentence: two rows with the same key are two questions.
        steps.questions.push_back(LineFields{key.left(open), furigana, VLE->Value(row)});
    }
}

}  // namespace velmora::lessons

velmora::lessons::TDumo04* Dumo04 = nullptr;

extern "C" VELMORA_MODULE_EXPORT int EvokeDumo04() {
    return velmora::lessons::RunLessonEntry("dumo04", Dumo04);
}
