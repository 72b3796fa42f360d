#include "platform/ui/Bitmap.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include "platform/ui/Exception.h"

namespace velmora::ui {
namespace {

QImage MakeImage(int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(Qt::white);
    return image;
}

}  // namespace

TBitmap::TBitmap() : canvas_(&image_) {}

TBitmap::TBitmap(int width, int height) : image_(MakeImage(width, height)), canvas_(&image_) {}

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    QImage resized = MakeImage(width, height);
    if (!resized.isNull() && !image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
}

std::uint8_t* TBitmap::ScanLine(int y) {
    if (y < 0 || y >= Height()) return nullptr;
    return image_.scanLine(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= Height()) return nullptr;
    return image_.constScanLine(y);
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    TransparentMode = tmFixed;
}

TColor TBitmap::TransparentColor() const {
    if (TransparentMode == tmFixed || image_.isNull()) return transparentColor_;
    return FromQColor(image_.pixelColor(0, Height() - 1));
}

void TBitmap::Assign(const TGraphic& source) {
    const QImage drawn = source.DrawingImage();
    image_ = drawn.isNull() ? QImage() : drawn.convertToFormat(QImage::Format_BGR888);
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
        image_ = bitmap->image_.copy();
        Transparent = bitmap->Transparent;
        TransparentMode = bitmap->TransparentMode;
        transparentColor_ = bitmap->transparentColor_;
    }
}

void TBitmap::LoadFromFile(const QString& path) {
    if (!QFile::exists(path)) throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(path));
    QImage loaded(path);
    if (loaded.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid: %1").arg(path));
    image_ = loaded.convertToFormat(QImage::Format_BGR888);
}

void TBitmap::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image_.save(&file, "BMP") || !file.commit()) {
        throw EFOpenError(QStringLiteral("Cannot create file \"%1\"").arg(path));
    }
}

QImage TBitmap::DrawingImage() const {
    if (!Transparent || image_.isNull()) return image_;
    QImage result = image_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToQColor(TransparentColor()).rgb() & 0xFFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
        }
    }
    return result;
}

}  // namespace velmora::ui
