#pragma once
// A drawing surface with the class library's rules:
// - Rectangle, Ellipse, RoundRect and FillRect exclude the right and bottom edges;
// - LineTo draws up to, not including, its end point (with a one-pixel pen);
// - pens wider than one pixel have round caps and joins;
// - TextOut fills the text's cell with the brush colour unless the brush is clear;
// - nothing is antialiased, so pixels are exact.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Types.h"

namespace velmora::ui {

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
using enum TPenStyle;
enum class TBrushStyle { bsSolid, bsClear };
using enum TBrushStyle;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // width and height: the size of the ellipse that rounds each corner.
    void RoundRect(int left, int top, int right, int bottom, int width, int height);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);

    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    void Draw(int x, int y, const TGraphic& graphic);
    void StretchDraw(const TRect& r, const TGraphic& graphic);

    // Pixel access; only surfaces backed by an image have pixels (the printer has none).
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

protected:
    // A painter ready on the surface; EndPaint gets the area the operation touched.
    virtual QPainter* BeginPaint() = 0;
    virtual void EndPaint(const QRect& touched) = 0;
    virtual QImage* PixelImage() { return nullptr; }
    const QImage* PixelImage() const { return const_cast<TCanvas*>(this)->PixelImage(); }

private:
    class Operation;
    void PlotLine(QPainter& painter, TPoint from, TPoint to, bool includeEnd, int& dashPhase);
    void StrokeWide(QPainter& painter, const QPainterPath& path);
    QRect PenBounds(const QRect& r) const;
};

// A canvas on an image that it does not own (bitmaps and paint boxes).
class TImageCanvas : public TCanvas {
public:
    explicit TImageCanvas(QImage* image) : image_(image) {}
    void SetImage(QImage* image) { image_ = image; }

protected:
    QPainter* BeginPaint() override;
    void EndPaint(const QRect& touched) override;
    QImage* PixelImage() override { return image_; }

private:
    QImage* image_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace velmora::ui
