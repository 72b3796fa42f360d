#pragma once
// A short presentation on the GUI thread (a model faded in, shown for a while, faded out): each
// step runs from a timer of the clock service once its delay after the start of the step before
// has passed, so the window keeps repainting instead of the thread sleeping, and the user's mouse
// and keyboard input to the form is dropped until the last step has begun.
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Services.h"

namespace velmora::modules {

class TimedSteps {
public:
    // `form`: the window whose input is blocked while the steps run; it must outlive this object.
    explicit TimedSteps(ui::TForm& form) : form_(form) {}
    TimedSteps(const TimedSteps&) = delete;
    TimedSteps& operator=(const TimedSteps&) = delete;

    // Appends a step to the next sequence: it runs `delayMs` after the start of the step before
    // it (after Start for the first).
    void Add(std::uint32_t delayMs, std::function<void()> step);

    // Ends a sequence still under way, blocks the form's input and starts the steps added since.
    // A step that throws ends the sequence; the error goes to the exception display.
    void Start();

    // Drops the steps of the sequence under way that have not run yet, and gives the input back.
    void Cancel();

    // True from Start until the last step has begun (or Cancel).
    bool Running() const { return running_; }

private:
    struct Step {
        std::uint32_t delayMs;
        std::function<void()> run;
    };

    void Arm(std::size_t index);
    void RunStep(std::size_t index);
    void Finish();

    ui::TForm& form_;
    std::vector<Step> added_;
    std::vector<Step> sequence_;
    std::unique_ptr<ui::InputBlock> inputBlock_;
    bool running_ = false;
    // Counts the sequences started; a timer of an earlier one finds it changed and does nothing.
    std::uint64_t generation_ = 0;
    // Pending timers die with this object.
    QObject timerContext_;
};

}  // namespace velmora::modules
