#include "SheetGlyphs.h"

#include <QFontMetrics>
#include <cmath>
#include <cstdlib>

#include "modules/shared/LookAlikes.h"

namespace velmora::print {
namespace {

// Where the baseline of a Japanese face lies in its em box, from the box's top: the ideographic
// em box of these faces spans 0.88 em above the baseline and 0.12 em below it.
constexpr double kEmBoxAscent = 0.88;
// How far from the top and the right edge of its cell vertical print sets "、", "。" and the
// small kana, as a share of the cell's half.
constexpr double kUpperRightMargin = 0.25;

const QChar kProlongedSoundMark(0x30FC);  // ー
const QChar kRightArrow(0x2192);          // →
const QChar kIdeographicComma(0x3001);    // 、
const QChar kIdeographicStop(0x3002);     // 。

// The offset, on the page, that moves a turned character's ink into the upper right of its
// cell as read. The canvas turns a glyph a quarter anticlockwise about the middle of its cell,
// which is one advance wide on the page and the em box tall: in the glyph's upright frame,
// centred there, the cell spans ±em/2 across (its right goes up the page) and ±advance/2 down
// (its top goes to the page's left; a proportional face gives punctuation half an em).
QPoint UpperRightShift(const ui::TCanvas& canvas, QChar c) {
    const QFontMetrics metrics(canvas.Font.ToQFont());
    const double em = std::abs(canvas.Font.Height());
    const double advance = metrics.horizontalAdvance(c);
    const QRect ink = metrics.boundingRect(c);
    if (ink.isEmpty()) return {};
    const double inkRight = -advance / 2 + ink.left() + ink.width();
    const double inkTop = (metrics.ascent() - metrics.descent()) / 2.0 + ink.top();
    const double right = (1 - kUpperRightMargin) * em / 2 - inkRight;   // towards the glyph's right
    const double up = -(1 - kUpperRightMargin) * advance / 2 - inkTop;  // towards its top (negative)
    // Turned a quarter anticlockwise, the glyph's right points up the page and its top to the left.
    return {static_cast<int>(std::lround(up)), static_cast<int>(std::lround(-right))};
}

}  // namespace

VerticalForm VerticalFormOf(QChar c) {
    if (c == kProlongedSoundMark || c == kRightArrow) return VerticalForm::AlongTheColumn;
    if (c == kIdeographicComma || c == kIdeographicStop) return VerticalForm::UpperRight;
    if (modules::IsSmallKana(c.unicode())) return VerticalForm::UpperRight;
    return VerticalForm::Turned;
}

int EmBoxOffset(const ui::TCanvas& canvas) {
    const double em = std::abs(canvas.Font.Height());
    const QFontMetrics metrics(canvas.Font.ToQFont());
    // A vertical face turns each glyph about the middle of its cell: that middle goes to the
    // middle of the em box.
    if (canvas.Font.IsVertical()) return static_cast<int>(std::lround((em - metrics.ascent() - metrics.descent()) / 2));
    return static_cast<int>(std::lround(kEmBoxAscent * em)) - metrics.ascent();
}

void DrawSheetText(ui::TCanvas& canvas, int x, int y, const QString& text) {
    const ui::TBrushStyle style = canvas.Brush.Style;
    canvas.Brush.Style = ui::bsClear;
    if (!canvas.Font.IsVertical()) {
        canvas.TextOut(x, y + EmBoxOffset(canvas), text);
        canvas.Brush.Style = style;
        return;
    }
    const QString verticalFace = canvas.Font.Name();
    int cx = x;
    for (const QChar c : text) {
        const int advance = canvas.TextWidth(QString(c));
        switch (VerticalFormOf(c)) {
            case VerticalForm::Turned:
                canvas.TextOut(cx, y + EmBoxOffset(canvas), QString(c));
                break;
            case VerticalForm::AlongTheColumn:
                // The same face unturned: on the turned page its glyph lies along the column.
                canvas.Font.SetName(verticalFace.mid(1));
                canvas.TextOut(cx, y + EmBoxOffset(canvas), QString(c));
                canvas.Font.SetName(verticalFace);
                break;
            case VerticalForm::UpperRight: {
                const QPoint shift = UpperRightShift(canvas, c);
                canvas.TextOut(cx + shift.x(), y + EmBoxOffset(canvas) + shift.y(), QString(c));
                break;
            }
        }
        cx += advance;
    }
    canvas.Brush.Style = style;
}

}  // namespace velmora::print
