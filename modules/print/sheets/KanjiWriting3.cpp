// Kanji writing (3) (sheet 4): the parts of several kanji in shuffled rows of five columns, to be
// joined by lines into whole kanji written in the answer boxes.
#include <algorithm>
#include <memory>
#include <numeric>

#include "SheetRenderer.h"
#include "platform/core/Random.h"

namespace velmora::print {
namespace {

constexpr int kMaxKanji = 5;
// Five columns; a kanji of more parts gets a column for each of them, all shrunk to the length
// of five.
constexpr int kColumns = 5;
constexpr double kCellMm = 23;
constexpr double kFirstColumnMm = 28;
constexpr double kColumnPitchMm = 40;
constexpr double kHeaderMm = 5;
const ui::TColor kBarGrey = ui::RGBColor(230, 230, 230);

double ColumnsLengthMm(int columns) { return kColumnPitchMm * (columns - 1) + kCellMm; }

}  // namespace

bool SheetRenderer::DrawKanjiWriting3(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool) {
    BeginSheet(canvas, width, height, false);
    const QStringList kanji = page.wk4.kj.mid(0, kMaxKanji);
    if (kanji.isEmpty()) return false;
    // The rows' cell size: the answers line up with the middle of the rows.
    const int size = MmToPx(kCellMm);

    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 25, QStringLiteral("■字になるように、線でむすんで、？に書いてください！"));

    std::vector<KanjiShape> shapes;
    double f = 1;
    const auto columnsFor = [](int parts) {
        return FitScale(ColumnsLengthMm(kColumns), ColumnsLengthMm(std::max(parts, kColumns)));
    };
    if (!LoadKanjiShapes(kanji, size, columnsFor, shapes, f)) return false;
    const int cell = MmToPx(kCellMm * f);
    // One picture per part, the part's strokes where they stand in the whole kanji.
    std::vector<std::vector<std::unique_ptr<ui::TBitmap>>> parts(static_cast<std::size_t>(kanji.size()));
    int columns = kColumns;
    for (int k = 0; k < kanji.size(); ++k) {
        const KanjiShape& shape = shapes[static_cast<std::size_t>(k)];
        columns = std::max(columns, shape.Parts());
        for (int p = 0; p < shape.Parts(); ++p) {
            auto bitmap = std::make_unique<ui::TBitmap>(cell, cell);
            bitmap->Canvas().Pen.Color = ui::clBlack;
            bitmap->Canvas().Pen.Width = MmToPx(1.2);
            DrawStrokes(bitmap->Canvas(), shape.strokes, shape.PartBegin(p), shape.PartEnd(p), 0, 0);
            parts[static_cast<std::size_t>(k)].push_back(std::move(bitmap));
        }
    }

    // Slots by ascending part count; equal counts keep their list order.
    const int n = static_cast<int>(kanji.size());
    std::vector<int> slotKanji(static_cast<std::size_t>(n));
    std::iota(slotKanji.begin(), slotKanji.end(), 0);
    const auto partCount = [&](int slot) {
        return static_cast<int>(parts[static_cast<std::size_t>(slotKanji[slot])].size());
    };
    std::stable_sort(slotKanji.begin(), slotKanji.end(),
                     [&](int a, int b) { return parts[a].size() < parts[b].size(); });

    for (int c = 0; c < columns; ++c) {
        const double columnMm = kFirstColumnMm + kColumnPitchMm * f * c;
        const int x = MmToPx(columnMm);
        // Slots from the first whose kanji ends in this column or has fewer than two parts on
        // change rows; the ones before keep their own row, so their last part lines up with the
        // answer box.
        int k = 0;
        while (k < n && partCount(k) < c + 2 && partCount(k) >= 2) ++k;
        std::vector<int> rows(static_cast<std::size_t>(n));
        std::iota(rows.begin(), rows.end(), 0);
        platform::RandomShuffle(rows.begin() + k, rows.end());

        UseFontMm(canvas, FontRole::Title, kHeaderMm * f);
        canvas.Brush.Color = ui::clWhite;
        TextAtMm(canvas, columnMm, 37, QStringLiteral("第%1ブロック").arg(c + 1));
        for (int i = 0; i < n; ++i) {
            const int rowTop = MmToPx(45 + 30.0 * rows[static_cast<std::size_t>(i)]);
            const int m = rowTop + size / 2;
            const int y = m - cell / 2;
            if (c < partCount(i)) {
                canvas.Pen.Width = MmToPx(0.2);
                canvas.Pen.Color = canvas.Brush.Color = TintColor(ui::clBlack, 80);
                if (c >= 1) canvas.Ellipse(x - MmToPx(2.6), m - MmToPx(0.8), x - MmToPx(1), m + MmToPx(0.8));
                canvas.Ellipse(x + cell + MmToPx(1), m - MmToPx(0.8), x + cell + MmToPx(2.6), m + MmToPx(0.8));
                canvas.Brush.Color = ui::clWhite;
                canvas.Draw(x, y, *parts[static_cast<std::size_t>(slotKanji[i])][static_cast<std::size_t>(c)]);
                DrawOutline(canvas, x, y, x + cell, y + cell, ui::clGray);
            } else {
                canvas.Pen.Color = canvas.Brush.Color = kBarGrey;
                canvas.Rectangle(x - MmToPx(15 * f), m - MmToPx(3), MmToPx(228), m + MmToPx(3));
                canvas.Brush.Color = ui::clWhite;
            }
        }
    }
    parts.clear();

    for (int i = 0; i < n; ++i) {
        const int m = MmToPx(45 + 30.0 * i) + size / 2;
        canvas.Pen.Color = canvas.Brush.Color = kBarGrey;
        canvas.Rectangle(MmToPx(213), m - MmToPx(3), MmToPx(233), m + MmToPx(3));
        canvas.Polygon({{MmToPx(233), m - MmToPx(5)}, {MmToPx(233), m + MmToPx(5)}, {MmToPx(238), m}});
        canvas.Brush.Color = ui::clWhite;
        canvas.Pen.Color = ui::clBlack;
        canvas.Pen.Width = MmToPx(0.2);
        canvas.Rectangle(MmToPx(243), m - MmToPx(12.5), MmToPx(268), m + MmToPx(12.5));
    }
    DrawPageName(canvas, width, page.name);
    return true;
}

}  // namespace velmora::print
