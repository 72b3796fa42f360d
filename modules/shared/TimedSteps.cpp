#include "TimedSteps.h"

#include <utility>

#include "platform/ui/Application.h"

namespace velmora::modules {

void TimedSteps::Add(std::uint32_t delayMs, std::function<void()> step) {
    added_.push_back({delayMs, std::move(step)});
}

void TimedSteps::Start() {
    Cancel();
    sequence_ = std::move(added_);
    added_.clear();
    if (sequence_.empty()) return;
    running_ = true;
    inputBlock_ = std::make_unique<ui::InputBlock>(&form_);
    Arm(0);
}

void TimedSteps::Cancel() {
    ++generation_;
    sequence_.clear();
    Finish();
}

void TimedSteps::Finish() {
    running_ = false;
    inputBlock_.reset();
}

void TimedSteps::Arm(std::size_t index) {
    const std::uint64_t generation = generation_;
    ui::Clock().After(sequence_[index].delayMs, &timerContext_, [this, generation, index] {
        if (generation == generation_) RunStep(index);
    });
}

void TimedSteps::RunStep(std::size_t index) {
    // A copy: the step may cancel the sequence or start a new one.
    const std::function<void()> step = sequence_[index].run;
    // The next step's delay counts from this step's start, so the step's own work is part of it.
    if (index + 1 == sequence_.size()) {
        Finish();
    } else {
        Arm(index + 1);
    }
    const std::uint64_t generation = generation_;
    ui::Guarded([&] {
        try {
            step();
        } catch (...) {
            if (generation == generation_) Cancel();
            throw;
        }
    });
}

}  // namespace velmora::modules
