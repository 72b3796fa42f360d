#pragma once
// A 24-bit device-independent bitmap: scan lines of blue, green, red bytes, a canvas,
// and optional transparency by one colour (white for the modules' layers).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace velmora::ui {

// Decodes a BMP (or any format Qt reads) into a 24-bit picture; EInvalidGraphic naming path when
// the data is no picture, claims a size past the picture limits or points past its own end.
QImage DecodeBitmap(const QByteArray& data, const QString& path);

enum class TTransparentMode { tmAuto, tmFixed };
using enum TTransparentMode;

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    // Resizing keeps the pixels that still fit; new pixels are white.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }

    TCanvas& Canvas() { return canvas_; }

    // Row y as Width() triples of blue, green, red; rows are independent.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;

    bool Transparent = false;
    TTransparentMode TransparentMode = tmAuto;
    // With tmAuto the colour of the bottom-left pixel is transparent.
    void SetTransparentColor(TColor color);
    TColor TransparentColor() const;

    void Assign(const TGraphic& source);
    void LoadFromFile(const QString& path);      // BMP (or any format Qt reads); EFOpenError, EInvalidGraphic
    void SaveToFile(const QString& path) const;  // BMP, through a temporary file

    QImage DrawingImage() const override;
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

private:
    QImage image_;
    TColor transparentColor_ = clWhite;
    TImageCanvas canvas_;
};

}  // namespace velmora::ui
