/*
 * Draws an emoji centred on a white square and encodes such a picture as JPEG. DrawEmoji gives a
 * null image unless the emoji font itself can supply the glyph, so a caller can test for that
 * before encoding.
 */
#include "WordPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include "platform/ui/Jpeg.h"

namespace velmora::tools {
namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

// Qt substitutes another family when the requested one is not installed, so the name is compared
// as well. Only the first code point of a sequence is looked up.
bool FontHasGlyphs(const QFont& font, const QString& emoji) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != kEmojiFamily) return false;
    const uint first = emoji.toUcs4().value(0);
    return raw.supportsCharacter(first);
}

}  // namespace

QImage DrawEmoji(const QString& emoji, int size) {
    QFont font(kEmojiFamily);
    // Three quarters of the side leaves a margin: 225 pixels for a 300-pixel picture.
    font.setPixelSize(size * 3 / 4);
    font.setStyleStrategy(QFont::NoFontMerging);
    if (emoji.isEmpty() || !FontHasGlyphs(font, emoji)) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, emoji);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

QByteArray WordPictureJpeg(const QImage& picture) { return ui::EncodeJpeg(picture, 90); }

}  // namespace velmora::tools
