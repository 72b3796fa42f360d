#pragma once
// The JPEG picture class, encoded and decoded with libjpeg.
#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/ui/Graphic.h"

namespace velmora::ui {

class TBitmap;

// Scans a progressive JPEG may have; one with more is refused as no picture.
inline constexpr int kMaxJpegScans = 100;

// Decodes a JPEG stream into a 24-bit image; EInvalidGraphic when it is not one (or has more
// than kMaxJpegScans scans).
QImage DecodeJpeg(const QByteArray& data);
// Encodes an image as a baseline JPEG of the given quality (1..100).
QByteArray EncodeJpeg(const QImage& image, int quality);

class TJPEGImage : public TGraphic {
public:
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    QImage DrawingImage() const override { return image_; }

    // The picture class's default quality.
    int CompressionQuality = 90;

    // Takes the picture of any graphic (a bitmap's transparency is not kept).
    void Assign(const TGraphic& source);
    // EFOpenError when the file cannot be read, EInvalidGraphic when it is no JPEG.
    void LoadFromFile(const QString& path);
    // Written through a temporary file that replaces the target; EFOpenError on failure.
    void SaveToFile(const QString& path) const;

private:
    QImage image_;
};

}  // namespace velmora::ui
