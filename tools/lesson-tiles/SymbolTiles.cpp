/*
 * Draws one lesson tile for a digit: a white image of 120 by 80 pixels, then a black shape placed
 * around the centre (60, 40), filled or outlined according to the brush its case sets. A digit
 * without a case leaves the tile blank.
 */
#include "SymbolTiles.h"

#include <QPainter>
#include <QPolygonF>

namespace velmora::tools {

QImage SymbolTile(int digit) {
    QImage tile(kTileWidth, kTileHeight, QImage::Format_RGB32);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline and adds 3 pixels outside it: the circle of radius 26
    // reaches 29, within the 40 available above and below.
    painter.setPen(QPen(Qt::black, 6));
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(kTileWidth / 2.0, kTileHeight / 2.0);
    switch (digit) {
        case 0:  // a plain mora
            painter.drawEllipse(centre, 26, 26);
            break;
        case 1:  // "ん"
            painter.setBrush(Qt::black);
            painter.drawPolygon(QPolygonF{{centre.x(), 12.0}, {centre.x() - 30, 66.0}, {centre.x() + 30, 66.0}});
            break;
        case 2:  // a long vowel
            painter.setBrush(Qt::black);
            painter.drawRect(QRectF(14, centre.y() - 6, kTileWidth - 28, 12));
            break;
        case 3:  // "っ"
            painter.setBrush(Qt::black);
            // The dot sits at height 56, below the middle line at 40.
            painter.drawEllipse(QPointF(centre.x(), 56), 10, 10);
            break;
        case 4:  // a contracted mora: two kana in one beat
            // The centres are 40 pixels apart and each circle reaches 21 with its pen, so the two
            // outlines meet in the middle.
            painter.drawEllipse(QPointF(centre.x() - 20, centre.y()), 18, 18);
            painter.drawEllipse(QPointF(centre.x() + 20, centre.y()), 18, 18);
            break;
        default:
            break;
    }
    return tile;
}

}  // namespace velmora::tools
