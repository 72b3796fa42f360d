// The hiragana word search (sheet 0) and the hiragana fill-in quiz (sheet 6).
#include "SheetRenderer.h"
#include "SheetText.h"

#include <algorithm>

namespace velmora::print {
namespace {

constexpr int kMaxWords = 5;

// The underline under the joined words, in the grey of TintColor(black, 70).
void Underline(ui::TCanvas& canvas, int x, int y, int length, int penWidth, int restoreWidth) {
    canvas.Pen.Color = SheetRenderer::TintColor(ui::clBlack, 70);
    canvas.Pen.Width = penWidth;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + length, y);
    canvas.Pen.Width = restoreWidth;
}

}  // namespace

bool SheetRenderer::DrawHiraganaSearch(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height,
                                       bool vertical) {
    BeginSheet(canvas, width, height, vertical);
    const QStringList words = page.rh.wd.mid(0, kMaxWords);
    const QStringList rows = page.rh.sr.mid(0, kMaxWords);
    if (words.isEmpty()) return false;

    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 25, QStringLiteral("■ことば・さがしに挑戦！"));
    UseFontMm(canvas, FontRole::Instructions, 5);
    TextAtMm(canvas, 25, 38,
             vertical ? QStringLiteral("左のことばが３個ずつ かくれています。")
                      : QStringLiteral("下のことばが３個ずつ 下にかくれています。"));
    TextAtMm(canvas, 25, 45, QStringLiteral("見つけたら、○をして、ふりがなを書いてください。"));

    // Every row fits the page, and the word line, at most as large as the rows, fits it too.
    const int body = rows.isEmpty() ? MmToPx(kBodyStartMm) : FitRowsHeight(canvas, FontRole::Body, rows, 20, width);
    const QString joined = words.join(kWordGap);
    UseFont(canvas, FontRole::Body, FitRowsHeight(canvas, FontRole::Body, {joined}, 30, width, body));
    TextAtMm(canvas, 30, 55, joined);
    Underline(canvas, MmToPx(30), MmToPx(vertical ? 54 : 63), canvas.TextWidth(joined), MmToPx(0.2), MmToPx(1));
    UseFont(canvas, FontRole::Body, body);

    for (int row = 0; row < rows.size(); ++row) TextAtMm(canvas, 20, 80 + 25.0 * row, rows[row]);
    DrawPageName(canvas, width, page.name);
    return true;
}

bool SheetRenderer::DrawHiraganaQuiz(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height,
                                     bool vertical) {
    BeginSheet(canvas, width, height, vertical);
    const QStringList words = page.rh.wd.mid(0, kMaxWords);
    if (words.isEmpty()) return false;

    UseFontMm(canvas, FontRole::Title, 7);
    TextAtMm(canvas, 20, 25, QStringLiteral("■あなうめクイズに挑戦！"));
    UseFontMm(canvas, FontRole::Instructions, 5);
    TextAtMm(canvas, 103, 28, QStringLiteral("四角に入る読み方を考えて、できるだけ早く読もう"));

    // The largest height from 9 mm at which a row of all the words, with the gaps between them,
    // and the word line at a millimetre less fit the page; words that never fit are drawn at one
    // pixel.
    const QString joined = words.join(kWordGap);
    int h = MmToPx(9);
    for (; h > 1; --h) {
        UseFont(canvas, FontRole::Body, h);
        int row = MmToPx(kQuizRowLeftMm) + MmToPx(kQuizGapMm) * (static_cast<int>(words.size()) - 1) + MmToPx(0.5);
        for (const QString& word : words) row += canvas.TextWidth(word);
        UseFont(canvas, FontRole::Body, h - MmToPx(1));
        const int line = MmToPx(30) + canvas.TextWidth(joined);
        if (std::max(row, line) <= RightEdge(width)) break;
    }

    UseFont(canvas, FontRole::Body, h - MmToPx(1));
    TextAtMm(canvas, 30, 45, joined);
    Underline(canvas, MmToPx(30), MmToPx(vertical ? 44 : 52), canvas.TextWidth(joined), MmToPx(0.2), MmToPx(1));

    for (int r = 0; r < 4; ++r) {
        const int y = MmToPx(65 + 27.0 * r);
        DrawQuizRow(canvas, page.rk.idx[r], static_cast<int>(words.size()), y, MmToPx(1), h * 10 / 9,
                    [&](int index, int x) {
                        UseFont(canvas, FontRole::Body, h);
                        const QString& word = words[index];
                        const int w = canvas.TextWidth(word);
                        canvas.Pen.Color = canvas.Brush.Color = ui::RGBColor(238, 238, 238);
                        canvas.Rectangle(x - MmToPx(0.5), y - MmToPx(1), x + w + MmToPx(0.5), y + h + MmToPx(1));
                        const int draw = RandomBelow(static_cast<int>(word.size()) + 1);
                        DrawSheetText(canvas, x, y + MmToPx(1), BoxOneCharacter(word, draw));
                        return w;
                    });
    }
    return true;
}

}  // namespace velmora::print
