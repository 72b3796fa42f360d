/*
 * Turns mouse events into strokes: Press notes the start, Move collects points and draws, and
 * Release hands the stroke over. The pen state and the unfinished stroke carry over between these
 * calls, so each Press needs a Release or Cancel before the next one counts.
 */
#include "PenCapture.h"

#include <utility>

#include "platform/ui/Services.h"

namespace velmora::modules {

void PenCapture::Press(ui::TCanvas& canvas, ui::TMouseButton button, int x, int y) {
    if (button != ui::mbLeft || penIsDown_) return;
    penIsDown_ = true;
    penDownTime_ = ui::TimeGetTime();
    penDownPoint_ = {x, y};
    canvas.MoveTo(x, y);
}

void PenCapture::Move(ui::TCanvas& canvas, ui::TShiftState shift, int x, int y) {
    if ((shift & ui::ssLeft) == 0 || !penIsDown_) return;
    // The press point opens the stroke only once the pen moves, so a mere click leaves nothing.
    if (current_.points.empty()) {
        // Press at (10, 10) and a first move to (12, 11) give two points, the first with the press
        // time. Points and times grow in pairs.
        current_.points.push_back({penDownPoint_.X, penDownPoint_.Y});
        current_.times.push_back(penDownTime_);
    }
    current_.points.push_back({x, y});
    current_.times.push_back(ui::TimeGetTime());
    canvas.LineTo(x, y);
}

std::optional<CapturedStroke> PenCapture::Release(ui::TMouseButton button) {
    if (button != ui::mbLeft || !penIsDown_) return std::nullopt;
    penIsDown_ = false;
    if (current_.points.empty()) return std::nullopt;
    // Leaves an empty stroke behind, by which Move recognises the start of the next one.
    return std::exchange(current_, CapturedStroke{});
}

void PenCapture::Cancel() {
    penIsDown_ = false;
    current_ = CapturedStroke{};
}

void PenCapture::RedrawCurrent(ui::TCanvas& canvas) const {
    if (!penIsDown_) return;
    if (current_.points.empty()) {
        // No line exists yet, but the next Move draws from the canvas's pen position, which must
        // be the press point.
        canvas.MoveTo(penDownPoint_.X, penDownPoint_.Y);
        return;
    }
    DrawStroke(canvas, current_.points);
}

void DrawStroke(ui::TCanvas& canvas, const StrokePoints& stroke) {
    if (stroke.empty()) return;
    canvas.MoveTo(stroke.front().x, stroke.front().y);
    for (std::size_t j = 1; j < stroke.size(); ++j) canvas.LineTo(stroke[j].x, stroke[j].y);
}

}  // namespace velmora::modules
