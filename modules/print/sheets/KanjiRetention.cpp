// The kanji retention sheet (sheet 5): swirled kanji to recognise and write, and example
// sentences with the kanji left out, its reading above the box and its parts as a hint.
#include <limits>

#include "SheetRenderer.h"
#include "SheetText.h"
#include "platform/core/Random.h"

namespace velmora::print {
namespace {

constexpr int kMaxItems = 5;
// The hint: the answer's parts from 200 mm, one 8 mm square every 10 mm, up to the end of the
// sentence line at 265 mm; a kanji of more parts than that room takes shrinks its hint to it.
constexpr double kHintLeftMm = 200;
constexpr double kHintPitchMm = 10;
constexpr double kHintSizeMm = 8;
constexpr double kLineEndMm = 265;
constexpr int kSwirlPercent = 40;
const QString kSentenceFont = QStringLiteral("HGP教科書体");

}  // namespace

bool SheetRenderer::DrawKanjiRetention(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool) {
    BeginSheet(canvas, width, height, false);
    QStringList kanji = page.wk3.kj.mid(0, kMaxItems);
    const QStringList readings = page.wk3.ym.mid(0, kMaxItems);
    const QStringList sentences = page.wk3.ex.mid(0, kMaxItems);
    if (kanji.isEmpty()) return false;
    platform::RandomShuffle(kanji.begin(), kanji.end());

    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 20, QStringLiteral("■あててみよう！　下の漢字はなんでしょう？　正しい漢字を書こう！"));

    const int size = MmToPx(28);
    for (int l = 0; l < kanji.size(); ++l) {
        const int x = MmToPx(40 + 50.0 * l);
        const int y = MmToPx(27);
        ui::TBitmap picture(size, size);
        picture.Canvas().Pen.Color = ui::clBlack;
        picture.Canvas().Pen.Width = MmToPx(0.8);
        DrawStrokes(picture.Canvas(), LoadStrokes(kanji[l], size), 0, std::numeric_limits<int>::max(), 0, 0);
        SwirlBitmap(picture, kSwirlPercent);
        canvas.Draw(x, y, picture);
        // A fixed pen, not whatever the sheet drawn before left on the canvas.
        canvas.Pen.Width = MmToPx(0.2);
        DrawGuideCross(canvas, x, y + size, size, ui::clGray);
        DrawOutline(canvas, x, y + size, x + size, y + 2 * size, ui::clBlack);
    }

    UseFontMm(canvas, FontRole::Title, 7);
    canvas.Brush.Color = ui::clWhite;
    TextAtMm(canvas, 20, 93, QStringLiteral("■□の中にかん字を書き、右よこに文を書いてください。（ヒントは右下）"));

    const int fontHeight = MmToPx(8);
    const int x0 = MmToPx(35);
    for (int g = 0; g < sentences.size(); ++g) {
        const SentenceParts sentence = SplitSentence(sentences[g]);
        canvas.Font.SetName(kSentenceFont);
        canvas.Font.SetHeight(-fontHeight);
        canvas.Brush.Color = ui::clWhite;
        const int y = MmToPx(110 + 19.0 * g);
        const int bx = x0 + canvas.TextWidth(sentence.before) + MmToPx(2);
        const int ly = y + fontHeight + MmToPx(1);
        DrawSheetText(canvas, x0, y, sentence.before);
        DrawSheetText(canvas, bx + MmToPx(15), y, sentence.after);

        canvas.Pen.Color = ui::clGray;
        canvas.Pen.Width = MmToPx(0.2);
        canvas.MoveTo(x0, ly);
        canvas.LineTo(MmToPx(kLineEndMm), ly);

        if (g < readings.size() && !readings[g].isEmpty()) {
            canvas.Font.SetHeight(-MmToPx(4));
            DrawSheetText(canvas, bx + MmToPx(7) - canvas.TextWidth(readings[g]) / 2, ly - MmToPx(18), readings[g]);
        }

        canvas.Pen.Color = ui::clBlack;
        canvas.Pen.Width = MmToPx(0.3);
        canvas.Brush.Color = ui::clWhite;
        canvas.Rectangle(bx, ly - MmToPx(14), bx + MmToPx(14), ly);

        if (sentence.answer.isEmpty()) continue;
        std::vector<KanjiShape> hints;
        double f = 1;
        const auto hintFor = [](int parts) {
            return FitScale(kLineEndMm - kHintLeftMm, kHintPitchMm * (parts - 1) + kHintSizeMm);
        };
        if (!LoadKanjiShapes({sentence.answer}, MmToPx(kHintSizeMm), hintFor, hints, f)) return false;
        const KanjiShape& hint = hints.front();
        canvas.Pen.Color = ui::clBlack;
        canvas.Pen.Width = MmToPx(0.5);
        for (int p = 0; p < hint.Parts(); ++p) {
            DrawStrokes(canvas, hint.strokes, hint.PartBegin(p), hint.PartEnd(p),
                        MmToPx(kHintLeftMm + kHintPitchMm * f * p), ly);
        }
    }
    DrawPageName(canvas, width, page.name);
    return true;
}

}  // namespace velmora::print
