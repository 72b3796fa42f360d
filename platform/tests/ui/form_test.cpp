// Forms: modal results, the close box, resize delivery, outer and client sizes, and
// handlers that unbind or rebind themselves while they run.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QScreen>

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

using testkit::Click;
using testkit::RunModal;

// A small form the way a module builds one: controls in the constructor, handlers bound.
class TSampleForm : public TForm {
public:
    // btEnd gets no bounds and starts hidden, so the tests fire it through Click() in code rather
    // than through the pointer. btOk spans x 10 to 90 and btPlain x 100 to 180, so a pointer click
    // on one cannot land on the other.
    TSampleForm() : TForm(QStringLiteral("SampleForm")) {
        SetClientSize(400, 300);
        btOk = new TButton(this, QStringLiteral("btOk"), QStringLiteral("OK"));
        btOk->SetBounds(10, 10, 80, 30);
        btOk->ModalResult = mrOk;
        btEnd = new TButton(this, QStringLiteral("btEnd"), QStringLiteral("終了(&X)"));
        btEnd->ModalResult = 8;
        btEnd->Hide();
        btPlain = new TButton(this, QStringLiteral("btPlain"), QStringLiteral("Plain"));
        btPlain->SetBounds(100, 10, 80, 30);
        // The constructor only binds this handler. The counter stays at 0 until DoCreate() fires
        // it, which lets a test tell construction from creation.
        OnCreate = [this](TObject*) { created += 1; };
    }
    TButton* btOk;
    TButton* btEnd;
    TButton* btPlain;
    int created = 0;
};

// gtest builds the fixture object before it calls SetUp, so the fake services exist before the
// application is ensured. Forms are made later, in the test bodies, because a QWidget needs a
// running application object.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureApplication(); }
    testkit::FakeServices services;
};

