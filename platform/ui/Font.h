#pragma once
// A font as the class library describes it. Height follows the Windows sign rule:
// negative = character (em) height in pixels, positive = cell height (ascent + descent).
#include <QFont>
#include <QString>
#include <functional>

#include "platform/ui/Types.h"

namespace velmora::ui {

using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1u << 0;
constexpr TFontStyles fsItalic = 1u << 1;
constexpr TFontStyles fsUnderline = 1u << 2;
constexpr TFontStyles fsStrikeOut = 1u << 3;

class TFont {
public:
    TFont();

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points at 96 pixels per inch: Height = -Size * 96 / 72, rounded.
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);

    // True for the "@" vertical-writing variants: full-width glyphs are drawn turned a
    // quarter turn anticlockwise, so the text reads top to bottom when the page is turned.
    bool IsVertical() const;

    // The installed font this describes, with its pixel size resolved from Height.
    QFont ToQFont() const;

    void Assign(const TFont& other);

    // Called after every change; controls use it to apply the font to their widget.
    std::function<void()> OnChange;

private:
    void Changed();

    QString name_ = QStringLiteral("Tahoma");
    int height_ = -11;
    TColor color_ = clBlack;
    TFontStyles style_ = 0;
};

}  // namespace velmora::ui
