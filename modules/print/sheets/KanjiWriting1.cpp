// Kanji writing (1) (sheet 2): each kanji built part by part, a clue word over every part.
#include <limits>

#include "SheetRenderer.h"
#include "platform/core/Random.h"

namespace velmora::print {
namespace {

// Kanji past the fifth are dropped. At 55 mm a column from 14 mm, the fifth starts at 234 mm and
// its two full-size cells end at 280 mm.
constexpr int kMaxKanji = 5;
constexpr double kCellMm = 23;
// Leaves 9 mm between one cell and the next at full size, which the 6 mm clue and its 1 mm gap
// have to fit into.
constexpr double kPartPitchMm = 32;
constexpr double kClueMm = 6;
// Five parts fill the page; a kanji of more parts shrinks the rows to the same length.
constexpr int kPartsOnAPage = 5;

// The tint of the frame in the writing cell; the fifth part and those after it share plain silver.
ui::TColor PartColor(int part) {
    switch (part) {
        case 0:
            return SheetRenderer::TintColor(ui::clRed, 20);
        case 1:
            return SheetRenderer::TintColor(ui::clBlue, 20);
        case 2:
            return SheetRenderer::TintColor(ui::clGreen, 20);
        case 3:
            return SheetRenderer::TintColor(ui::clYellow, 20);
        default:
            return ui::clSilver;
    }
}

// Counts from the start of the part, not of the kanji, so every part begins again at red; its
// fourth stroke and later ones are black.
ui::TColor StrokeColor(int strokeInPart) {
    switch (strokeInPart) {
        case 0:
            return ui::clRed;
        case 1:
            return ui::clBlue;
        case 2:
            return ui::clGreen;
        default:
            return ui::clBlack;
    }
}

}  // namespace

// Each kanji takes one column, with a row per part holding a model cell on the left and a writing
// cell on the right. False means that there was no kanji or that the shapes failed to load; by
// then the sheet has been begun, and in the second case the title is drawn too.
bool SheetRenderer::DrawKanjiWriting1(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool) {
    BeginSheet(canvas, width, height, false);
    QStringList kanji = page.wk1.kj.mid(0, kMaxKanji);
    if (kanji.isEmpty()) return false;
    // Shuffled before the shapes are loaded, because shapes[j] is later taken as the shape of
    // kanji[j].
    platform::RandomShuffle(kanji.begin(), kanji.end());

    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 20, QStringLiteral("■言葉を手がかりに書こう！"));
    std::vector<KanjiShape> shapes;
    double scale = 1;
    // Five parts span 32 * 4 + 23 = 151 mm and six would need 183 mm. The one resulting scale
    // applies to every column, so cells of equal part number stay level.
    const auto rowsFor = [](int parts) {
        return FitScale(kPartPitchMm * (kPartsOnAPage - 1) + kCellMm, kPartPitchMm * (parts - 1) + kCellMm);
    };
    if (!LoadKanjiShapes(kanji, MmToPx(kCellMm), rowsFor, shapes, scale)) return false;
    const int size = MmToPx(kCellMm * scale);
    for (int j = 0; j < kanji.size(); ++j) {
        const KanjiShape& shape = shapes[static_cast<std::size_t>(j)];
        const int modelX = MmToPx(14 + 55.0 * j);
        const int writeX = modelX + size;
        for (int t = 0; t < shape.Parts(); ++t) {
            const int y = MmToPx(40 + kPartPitchMm * scale * t);
            const int begin = shape.PartBegin(t);
            const int end = shape.PartEnd(t);

            // Writing cell: outline, guide cross, and the frame around where the part stands.
            canvas.Pen.Width = MmToPx(0.2);
            canvas.Pen.Color = ui::clBlack;
            canvas.Brush.Color = ui::clWhite;
            canvas.Rectangle(writeX, y, writeX + size, y + size);
            DrawGuideCross(canvas, writeX, y, size, ui::clSilver);
            // Starts inside out, so that a part without points leaves left > right and gets no
            // frame.
            int left = size, top = size, right = 0, bottom = 0;
            for (int s = begin; s < end; ++s) {
                for (const auto& p : shape.strokes[s]) {
                    left = std::min(left, p.x);
                    top = std::min(top, p.y);
                    right = std::max(right, p.x);
                    bottom = std::max(bottom, p.y);
                }
            }
            if (left <= right && top <= bottom) {
                // Half the 1.2 mm pen of the model strokes, so the frame allows for their
                // thickness and not just their centre lines.
                const int grow = MmToPx(0.6);
                DrawOutline(canvas, writeX + left - grow, y + top - grow, writeX + right + grow, y + bottom + grow,
                            PartColor(t));
            }

            // Model cell: the earlier parts in silver, then this part from its last stroke to its
            // first, so that the first stroke lies on top.
            canvas.Pen.Width = MmToPx(1);
            canvas.Pen.Color = ui::clSilver;
            // Empty for the first part, where begin is 0.
            DrawStrokes(canvas, shape.strokes, 0, begin, modelX, y);
            canvas.Pen.Width = MmToPx(1.2);
            for (int s = end - 1; s >= begin; --s) {
                canvas.Pen.Color = StrokeColor(s - begin);
                DrawStrokes(canvas, shape.strokes, s, s + 1, modelX, y);
            }

            // A part without a clue still has both cells; the clue must stay the last step of the
            // loop body for this skip to be harmless.
            if (t >= shape.clues.size()) continue;
            UseFontMm(canvas, FontRole::Title, kClueMm * scale);
            canvas.Brush.Color = ui::clWhite;
            const QString& clue = shape.clues[t];
            // A clue wider than the cell gives a negative offset and overhangs both sides equally.
            // Width and height are measured with the clue font, so it has to be selected first.
            const int clueX = writeX + (size - canvas.TextWidth(clue)) / 2;
            DrawSheetText(canvas, clueX, y - CharacterHeight(canvas) - MmToPx(1), clue);
        }
    }
    DrawPageName(canvas, width, page.name);
    return true;
}

}  // namespace velmora::print
