#include "ProgressBar.h"

namespace velmora::modelbuilder {

void ProgressBar::Start(const std::string& stage, long total) {
    std::lock_guard lock(mutex_);
    stage_ = stage;
    total_ = total > 0 ? total : 1;
    done_ = 0;
    drawnPercent_ = -1;
    Draw();
}

void ProgressBar::Advance(long by) {
    std::lock_guard lock(mutex_);
    done_ += by;
    Draw();
}

void ProgressBar::Finish() {
    std::lock_guard lock(mutex_);
    done_ = total_;
    Draw();
    if (enabled_) std::fputc('\n', out_);
}

void ProgressBar::Draw() {
    if (!enabled_) return;
    const int percent = static_cast<int>(100 * std::min(done_, total_) / total_);
    if (percent == drawnPercent_) return;
    drawnPercent_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(out_, "\r%-28s [%s%s] %3d%% (%ld/%ld)", stage_.c_str(), std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent, std::min(done_, total_), total_);
    std::fflush(out_);
}

}  // namespace velmora::modelbuilder
