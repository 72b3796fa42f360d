#pragma once
// Anything a canvas can Draw or StretchDraw: bitmaps and JPEG pictures.
#include <QImage>

namespace velmora::ui {

class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    // The picture as it is composed onto a canvas: transparent pixels have alpha 0.
    virtual QImage DrawingImage() const = 0;
};

}  // namespace velmora::ui
