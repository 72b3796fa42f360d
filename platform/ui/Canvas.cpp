/*
 * Draws lines, shapes, text and pictures with the current Pen, Brush and Font, picking the pixels
 * of one-pixel straight lines itself and stroking wider ones as painter paths. Drawing methods
 * open an Operation, which takes a painter from BeginPaint and hands the touched area to EndPaint
 * when it is destroyed; SetPixel writes to the image directly. A null painter means there is no
 * surface, and the drawing is skipped. Shapes are filled first and outlined afterwards, so the
 * outline stays on top. PenPos links one line or text call to the next.
 */
#include "platform/ui/Canvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace velmora::ui {

// One drawing operation: opens the surface's painter with exact-pixel settings and
// reports the touched area when it ends.
class TCanvas::Operation {
public:
    Operation(TCanvas& canvas, const QRect& touched) : canvas_(canvas), touched_(touched) {
        painter_ = canvas_.BeginPaint();
        // painter() stays null without a surface, so callers must test it; the destructor then
        // skips EndPaint too.
        if (!painter_) return;
        painter_->save();
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    ~Operation() {
        if (!painter_) return;
        // Undoes the hints, pen, brush and font set during the operation, so nothing leaks into
        // the next one if the surface keeps its painter.
        painter_->restore();
        canvas_.EndPaint(touched_);
    }
    QPainter* painter() const { return painter_; }

private:
    TCanvas& canvas_;
    QRect touched_;
    QPainter* painter_ = nullptr;
};

namespace {

// On/off run lengths in pixels of the one-pixel dashed styles.
std::vector<int> DashPattern(TPenStyle style) {
    switch (style) {
        case psDash:
            return {18, 6};
        case psDot:
            return {3, 3};
        case psDashDot:
            return {9, 6, 3, 6};
        case psDashDotDot:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

bool DashOn(const std::vector<int>& pattern, int phase) {
    if (pattern.empty()) return true;
    int total = 0;
    for (int run : pattern) total += run;
    // The pattern repeats after the sum of its runs. For psDashDot, 9 + 6 + 3 + 6 = 24: phase 16
    // passes the 9 and the 6, leaves 1 in the run of 3 at index 2, and even indexes are drawn.
    int p = phase % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i]) return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

QRect Normalized(int left, int top, int right, int bottom) {
    // Corners may come in either order, and the right and bottom edges are exclusive: 10 to 20
    // covers pixels 10 to 19. Equal edges give an empty rectangle, which the callers skip.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// Painter coordinates fall on pixel corners, so a stroke has to run through the half positions to
// lie evenly about its pixels.
QPointF PixelCentre(TPoint p) { return QPointF(p.X + 0.5, p.Y + 0.5); }

}  // namespace

QRect TCanvas::PenBounds(const QRect& r) const {
    // A stroke reaches half its width beyond the line, so a margin of the full width covers it
    // with room to spare, and a thin pen still gets one pixel.
    const int grow = std::max(1, Pen.Width);
    return r.adjusted(-grow, -grow, grow, grow);
}

// Bresenham's line, the way the one-pixel pen of the class library rasterises it.
void TCanvas::PlotLine(QPainter& painter, TPoint from, TPoint to, bool includeEnd, int& dashPhase) {
    // The caller owns dashPhase, so a pattern can run on round the corners of a closed figure
    // instead of starting again at each side.
    const std::vector<int> pattern = DashPattern(Pen.Style);
    std::vector<QPoint> points;
    int x = from.X, y = from.Y;
    // dy is kept negative, so err weighs steps in x against steps in y. From (0, 0) to (4, 2), dx
    // is 4, dy is -2 and err starts at 2; the pixels are (0, 0), (1, 1), (2, 1), (3, 2), then the
    // end.
    const int dx = std::abs(to.X - x), dy = -std::abs(to.Y - y);
    const int sx = x < to.X ? 1 : -1, sy = y < to.Y ? 1 : -1;
    int err = dx + dy;
    while (true) {
        const bool atEnd = x == to.X && y == to.Y;
        // Leaving out the end lets joined lines share a corner without plotting it twice. A line
        // of no length then plots nothing.
        if (atEnd && !includeEnd) break;
        // The phase advances on gaps as well, otherwise the pattern would stick at its first gap.
        if (DashOn(pattern, dashPhase++)) points.emplace_back(x, y);
        if (atEnd) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (points.empty()) return;
    // Width 0 is Qt's cosmetic pen, one device pixel whatever the scale.
    painter.setPen(QPen(ToQColor(Pen.Color), 0));
    painter.drawPoints(points.data(), static_cast<int>(points.size()));
}

void TCanvas::StrokeWide(QPainter& painter, const QPainterPath& path) {
    // Wide strokes are solid whatever the dash style. Round caps close the notch between separate
    // LineTo calls that meet at an angle.
    QPen pen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    const TPoint from = PenPos;
    // Moved before the early returns, so the next line starts here even when this one is invisible
    // or has no surface.
    PenPos = {x, y};
    if (Pen.Style == psClear) return;
    Operation op(*this, PenBounds(QRect(QPoint(from.X, from.Y), QPoint(x, y)).normalized()));
    if (!op.painter()) return;
    if (Pen.Width <= 1) {
        int phase = 0;
        PlotLine(*op.painter(), from, {x, y}, false, phase);
        return;
    }
    QPainterPath path(PixelCentre(from));
    path.lineTo(PixelCentre({x, y}));
    StrokeWide(*op.painter(), path);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    const TPoint saved = PenPos;
    MoveTo(points[0].X, points[0].Y);
    // Each segment is a LineTo of its own: the dash pattern starts afresh at each point, and a
    // one-pixel pen leaves the last point unplotted.
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
    PenPos = saved;  // the class library's Polyline leaves the pen position alone
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    // Two points are enough: the line runs there and back, so both end pixels are plotted even
    // though each side omits its end.
    if (points.size() < 2) return;
    QRect bounds;
    QPainterPath path(PixelCentre(points[0]));
    for (const TPoint& p : points) bounds |= QRect(p.X, p.Y, 1, 1);
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(PixelCentre(points[i]));
    path.closeSubpath();
    // Where the outline crosses itself, areas enclosed twice stay unfilled.
    path.setFillRule(Qt::OddEvenFill);
    Operation op(*this, PenBounds(bounds));
    QPainter* painter = op.painter();
    if (!painter) return;
    if (Brush.Style == bsSolid) painter->fillPath(path, ToQColor(Brush.Color));
    if (Pen.Style == psClear) return;
    if (Pen.Width <= 1) {
        int phase = 0;
        // The modulo leads the last point back to the first. Each side leaves its end pixel to the
        // next, and the shared phase carries the dashes round.
        for (size_t i = 0; i < points.size(); ++i)
            PlotLine(*painter, points[i], points[(i + 1) % points.size()], false, phase);
        return;
    }
    StrokeWide(*painter, path);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    const QRect r = Normalized(left, top, right, bottom);
    if (r.isEmpty()) return;
    Operation op(*this, PenBounds(r));
    QPainter* painter = op.painter();
    if (!painter) return;
    const bool thin = Pen.Width <= 1 && Pen.Style != psClear;
    if (Brush.Style == bsSolid) {
        // With a thin outline the brush covers only the inside, 8 by 8 pixels for a 10 by 10
        // rectangle, so the gaps of a dashed outline are not filled.
        painter->fillRect(thin ? r.adjusted(1, 1, -1, -1) : r, ToQColor(Brush.Color));
    }
    if (Pen.Style == psClear) return;
    if (thin) {
        const TPoint tl{r.left(), r.top()}, tr{r.right(), r.top()};
        const TPoint br{r.right(), r.bottom()}, bl{r.left(), r.bottom()};
        int phase = 0;
        PlotLine(*painter, tl, tr, false, phase);
        PlotLine(*painter, tr, br, false, phase);
        PlotLine(*painter, br, bl, false, phase);
        PlotLine(*painter, bl, tl, false, phase);
        // In a rectangle of a single pixel the four sides have no length and plot nothing; this
        // line includes its end and so draws that pixel.
        if (r.width() == 1 || r.height() == 1) PlotLine(*painter, tl, br, true, phase);
        return;
    }
    QPainterPath path;
    // The path joins the centres of the edge pixels: left 10 and width 10 run from 10.5 to 19.5.
    path.addRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1));
    StrokeWide(*painter, path);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    // Corners as large as the box itself make RoundRect take its ellipse branch.
    RoundRect(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top));
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    const QRect r = Normalized(left, top, right, bottom);
    if (r.isEmpty()) return;
    Operation op(*this, PenBounds(r));
    QPainter* painter = op.painter();
    if (!painter) return;
    const bool ellipse = width >= r.width() && height >= r.height();
    auto shape = [&](const QRectF& box, double rx, double ry) {
        QPainterPath path;
        if (ellipse)
            path.addEllipse(box);
        else
            path.addRoundedRect(box, rx, ry);
        return path;
    };
    if (Brush.Style == bsSolid) {
        painter->fillPath(shape(QRectF(r.left(), r.top(), r.width(), r.height()), width / 2.0, height / 2.0),
                          ToQColor(Brush.Color));
    }
    if (Pen.Style == psClear) return;
    const QRectF outline(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
    // The outline lies half a pixel inside the filled shape, so its radii shrink by the same half:
    // a corner width of 20 fills with radius 10 and is outlined with 9.5.
    const QPainterPath path = shape(outline, (width - 1) / 2.0, (height - 1) / 2.0);
    if (Pen.Width <= 1) {
        painter->setPen(QPen(ToQColor(Pen.Color), 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        return;
    }
    StrokeWide(*painter, path);
}

void TCanvas::FillRect(const TRect& rect) {
    const QRect r = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty() || Brush.Style == bsClear) return;
    // The pen takes no part, so the touched area needs no margin.
    Operation op(*this, r);
    if (op.painter()) op.painter()->fillRect(r, ToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect) {
    const QRect r = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty()) return;
    Operation op(*this, r);
    if (!op.painter()) return;
    // The frame is drawn in the brush's colour, not the pen's, one pixel thick and inside the
    // rectangle.
    const QColor c = ToQColor(Brush.Color);
    op.painter()->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    op.painter()->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    op.painter()->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    op.painter()->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

namespace {

QFont CanvasFont(const TFont& font) {
    QFont f = font.ToQFont();
    // Measuring and drawing share this font, so the widths that TextWidth reports match what
    // TextOut advances by.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Full-width characters turn with vertical writing; half-width ones keep their direction.
// Full-width are those the Japanese code page stores in two bytes: kana, kanji and full-width
// forms, and also the symbols, arrows, shapes, Greek and Cyrillic letters and the few Latin-1
// signs it holds (■, →, ○, ×, °, …). ASCII and the half-width katakana stay as they are.
bool TurnsInVerticalWriting(QChar c) {
    const ushort u = c.unicode();
    // Tested first, because the half-width katakana lie above 0x0391 and the next line would count
    // them as full-width.
    if (u >= 0xFF61 && u <= 0xFF9F) return false;
    if (u >= 0x0391) return true;
    switch (u) {
        case 0x00A7:
        case 0x00A8:
        case 0x00B0:
        case 0x00B1:
        case 0x00B4:
        case 0x00B6:
        case 0x00D7:
        case 0x00F7:
            return true;
        default:
            return false;
    }
}

}  // namespace

int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(CanvasFont(Font)).horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) const {
    const QFontMetrics metrics(CanvasFont(Font));
    return metrics.ascent() + metrics.descent();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFont font = CanvasFont(Font);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.ascent() + metrics.descent();
    // Glyphs can reach beyond their cells, above all turned ones, so the touched area gets a
    // margin of one text height on each side.
    Operation op(*this, QRect(x, y, width, height).adjusted(-height, -height, height, height));
    QPainter* painter = op.painter();
    if (!painter) {
        // The pen still moves past the text, so PenPos does not depend on whether there was a
        // surface.
        PenPos = {x + width, y};
        return;
    }
    if (Brush.Style == bsSolid) painter->fillRect(QRect(x, y, width, height), ToQColor(Brush.Color));
    painter->setFont(font);
    painter->setPen(ToQColor(Font.Color()));
    if (!Font.IsVertical()) {
        // drawText places the baseline at this point, while y is the top of the text; the ascent
        // bridges the two.
        painter->drawText(QPoint(x, y + metrics.ascent()), text);
    } else {
        int cx = x;
        for (QChar c : text) {
            const int advance = metrics.horizontalAdvance(c);
            if (!TurnsInVerticalWriting(c)) {
                painter->drawText(QPoint(cx, y + metrics.ascent()), QString(c));
            } else {
                // Turn the glyph a quarter anticlockwise about the centre of its cell.
                painter->save();
                painter->translate(cx + advance / 2.0, y + height / 2.0);
                painter->rotate(-90);
                // The cell is given in turned coordinates, so its sides are swapped: an advance of
                // 16 and a height of 20 make a box 20 wide and 16 high, which covers 16 by 20 on
                // the surface.
                const QRectF cell(-height / 2.0, -advance / 2.0, height, advance);
                painter->drawText(cell, Qt::AlignCenter, QString(c));
                painter->restore();
            }
            cx += advance;
        }
    }
    PenPos = {x + width, y};
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    Operation op(*this, QRect(x, y, graphic.Width(), graphic.Height()));
    if (op.painter()) op.painter()->drawImage(QPoint(x, y), graphic.DrawingImage());
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
    if (graphic.Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    Operation op(*this, ToQRect(r));
    if (!op.painter()) return;
    // Smoothing is wanted for scaling only; the end of the operation restores the hint.
    op.painter()->setRenderHint(QPainter::SmoothPixmapTransform, true);
    op.painter()->drawImage(ToQRect(r), graphic.DrawingImage());
}

TColor TCanvas::Pixel(int x, int y) const {
    const QImage* image = PixelImage();
    // Reading outside the image, or without one, gives black rather than an error.
    if (!image || !image->valid(x, y)) return clBlack;
    return FromQColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    QImage* image = PixelImage();
    if (!image || !image->valid(x, y)) return;
    image->setPixelColor(x, y, ToQColor(color));
    // No painter was opened; EndPaint is called just to report the changed pixel to the surface.
    EndPaint(QRect(x, y, 1, 1));
}

QPainter* TImageCanvas::BeginPaint() {
    // An empty bitmap has a null image, on which a QPainter cannot begin.
    if (!image_ || image_->isNull()) return nullptr;
    painter_ = std::make_unique<QPainter>(image_);
    return painter_.get();
}

// Destroying the painter ends painting on the image, so between operations it can be read, written
// by scan line or replaced. The touched area is not needed here.
void TImageCanvas::EndPaint(const QRect&) { painter_.reset(); }

}  // namespace velmora::ui
