#pragma once
// Where things stand on a rendered sheet, read from its pixels: the runs of columns (or rows) of
// an area that hold a pixel of interest, such as the word boxes and arrows of a quiz row or the
// cells of a kanji's parts.
#include <QImage>
#include <QRect>
#include <vector>

#include "platform/ui/Types.h"

namespace velmora::print::testing {

struct InkRun {
    int first;  // first column (or row) of the run
    int last;   // last one, inclusive
    int Length() const { return last - first + 1; }
};

enum class Across { Columns, Rows };

// The runs, in order, of the columns (Across::Columns) or rows (Across::Rows) of `area` that
// hold at least one pixel for which `test` (taking a ui::TColor) is true.
template <typename Test>
std::vector<InkRun> InkRuns(const QImage& image, const QRect& area, Test test, Across across = Across::Columns) {
    const QRect inside = area & image.rect();
    const bool columns = across == Across::Columns;
    const int from = columns ? inside.left() : inside.top();
    const int to = columns ? inside.right() : inside.bottom();
    std::vector<InkRun> runs;
    bool open = false;
    for (int i = from; i <= to; ++i) {
        bool hit = false;
        const int crossFrom = columns ? inside.top() : inside.left();
        const int crossTo = columns ? inside.bottom() : inside.right();
        for (int j = crossFrom; j <= crossTo && !hit; ++j) {
            const QRgb rgb = columns ? image.pixel(i, j) : image.pixel(j, i);
            hit = test(ui::RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
        if (hit && !open) runs.push_back({i, i});
        if (hit) runs.back().last = i;
        open = hit;
    }
    return runs;
}

}  // namespace velmora::print::testing
