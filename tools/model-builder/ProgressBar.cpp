/*
 * Reports a stage's progress as a bar redrawn in place or as a start line and a finish line. Start
 * resets the count and clock, Advance adds to the count, and Finish sets it to the total. Each
 * holds the mutex throughout, and Draw relies on its caller holding it.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>

namespace velmora::modelbuilder {

namespace {

bool IsTerminal(std::FILE* out) {
    const int descriptor = fileno(out);
    return descriptor >= 0 && isatty(descriptor) == 1;
}

}  // namespace

ProgressBar::ProgressBar(bool enabled, std::FILE* out, ProgressStyle style)
    : enabled_(enabled),
      out_(out),
      bar_(style == ProgressStyle::Bar || (style == ProgressStyle::ForOutput && enabled && IsTerminal(out))) {}

void ProgressBar::Start(const std::string& stage, long total) {
    std::lock_guard lock(mutex_);
    stage_ = stage;
    // At least 1, because Draw divides by it.
    total_ = total > 0 ? total : 1;
    done_ = 0;
    // No percentage equals -1, so the first Draw of a stage prints even at 0 %.
    drawnPercent_ = -1;
    started_ = std::chrono::steady_clock::now();
    if (!enabled_) return;
    if (bar_) {
        Draw();
    } else {
        std::fprintf(out_, "%s: started (%ld)\n", stage_.c_str(), total_);
        std::fflush(out_);
    }
}

void ProgressBar::Advance(long by) {
    std::lock_guard lock(mutex_);
    done_ += by;
    if (bar_) Draw();
}

void ProgressBar::Finish() {
    std::lock_guard lock(mutex_);
    done_ = total_;
    if (!enabled_) return;
    if (bar_) {
        Draw();
        std::fputc('\n', out_);
    } else {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
        std::fprintf(out_, "%s: done (%ld/%ld) in %.1f s\n", stage_.c_str(), done_, total_, took.count());
    }
    std::fflush(out_);
}

void ProgressBar::Draw() {
    if (!enabled_) return;
    const int percent = static_cast<int>(100 * std::min(done_, total_) / total_);
    // With a total of 1000, single steps redraw only on every tenth call.
    if (percent == drawnPercent_) return;
    drawnPercent_ = percent;
    constexpr int kWidth = 40;
    // Rounds down: 37 % fills 14 of the 40 cells.
    const int filled = percent * kWidth / 100;
    std::fprintf(out_, "\r%-28s [%s%s] %3d%% (%ld/%ld)", stage_.c_str(), std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent, std::min(done_, total_), total_);
    std::fflush(out_);
}

}  // namespace velmora::modelbuilder
