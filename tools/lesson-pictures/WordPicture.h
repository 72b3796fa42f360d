#pragma once
// A word's picture for the lessons: its emoji drawn from the colour emoji font, centred on white,
// as the baseline JPEG the lessons load.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace velmora::tools {

constexpr int kWordPictureSize = 300;

// The emoji on a white square of `size` pixels; a null image when the font has no glyph for it.
QImage DrawEmoji(const QString& emoji, int size = kWordPictureSize);

// The JPEG bytes of the picture (same input, same bytes).
QByteArray WordPictureJpeg(const QImage& picture);

}  // namespace velmora::tools
