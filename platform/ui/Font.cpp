/*
 * Holds a font description and turns it into a QFont on request. The setters store a value only
 * when it differs and then run OnChange through Changed, so a handler that sets the same value
 * again does not loop. ToQFont resolves the family first, then the style, and last the signed
 * height.
 */
#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/ui/FontNames.h"

namespace velmora::ui {
namespace {

// Pixel size whose ascent + descent equals the requested cell height.
int PixelSizeForCellHeight(QFont font, int cellHeight) {
    // Measured at 1000 pixels to keep rounding small, then scaled: if ascent + descent is 1200
    // there, a cell of 24 gives 24 * 1000 / 1200 = 20.
    constexpr int kProbe = 1000;
    font.setPixelSize(kProbe);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    if (cell <= 0) return cellHeight;
    return std::max(1, static_cast<int>(std::lround(cellHeight * kProbe / cell)));
}

}  // namespace

TFont::TFont() = default;

void TFont::SetName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

int TFont::Size() const { return static_cast<int>(std::lround(-height_ * 72.0 / 96.0)); }

// 8 points give 10.67, stored as -11; Size turns that into 8.25 and returns 8.
void TFont::SetSize(int points) { SetHeight(-static_cast<int>(std::lround(points * 96.0 / 72.0))); }

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

bool TFont::IsVertical() const { return name_.startsWith(QLatin1Char('@')); }

QFont TFont::ToQFont() const {
    QFont font(ResolveFontName(name_).family);
    font.setBold(style_ & fsBold);
    font.setItalic(style_ & fsItalic);
    font.setUnderline(style_ & fsUnderline);
    font.setStrikeOut(style_ & fsStrikeOut);
    if (height_ < 0) {
        font.setPixelSize(-height_);
    } else if (height_ > 0) {
        // Bold and italic are set before this, since they can change the metrics measured here.
        font.setPixelSize(PixelSizeForCellHeight(font, height_));
    } else {
        font.setPixelSize(11);  // height 0 stands for the face's default size
    }
    return font;
}

// Copies the fields directly so that OnChange runs once, not per field; this font keeps its own
// OnChange.
void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

}  // namespace velmora::ui