// One table covers the ways a modal loop can end. Each row acts from inside the loop and names the
// value ShowModal must hand back.
TEST_F(FormTest, ModalResultsComeFromButtonsCloseBoxAndCode) {
    struct Case {
        const char* name;
        std::function<void(TSampleForm&)> act;
        TModalResult expected;
    };
    const std::vector<Case> cases = {
        {"button with modal result", [](TSampleForm& f) { Click(f.btOk); }, mrOk},
        {"hidden button clicked by code", [](TSampleForm& f) { f.btEnd->Click(); }, 8},
        {"close box", [](TSampleForm& f) { f.close(); }, mrCancel},
        {"Close", [](TSampleForm& f) { f.Close(); }, mrCancel},
        {"modal result set by code", [](TSampleForm& f) { f.SetModalResult(5); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each row keeps one row's modal result from leaking into the next. It
        // lives on the heap because Free() ends its life below.
        auto* form = new TSampleForm();
        EXPECT_EQ(RunModal(*form, [&] { c.act(*form); }), c.expected);
        // Reading the form here requires that leaving the modal loop hides it without destroying
        // it. Both close rows depend on this too, since close() on a widget could otherwise delete
        // it.
        EXPECT_FALSE(form->isVisible());
        form->Free();
    }
}

TEST_F(FormTest, ButtonWithoutModalResultLeavesTheFormOpen) {
    TSampleForm form;
    int clicks = 0;
    form.btPlain->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, form.btPlain);
        ++clicks;
    };
    EXPECT_EQ(RunModal(form,
                       [&] {
                           Click(form.btPlain);
                           // The first click must leave the loop running. The click on btOk then
                           // supplies the result that lets RunModal return.
                           EXPECT_TRUE(form.InModalLoop());
                           Click(form.btOk);
                       }),
              mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, ClickHandlerCanCancelTheButtonsModalResult) {
    TSampleForm form;
    int attempts = 0;
    form.btOk->OnClick = [&](TObject*) {
        // The button's own result has to be in place before the handler runs, and the loop must
        // look at it afterwards; in the opposite order mrNone would be overwritten. Attempt 1
        // resets the result and the form stays open, while attempt 2 leaves mrOk standing and
        // closes it.
        if (++attempts == 1) form.SetModalResult(mrNone);
    };
    EXPECT_EQ(RunModal(form,
                       [&] {
                           Click(form.btOk);
                           EXPECT_TRUE(form.InModalLoop());
                           Click(form.btOk);
                       }),
              mrOk);
    EXPECT_EQ(attempts, 2);
}

TEST_F(FormTest, NestedModalFormsReturnTheirOwnResults) {
    TSampleForm outer;
    TSampleForm inner;
    TModalResult innerResult = mrNone;
    outer.btPlain->OnClick = [&](TObject*) {
        // ShowModal blocks inside the outer button's click handler, so the inner loop runs on top
        // of the outer one. The outer form gets its result only after the inner one has returned.
        innerResult = inner.ShowModal();
        if (innerResult == 8) outer.btEnd->Click();
    };
    const TModalResult outerResult = RunModal(outer, [&] {
        // This must be registered before the click below. That click does not return until the
        // inner form closes, so nothing placed after it could close the inner form.
        testkit::WhenModal(inner, [&] { inner.btEnd->Click(); });
        Click(outer.btPlain);
    });
    EXPECT_EQ(innerResult, 8);
    EXPECT_EQ(outerResult, 8);
}

TEST_F(FormTest, CreationHandlerRunsOnDoCreateAndDestroyHandlerOnFree) {
    auto* form = new TSampleForm();
    EXPECT_EQ(form->created, 0);
    form->DoCreate();
    EXPECT_EQ(form->created, 1);
    int destroyed = 0;
    // The cast and the read of a derived member are valid only while the TSampleForm part still
    // exists. Free() therefore has to call the handler before the derived destructor begins, not
    // from the base destructor.
    form->OnDestroy = [&](TObject* sender) {
        EXPECT_EQ(static_cast<TSampleForm*>(sender)->created, 1);  // still whole
        ++destroyed;
    };
    form->Free();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(FormTest, OneShotResizeRunsAtTheMaximisedSize) {
    TSampleForm form;
    std::vector<QSize> sizes;
    // The size is recorded first and the unbinding comes last, since the assignment replaces the
    // handler that is still executing.
    form.OnResize = [&](TObject*) {
        sizes.push_back(QSize(form.ClientWidth(), form.ClientHeight()));
        form.OnResize = nullptr;  // lays out once, as the modules do
    };
    form.SetWindowState(wsMaximized);
    EXPECT_TRUE(sizes.empty());  // nothing before the form is shown
    RunModal(form, [&] { Click(form.btOk); });
    ASSERT_EQ(sizes.size(), 1u);
    // The outer size is compared with the available area of the screen, while the handler recorded
    // the client size, which may be smaller by the frame.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.Width(), work.width());
    EXPECT_EQ(form.Height(), work.height());
    EXPECT_EQ(sizes[0], QSize(form.ClientWidth(), form.ClientHeight()));
    // A one-shot handler is used up by its first call. If an event arrived at the designed 400 ×
    // 300 before the maximised one, the layout would be stuck at 300 high and this line would
    // catch it.
    EXPECT_GT(sizes[0].height(), 300);  // not the designed size
}

// The handler stays bound here. Showing the form gives the first entry, 300, then the two real
// changes add 420 and 440; the repeated size adds nothing.
TEST_F(FormTest, ResizeHandlerSeesEveryLaterResize) {
    TSampleForm form;
    std::vector<int> heights;
    form.OnResize = [&](TObject*) { heights.push_back(form.ClientHeight()); };
    RunModal(form, [&] {
        form.SetClientSize(500, 420);
        form.SetClientSize(500, 420);  // unchanged: no event
        form.SetClientSize(520, 440);
        Click(form.btOk);
    });
    EXPECT_EQ(heights, (std::vector<int>{300, 420, 440}));
}

TEST_F(FormTest, OuterSizeIncludesTheFrameAndPositionIsTheFrames) {
    TSampleForm form;
    RunModal(form, [&] {
        // The frame is measured rather than assumed, because it depends on the platform and may be
        // zero. With a frame of 2 × 30, the outer size 600 × 500 set below would leave a client
        // area of 598 × 470.
        const int frameW = form.Width() - form.ClientWidth();
        const int frameH = form.Height() - form.ClientHeight();
        EXPECT_GE(frameW, 0);
        EXPECT_GE(frameH, 0);
        form.SetBounds(30, 40, 600, 500);
        EXPECT_EQ(form.Left(), 30);
        EXPECT_EQ(form.Top(), 40);
        EXPECT_EQ(form.Width(), 600);
        EXPECT_EQ(form.Height(), 500);
        EXPECT_EQ(form.ClientWidth(), 600 - frameW);
        EXPECT_EQ(form.ClientHeight(), 500 - frameH);
        // Setting one outer dimension must leave the other alone, so the width is checked again
        // after the height changes.
        form.SetHeight(450);
        EXPECT_EQ(form.Height(), 450);
        EXPECT_EQ(form.Width(), 600);
        Click(form.btOk);
    });
}

TEST_F(FormTest, HandlersMayRebindThemselvesWhileRunning) {
    TSampleForm form;
    std::vector<std::string> calls;
    // The replacement is kept in its own variable, outside the handler that installs it, so it
    // does not depend on the closure being replaced.
    std::function<void(TObject*)> second = [&](TObject*) { calls.push_back("second"); };
    form.btPlain->OnClick = [&](TObject*) {
        calls.push_back("first");
        form.btPlain->OnClick = second;  // replaces the running handler
    };
    // These clicks come from code and need neither a shown form nor a modal loop. The first call
    // swaps the handler, the second runs the replacement, and the third finds none bound and must
    // do nothing.
    form.btPlain->Click();
    form.btPlain->Click();
    form.btPlain->OnClick = nullptr;
    form.btPlain->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FormTest, ControlsCarryTheirNamesAndAreFoundByThem) {
    TSampleForm form;
    EXPECT_EQ(testkit::Find<TButton>(&form, QStringLiteral("btOk")), form.btOk);
    EXPECT_EQ(testkit::Find<TButton>(&form, QStringLiteral("btEnd")), form.btEnd);
    EXPECT_EQ(testkit::Find<TButton>(&form, QStringLiteral("missing")), nullptr);
    EXPECT_EQ(form.btEnd->Name(), QStringLiteral("btEnd"));
    // Visible() reports the control's own setting. QWidget::isVisible() would be false for both
    // buttons here, as the form has not been shown.
    EXPECT_FALSE(form.btEnd->Visible());
    EXPECT_TRUE(form.btOk->Visible());  // visible by default, before the form shows
}

TEST_F(FormTest, BringToFrontPutsOverlappingButtonOnTop) {
    TSampleForm form;
    auto* start = new TButton(&form, QStringLiteral("btStart"), QStringLiteral("スタート"));
    auto* compl_ = new TButton(&form, QStringLiteral("btCompl"), QStringLiteral("こたえあわせ"));
    // Both buttons cover x 200 to 320 and y 100 to 160, so (260, 130) is the centre of each and
    // stacking order alone decides which one is hit.
    start->SetBounds(200, 100, 120, 60);
    compl_->SetBounds(200, 100, 120, 60);
    int startClicks = 0, complClicks = 0;
    start->OnClick = [&](TObject*) { ++startClicks; };
    compl_->OnClick = [&](TObject*) { ++complClicks; };
    RunModal(form, [&] {
        start->BringToFront();
        // The click names a point on the form instead of a button, so it reaches whichever control
        // is on top. One click for each button at the end shows that both raises took effect.
        Click(&form, {260, 130});
        compl_->BringToFront();
        Click(&form, {260, 130});
        Click(form.btOk);
    });
    EXPECT_EQ(startClicks, 1);
    EXPECT_EQ(complClicks, 1);
}

}  // namespace
}  // namespace velmora::ui
