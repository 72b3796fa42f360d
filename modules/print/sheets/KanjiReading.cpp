// The kanji reading sheet (sheet 1): a fill-in quiz of the readings above, a word search below.
#include "SheetRenderer.h"
#include "SheetText.h"

#include <algorithm>
#include <vector>

namespace velmora::print {
namespace {

constexpr int kMaxWords = 5;
constexpr int kMaxRows = 4;
constexpr double kWordListLeftMm = 125;
// Between the end of the instructions and the word list.
constexpr double kInstructionGapMm = 2;

}  // namespace

bool SheetRenderer::DrawKanjiReading(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height,
                                     bool vertical) {
    BeginSheet(canvas, width, height, vertical);
    const QStringList words = page.rk.wd.mid(0, kMaxWords);
    if (words.isEmpty()) return false;
    QStringList readings;
    for (int i = 0; i < words.size(); ++i) readings << SheetReading(page.rk.ym, i);
    const QStringList rows = page.rk.sr.mid(0, kMaxRows);

    // Upper half: the fill-in quiz.
    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 10, QStringLiteral("■あなうめクイズに挑戦！"));
    UseFontMm(canvas, FontRole::Instructions, 5);
    TextAtMm(canvas, 103, 13, QStringLiteral("四角に入る読み方を考えて、できるだけ早く書こう"));
    const int wordCount = static_cast<int>(words.size());
    // Words at 9 mm and readings at 7 mm, or both smaller in that ratio, so that a row of all the
    // words with the gaps between them fits the page.
    int wordHeight = MmToPx(9);
    const auto readingHeight = [&] { return wordHeight * 7 / 9; };
    const auto slotWidth = [&](int index) {
        UseFont(canvas, FontRole::Body, wordHeight);
        const int wordWidth = canvas.TextWidth(words[index]);
        UseFont(canvas, FontRole::Body, readingHeight());
        return std::max(wordWidth, canvas.TextWidth(readings[index]));
    };
    for (; wordHeight > 1; --wordHeight) {
        int row = MmToPx(kQuizRowLeftMm) + MmToPx(kQuizGapMm) * (wordCount - 1) + MmToPx(0.5);
        for (int i = 0; i < wordCount; ++i) row += slotWidth(i);
        if (row <= RightEdge(width)) break;
    }
    for (int j = 0; j < 4; ++j) {
        const int y = MmToPx(22 + 22.0 * j);
        DrawQuizRow(canvas, page.rk.idx[j], wordCount, y, MmToPx(5), MmToPx(10), [&](int index, int x) {
            const int w = slotWidth(index);
            canvas.Pen.Color = canvas.Brush.Color = ui::RGBColor(238, 238, 238);
            canvas.Rectangle(x - MmToPx(0.5), y - MmToPx(0.5), x + w + MmToPx(0.5), y + MmToPx(17));
            UseFont(canvas, FontRole::Body, readingHeight());
            DrawSheetText(canvas, x, y, MaskReading(readings[index]));
            UseFont(canvas, FontRole::Body, wordHeight);
            DrawSheetText(canvas, x, y + MmToPx(8), words[index]);
            return w;
        });
    }

    // Lower half: the word search.
    canvas.Brush.Color = ui::clWhite;
    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 115, QStringLiteral("■ことば・さがしに挑戦！"));
    // Two lines at 5 mm from 30 mm run into the word list at 125 mm in our fixed-pitch face,
    // where the proportional one ended before it: the lines are drawn at the largest height up to
    // 5 mm at which the longer one ends a gap before the list.
    const QString searchInstruction = vertical ? QStringLiteral("下のことばが３個ずつ 左にかくれています。")
                                               : QStringLiteral("右のことばが３個ずつ 下にかくれています。");
    const QString markInstruction = QStringLiteral("見つけたら、○をして、ふりがなを書いてください。");
    UseFont(canvas, FontRole::Instructions,
            FitHeight(canvas, FontRole::Instructions, MmToPx(5), {searchInstruction, markInstruction},
                      MmToPx(kWordListLeftMm - kInstructionGapMm) - MmToPx(30)));
    TextAtMm(canvas, 30, 123, searchInstruction);
    TextAtMm(canvas, 30, 128, markInstruction);

    const QString list = words.join(kWordGap);
    const int listHeight = FitRowsHeight(canvas, FontRole::Instructions, {list}, kWordListLeftMm, width);
    UseFont(canvas, FontRole::Instructions, listHeight);
    TextAtMm(canvas, kWordListLeftMm, 122, list);
    const int listWidth = canvas.TextWidth(list);

    // Readings above the list, each over its word as the list stands, all at one size up to 4 mm
    // at which each ends a millimetre before the next word begins (the last before the margin).
    std::vector<int> wordLeft{MmToPx(kWordListLeftMm)};
    for (int c = 0; c < wordCount; ++c) wordLeft.push_back(wordLeft.back() + canvas.TextWidth(kWordGap + words[c]));
    int overListHeight = MmToPx(4);
    for (; overListHeight > 1; --overListHeight) {
        UseFont(canvas, FontRole::Instructions, overListHeight);
        bool apart = true;
        for (int c = 0; c < wordCount && apart; ++c) {
            const int end =
                c + 1 < wordCount ? wordLeft[static_cast<std::size_t>(c) + 1] - MmToPx(1) : RightEdge(width);
            apart = wordLeft[static_cast<std::size_t>(c)] + canvas.TextWidth(SpacedReading(readings[c])) <= end;
        }
        if (apart) break;
    }
    UseFont(canvas, FontRole::Instructions, overListHeight);
    for (int c = 0; c < wordCount; ++c)
        DrawSheetText(canvas, wordLeft[static_cast<std::size_t>(c)], MmToPx(117), SpacedReading(readings[c]));
    canvas.Pen.Color = ui::clGray;
    canvas.Pen.Width = MmToPx(0.3);
    canvas.MoveTo(MmToPx(kWordListLeftMm), MmToPx(vertical ? 121 : 130));
    canvas.LineTo(MmToPx(kWordListLeftMm) + listWidth, MmToPx(vertical ? 121 : 130));

    UseFont(canvas, FontRole::Body,
            rows.isEmpty() ? MmToPx(kBodyStartMm) : FitRowsHeight(canvas, FontRole::Body, rows, 20, width));
    for (int k = 0; k < rows.size(); ++k) TextAtMm(canvas, 20, 140 + 15.0 * k, rows[k]);

    DrawPageName(canvas, width, page.name);
    return true;
}

}  // namespace velmora::print
