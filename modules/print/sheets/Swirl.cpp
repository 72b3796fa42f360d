// The swirl of the retention sheet's kanji pictures.
#include <cmath>
#include <numbers>
#include <vector>

#include "SheetRenderer.h"

namespace velmora::print {

// Works backwards: for each pixel of the result it computes the place in the old picture to copy
// from, so the result has no holes.
void SheetRenderer::SwirlBitmap(ui::TBitmap& bitmap, int percent) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    if (width <= 0 || height <= 0) return;
    // Every read sees the picture as it was before the swirl.
    std::vector<std::uint8_t> before;
    // Three bytes per pixel, with the rows packed without padding; the bitmap must hold its pixels
    // in that form.
    before.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        before.insert(before.end(), row, row + width * 3);
    }
    const int cx = width / 2;
    const int cy = height / 2;
    const double rmax = std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy);
    // A full turn in radians times the share: 25 % turns the corners by π/2, and a point halfway
    // out by π/4.
    const double turn = percent * 2 * std::numbers::pi * 0.01;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            // rmax is 0 just for a picture of one pixel, which stays as it is.
            const double theta = rmax > 0 ? turn * r / rmax : 0.0;
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            // Each product is cut towards zero before they are combined: 1.6 and 0.8 give 1 - 0 =
            // 1, where cutting the difference would give 0. Merging the casts would shift pixels.
            const int sx = cx + static_cast<int>(dx * c) - static_cast<int>(dy * s);
            const int sy = cy + static_cast<int>(dx * s) + static_cast<int>(dy * c);
            std::uint8_t* pixel = row + x * 3;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
                pixel[0] = pixel[1] = pixel[2] = 255;
                continue;
            }
            const std::uint8_t* source = before.data() + (static_cast<std::size_t>(sy) * width + sx) * 3;
            pixel[0] = source[0];
            pixel[1] = source[1];
            pixel[2] = source[2];
        }
    }
}

}  // namespace velmora::print
