// Timed steps on a shown form: when each step runs on the clock, the form's input dropped while
// they run, and how a sequence ends (last step, cancel, a new start, an error).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TimedSteps.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::modules {
namespace {

namespace kit = ui::testkit;

// The close button carries a modal result, so clicking it ends the modal run; clicks counts the
// presses of button that got through to the form.
class TStepForm : public ui::TForm {
public:
    TStepForm() : TForm(QStringLiteral("StepForm")) {
        SetClientSize(300, 200);
        button = new ui::TButton(this, QStringLiteral("button"), QStringLiteral("press"));
        button->SetBounds(20, 20, 120, 40);
        button->OnClick = [this](ui::TObject*) { ++clicks; };
        close = new ui::TButton(this, QStringLiteral("close"), QStringLiteral("close"));
        close->SetBounds(160, 20, 120, 40);
        close->ModalResult = ui::mrOk;
    }
    ui::TButton* button;
    ui::TButton* close;
    int clicks = 0;
};

class TimedStepsTest : public ::testing::Test {
protected:
    // Before the fixture is made: it holds a form.
    static void SetUpTestSuite() { kit::EnsureApplication(); }
    // The tests compare exact times such as a@500, so the clock must not move on its own between
    // their calls.
    void SetUp() override { services.clock.AutoAdvance = 0; }

    // Runs `script` with the form shown modally, then closes it.
    void Shown(const std::function<void()>& script) {
        // The closing click goes through the same form, so a script has to return with its
        // sequence ended: while steps run, this click would be dropped like the others and the
        // form would stay open.
        kit::RunModal(form, [&] {
            script();
            kit::Click(form.close->Widget());
        });
    }

    // A step that notes its name and the clock when it runs.
    std::function<void()> Note(const std::string& name) {
        // The name is captured by value because the step runs after the call to Note has returned.
        // The clock is read when the step runs, not when it is added.
        return [this, name] { ran.push_back(name + "@" + std::to_string(services.clock.now)); };
    }

    // The order of these members matters: steps is built on form, so it is declared after it and
    // destroyed before it.
    kit::FakeServices services;
    TStepForm form;
    TimedSteps steps{form};
    std::vector<std::string> ran;
};

TEST_F(TimedStepsTest, EachStepRunsItsDelayAfterTheOneBeforeAndInputWaitsForTheLast) {
    Shown([&] {
        steps.Add(500, Note("a"));
        steps.Add(50, [&] {
            Note("b")();
            services.clock.Advance(30);  // the step's own work counts towards the next delay
        });
        steps.Add(50, Note("c"));
        steps.Start();
        EXPECT_TRUE(steps.Running());

        kit::Click(form.button->Widget());
        EXPECT_EQ(form.clicks, 0);
        // Stopping at 499 and then adding 1 pins the first delay to exactly 500.
        services.clock.RunTimersFor(499);
        EXPECT_TRUE(ran.empty());
        services.clock.RunTimersFor(1);
        EXPECT_EQ(ran, std::vector<std::string>{"a@500"});
        kit::Click(form.button->Widget());
        EXPECT_EQ(form.clicks, 0);

        // From 500 to 600 both remaining steps fall due: b at 550, which moves the clock to 580,
        // then c at 600. Counted from the end of b's work, c would be due at 630.
        services.clock.RunTimersFor(100);
        EXPECT_EQ(ran, (std::vector<std::string>{"a@500", "b@550", "c@600"}));
        EXPECT_FALSE(steps.Running());
        // The two earlier clicks were dropped, not kept for later, so the count is 1 here and not
        // 3.
        kit::Click(form.button->Widget());
        EXPECT_EQ(form.clicks, 1);
    });
    // The last delay is the full 50, not the 20 left after b's work, so its timer is set before b
    // does that work.
    EXPECT_EQ(services.clock.timers, (std::vector<std::uint32_t>{500, 50, 50}));
    EXPECT_TRUE(services.clock.sleeps.empty());
}

TEST_F(TimedStepsTest, CancelDropsTheRestAndGivesTheInputBack) {
    Shown([&] {
        steps.Add(100, Note("a"));
        steps.Add(100, Note("b"));
        steps.Start();
        services.clock.RunTimersFor(100);
        steps.Cancel();
        EXPECT_FALSE(steps.Running());
        kit::Click(form.button->Widget());
        EXPECT_EQ(form.clicks, 1);
        // Gives b, which was due at 200, its chance to run if Cancel had left its timer behind.
        services.clock.RunTimers();
    });
    EXPECT_EQ(ran, std::vector<std::string>{"a@100"});
}

TEST_F(TimedStepsTest, ANewStartReplacesTheSequenceUnderWay) {
    Shown([&] {
        steps.Add(100, Note("old1"));
        steps.Add(100, Note("old2"));
        steps.Start();
        services.clock.RunTimersFor(100);
        // Added while old2 still waits for 200, this step belongs to the next sequence. The second
        // Start drops old2 and counts from the current time, 100, so new runs at 110.
        steps.Add(10, Note("new"));
        steps.Start();
        services.clock.RunTimers();
        EXPECT_FALSE(steps.Running());
        kit::Click(form.button->Widget());
        EXPECT_EQ(form.clicks, 1);
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"old1@100", "new@110"}));
}

TEST_F(TimedStepsTest, AFailingStepEndsTheSequenceAndIsShown) {
    Shown([&] {
        steps.Add(10, Note("a"));
        steps.Add(10, [] { throw std::runtime_error("frame failed"); });
        steps.Add(10, Note("c"));
        steps.Start();
        services.clock.RunTimers();
        EXPECT_FALSE(steps.Running());
        kit::Click(form.button->Widget());
        EXPECT_EQ(form.clicks, 1);
    });
    EXPECT_EQ(ran, std::vector<std::string>{"a@10"});
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(services.messages.exceptions.size(), 1);
    EXPECT_TRUE(services.messages.exceptions.front().contains(QStringLiteral("frame failed")));
}

TEST_F(TimedStepsTest, NothingRunsOnceTheStepsAreGone) {
    {
        // Leaves scope with its step still pending. The timer has to go with it, or its callback
        // would reach a destroyed object.
        TimedSteps shortLived{form};
        shortLived.Add(10, Note("a"));
        shortLived.Start();
    }
    EXPECT_EQ(services.clock.RunTimers(), 0);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace velmora::modules
