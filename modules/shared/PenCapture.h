#pragma once
// Ink from the mouse, one stroke at a time, as the writing areas of the modules take it: a left
// press puts the pen down, every move while the left button is held adds a point with its clock
// time and draws the line to it at once, and the release hands the finished stroke back. A press
// and release without movement gives no stroke. Which strokes are kept, and where they are drawn
// for good, is the form's business.
#include <cstdint>
#include <optional>
#include <vector>

#include "StrokeList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Types.h"

namespace velmora::modules {

// A finished stroke: its points in writing order and, per point, the millisecond clock
// (TimeGetTime) when it was taken; the first point is the press, stamped with the press time.
struct CapturedStroke {
    StrokePoints points;
    std::vector<std::uint32_t> times;
};

class PenCapture {
public:
    // `canvas` is the writing area's own canvas: the pen moves there on a press and draws the
    // line on every move, with the canvas's current pen.
    void Press(ui::TCanvas& canvas, ui::TMouseButton button, int x, int y);
    void Move(ui::TCanvas& canvas, ui::TShiftState shift, int x, int y);
    // The stroke that the left button's release finishes; nullopt for any other release and for
    // a press without movement.
    std::optional<CapturedStroke> Release(ui::TMouseButton button);

    // Forgets the stroke under way (the item ended while the pen was down).
    void Cancel();

    bool PenIsDown() const { return penIsDown_; }

    // After a repaint of the writing area: draws the stroke under way again and leaves the pen
    // where the next move continues from. Nothing while the pen is up.
    void RedrawCurrent(ui::TCanvas& canvas) const;

private:
    bool penIsDown_ = false;
    std::uint32_t penDownTime_ = 0;
    ui::TPoint penDownPoint_;
    CapturedStroke current_;
};

// A stroke as a line through its points in order, with the canvas's current pen.
void DrawStroke(ui::TCanvas& canvas, const StrokePoints& stroke);

}  // namespace velmora::modules
