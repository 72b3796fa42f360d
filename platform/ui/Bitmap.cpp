/*
 * Holds a picture as a 24-bit QImage and moves it between files, canvas and other graphics.
 * Loading reads the file's bytes, checks a BMP's headers, lets Qt decode within a size limit and
 * converts the result to blue, green, red order. The canvas draws straight into the same image, so
 * scan lines and drawing calls see each other's changes. Transparency is not stored in the pixels:
 * DrawingImage works it out from the key colour each time it is asked for.
 */
#include "platform/ui/Bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

#include "platform/ui/Exception.h"
#include "platform/ui/PictureFile.h"

namespace velmora::ui {
namespace {

QImage MakeImage(int width, int height) {
    // A size without area gives a null image, which the rest of the class treats as an empty
    // bitmap.
    if (width <= 0 || height <= 0) return QImage();
    QImage image(width, height, QImage::Format_BGR888);
    // QImage leaves new pixels uninitialised, so the white has to be written.
    image.fill(Qt::white);
    return image;
}

std::uint32_t Le16(const QByteArray& data, qsizetype at) {
    // The bytes go through uint8_t because char may be signed and a byte such as 0xFF would spread
    // its sign into the upper bits. Bytes 0x36 0x01 give 0x0136, or 310.
    return static_cast<std::uint8_t>(data[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[at + 1])) << 8;
}

std::uint32_t Le32(const QByteArray& data, qsizetype at) { return Le16(data, at) | Le16(data, at + 2) << 16; }

// The BMP file and info headers checked against the file before Qt decodes it: the header sizes
// the decoder knows, a picture size within the limits (a negative height is a top-down picture,
// a negative width nothing), and pixel data that lies inside the file.
bool BitmapHeaderIsSound(const QByteArray& data) {
    constexpr qsizetype kFileHeader = 14;
    // The info header's size field takes bytes 14 to 17, so 18 bytes must exist before it is read.
    if (data.size() < kFileHeader + 4) return false;
    const std::uint32_t infoSize = Le32(data, 14);
    if (infoSize != 12 && infoSize != 16 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
        infoSize != 108 && infoSize != 124) {
        return false;
    }
    // From here the fields read below lie inside the data: the 12-byte header ends at 26, just
    // after its last field at 24, and the 16-byte one at 30, after its field at 28.
    if (data.size() < kFileHeader + static_cast<qsizetype>(infoSize)) return false;
    long long width = 0, height = 0;
    std::uint32_t planes = 0, bitsPerPixel = 0, compression = 0;
    if (infoSize == 12) {
        width = Le16(data, 18);
        height = Le16(data, 20);
        planes = Le16(data, 22);
        bitsPerPixel = Le16(data, 24);
    } else {
        width = static_cast<std::int32_t>(Le32(data, 18));
        height = static_cast<std::int32_t>(Le32(data, 22));
        planes = Le16(data, 26);
        bitsPerPixel = Le16(data, 28);
        // A 16-byte header ends before the compression field at offset 30; its pixels count as
        // uncompressed.
        compression = infoSize >= 20 ? Le32(data, 30) : 0;
    }
    // Held in 64 bits, so even the lowest 32-bit height can be negated without overflow.
    if (height < 0) height = -height;
    if (!PictureSizeAllowed(width, height) || planes != 1) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
        bitsPerPixel != 32) {
        return false;
    }
    const long long offset = Le32(data, 10);
    if (offset < kFileHeader + static_cast<long long>(infoSize) || offset >= data.size()) return false;
    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    if (compression != kRgb && compression != kBitFields) return true;  // run-length data: Qt stops at its end
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 units, so 16 bytes for 15 used.
    const long long rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return offset + rowBytes * height <= data.size();
}

}  // namespace

QImage DecodeBitmap(const QByteArray& data, const QString& path) {
    const QString broken = QStringLiteral("Bitmap image is not valid: %1").arg(path);
    if (data.startsWith("BM") && !BitmapHeaderIsSound(data)) throw EInvalidGraphic(broken);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Pictures of other formats are held to the same limits before they are read.
    const QSize claimed = reader.size();
    // An invalid size means the reader cannot tell it in advance; the allocation limit below then
    // still bounds the decoding.
    if (claimed.isValid() && !PictureSizeAllowed(claimed.width(), claimed.height())) throw EInvalidGraphic(broken);
    // Qt takes this limit in megabytes; it is reckoned at four bytes for each pixel.
    reader.setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)));
    const QImage loaded = reader.read();
    if (loaded.isNull()) throw EInvalidGraphic(broken);
    // A failed allocation gives a null image: a picture that cannot be shown.
    QImage converted = loaded.convertToFormat(QImage::Format_BGR888);
    if (converted.isNull()) throw EInvalidGraphic(broken);
    return converted;
}

// The canvas keeps a pointer to the image_ member, not to its pixels, so assigning a new image to
// image_ leaves the canvas valid. Copying is deleted because a copied canvas would point into the
// other bitmap.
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
    // The non-const scanLine detaches the image when its pixels are shared, so writing through the
    // pointer does not alter copies. The pointer is void once image_ is replaced, for instance by
    // SetSize.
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
    // A bitmap hands over its raw pixels and its transparency settings, because its DrawingImage
    // may already have cleared the pixels of the key colour.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
        image_ = bitmap->image_.copy();
        Transparent = bitmap->Transparent;
        TransparentMode = bitmap->TransparentMode;
        transparentColor_ = bitmap->transparentColor_;
    }
}

// Decoding finishes before the assignment, so a file that throws leaves the present picture as it
// was.
void TBitmap::LoadFromFile(const QString& path) { image_ = DecodeBitmap(ReadPictureFile(path), path); }

void TBitmap::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    // QSaveFile puts the data in place only at commit; when an earlier step fails, a file already
    // at path keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || !image_.save(&file, "BMP") || !file.commit()) {
        throw EFOpenError(QStringLiteral("Cannot create file \"%1\"").arg(path));
    }
}

QImage TBitmap::DrawingImage() const {
    if (!Transparent || image_.isNull()) return image_;
    QImage result = image_.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off on both sides so only the colour is compared. Matching pixels
    // become 0, which is fully transparent in ARGB32.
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
