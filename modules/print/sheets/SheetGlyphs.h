#pragma once
// How the sheets set their characters: text placed by the em box of its characters, and the
// vertical forms of the "@" faces. A vertical sheet is drawn like a horizontal one and read turned
// a quarter clockwise, so each character of a vertical face is turned in its own cell to stand
// upright when read; the few whose vertical form in print is another shape or place get it here.
#include <QChar>
#include <QString>

#include "platform/ui/Canvas.h"

namespace velmora::print {

enum class VerticalForm {
    Turned,          // turned in its cell, as the face's glyph stands in horizontal writing
    AlongTheColumn,  // not turned: the prolonged sound mark and the arrow run down the column
    UpperRight,      // turned, and moved into the upper right of its cell as read: "、", "。", small kana
};

VerticalForm VerticalFormOf(QChar c);

// Pixels from the top of the current font's cell down to the top of its em box, negated.
int EmBoxOffset(const ui::TCanvas& canvas);

// Draws `text` in the canvas's font, the top-left corner of the em box of its first character
// (one character height tall) at (x, y). The faces standing in for the Windows ones have cells
// taller than their character height, with room above the em box that would push the characters
// down onto the lines the sheets draw under them; the brush is clear, as a filled cell would cut
// into the line above or below. A vertical face sets every character in its vertical form; the
// text keeps its horizontal advance, so widths measured with TextWidth hold.
void DrawSheetText(ui::TCanvas& canvas, int x, int y, const QString& text);

}  // namespace velmora::print
