// Kanji writing (2) (sheet 3): parts added up to a kanji, and kanji with strokes left out.
#include "SheetRenderer.h"
#include "platform/core/Random.h"

namespace velmora::print {
namespace {

constexpr int kMaxKanji = 5;
constexpr int kAdditionRows = 2;
constexpr double kCellMm = 30;
constexpr double kCellPitchMm = 42;
// From the first part cell to the answer cell: one pitch per part and 15 mm more.
constexpr double kAnswerGapMm = 15;
// The row was laid out for five parts: a kanji of more parts shrinks its row to that length.
constexpr int kDesignedParts = 5;
constexpr double kRowLeftMm = 30;

double RowLengthMm(int parts) { return kCellPitchMm * parts + kAnswerGapMm + kCellMm; }

// The strokes left out of the kanji to be completed: the 3rd and 4th of every four.
bool LeftOut(int stroke) { return stroke < 12 && stroke % 4 >= 2; }

}  // namespace

bool SheetRenderer::DrawKanjiWriting2(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool) {
    BeginSheet(canvas, width, height, false);
    QStringList kanji = page.wk2.kj.mid(0, kMaxKanji);
    if (kanji.isEmpty()) return false;
    platform::RandomShuffle(kanji.begin(), kanji.end());
    const int size = MmToPx(kCellMm);

    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 25, QStringLiteral("■たして、かん字を書こう！"));
    const auto cell = [&](int x, int y, int cellSize, ui::TColor outline) {
        canvas.Pen.Width = MmToPx(0.2);
        DrawGuideCross(canvas, x, y, cellSize, ui::clSilver);
        DrawOutline(canvas, x, y, x + cellSize, y + cellSize, outline);
    };
    const auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };

    for (int j = 0; j < std::min<int>(kAdditionRows, kanji.size()); ++j) {
        std::vector<KanjiShape> row;
        double f = 1;
        const auto rowFor = [](int parts) { return FitScale(RowLengthMm(kDesignedParts), RowLengthMm(parts)); };
        if (!LoadKanjiShapes({kanji[j]}, size, rowFor, row, f)) return false;
        const KanjiShape& shape = row.front();
        // Millimetres of the row, shrunk with it.
        const auto mm = [&](double length) { return MmToPx(length * f); };
        const int cellSize = mm(kCellMm);
        const int y = MmToPx(35 + 35.0 * j);
        const int m = y + cellSize / 2;
        const int n = shape.Parts();
        for (int o = 0; o <= n; ++o) {
            const bool answer = o == n;
            const int x = MmToPx(kRowLeftMm + f * (answer ? kAnswerGapMm + kCellPitchMm * n : kCellPitchMm * o));
            cell(x, y, cellSize, answer ? ui::clBlack : ui::clGray);
            canvas.Pen.Width = MmToPx(0.8);
            if (answer) {
                canvas.Pen.Color = ui::clBlack;
                line(x - mm(17), m - mm(1.2), x - mm(10), m - mm(1.2));
                line(x - mm(17), m + mm(1.2), x - mm(10), m + mm(1.2));
                continue;
            }
            if (o > 0) {
                canvas.Pen.Color = ui::clGray;
                line(x - mm(9), m, x - mm(3), m);
                line(x - mm(6), m - mm(3), x - mm(6), m + mm(3));
            }
            canvas.Pen.Color = ui::clBlack;
            canvas.Pen.Width = MmToPx(1.2);
            DrawStrokes(canvas, shape.strokes, shape.PartBegin(o), shape.PartEnd(o), x, y);
        }
    }

    UseFontMm(canvas, FontRole::Title, 7);
    canvas.Brush.Color = ui::clWhite;
    TextAtMm(canvas, 20, 110, QStringLiteral("■たりない部品を加えて、右に漢字を書いてください。"));
    for (int u = 0; u < kanji.size(); ++u) {
        const int x = MmToPx(30 + 80.0 * (u % 3));
        const int y = MmToPx(120 + 40.0 * (u / 3));
        const modules::StrokeList strokes = LoadStrokes(kanji[u], size);
        canvas.Pen.Color = ui::clBlack;
        canvas.Pen.Width = MmToPx(1);
        for (int s = 0; s < static_cast<int>(strokes.size()); ++s) {
            if (!LeftOut(s)) DrawStrokes(canvas, strokes, s, s + 1, x, y);
        }
        cell(x + size, y, size, ui::clBlack);
    }
    DrawPageName(canvas, width, page.name);
    return true;
}

}  // namespace velmora::print
