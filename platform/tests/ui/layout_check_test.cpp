// The layout check of the test kit: small forms, each with one fault a user would see (a control
// off the client area, a child cut by its group, a caption too wide, one control over another),
// and the same forms mended or with the overlap declared.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/LayoutCheck.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

using testkit::IntendedOverlap;
using testkit::LayoutFaults;

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureApplication(); }
    testkit::FakeServices services;
};

// A 400 × 300 form with two buttons side by side and a group holding an edit box: whole as built.
struct SampleForm {
    SampleForm() {
        form.SetClientSize(400, 300);
        left = new TButton(&form, QStringLiteral("btLeft"), QStringLiteral("左"));
        left->SetBounds(10, 10, 100, 40);
        right = new TButton(&form, QStringLiteral("btRight"), QStringLiteral("右"));
        right->SetBounds(120, 10, 100, 40);
        group = new TGroupBox(&form, QStringLiteral("GB"), QStringLiteral("設定"));
        group->SetBounds(10, 60, 300, 200);
        edit = new TEdit(group, QStringLiteral("ED1"));
        edit->SetBounds(10, 30, 200, 28);
        hidden = new TButton(&form, QStringLiteral("btHidden"), QStringLiteral("隠れ"));
        hidden->SetBounds(0, 0, 400, 300);
        hidden->Hide();
    }
    TForm form{QStringLiteral("Sample")};
    TButton* left;
    TButton* right;
    TGroupBox* group;
    TEdit* edit;
    TButton* hidden;
};

TEST_F(LayoutCheckTest, FindsWhatAUserWouldSeeWrong) {
    struct Case {
        const char* name;
        std::function<void(SampleForm&)> change;
        std::vector<IntendedOverlap> intended;
        // Words every fault line must hold, one entry per expected fault.
        std::vector<QStringList> faults;
    };
    const std::vector<Case> cases = {
        {"as built", [](SampleForm&) {}, {}, {}},
        {"a control hidden over everything", [](SampleForm& f) { f.hidden->BringToFront(); }, {}, {}},
        {"button left of the client area", [](SampleForm& f) { f.left->SetLeft(-100); }, {}, {{"btLeft", "outside"}}},
        {"button past the right edge", [](SampleForm& f) { f.right->SetLeft(350); }, {},
         {{"btRight", "cut by", "Sample"}}},
        {"button below the bottom edge", [](SampleForm& f) { f.right->SetTop(280); }, {},
         {{"btRight", "cut by", "Sample"}}},
        {"edit box cut by its group", [](SampleForm& f) { f.edit->SetWidth(320); }, {},
         {{"ED1", "cut by", "GB"}}},
        {"caption wider than its button", [](SampleForm& f) { f.left->SetCaption(QStringLiteral("とても長いボタンの名前")); },
         {}, {{"btLeft", "caption", "とても長いボタンの名前"}}},
        {"underline mark not counted",
         [](SampleForm& f) {
             f.left->SetCaption(QStringLiteral("終了(&X)"));
             f.left->SetWidth(f.left->fontMetrics().horizontalAdvance(QStringLiteral("終了(X)")) + 8);
         },
         {}, {}},
        {"caption taller than its button", [](SampleForm& f) { f.left->SetHeight(6); }, {}, {{"btLeft", "caption"}}},
        {"two buttons meet", [](SampleForm& f) { f.right->SetLeft(60); }, {}, {{"btRight", "lies over", "btLeft"}}},
        {"the meeting declared", [](SampleForm& f) { f.right->SetLeft(60); }, {{"btRight", "btLeft"}}, {}},
        {"declared the other way round", [](SampleForm& f) { f.right->SetLeft(60); }, {{"btLeft", "btRight"}},
         {{"btRight", "lies over", "btLeft"}}},
        {"a button over the group", [](SampleForm& f) { f.right->SetTop(100); }, {}, {{"btRight", "lies over", "GB"}}},
        {"a control on its own group is no overlap", [](SampleForm& f) { f.edit->SetBounds(0, 0, 100, 28); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleForm sample;
        c.change(sample);
        sample.form.Show();
        testkit::ProcessEvents();
        const QStringList faults = LayoutFaults(sample.form, c.intended);
        ASSERT_EQ(faults.size(), static_cast<qsizetype>(c.faults.size())) << faults.join(QLatin1Char('\n')).toStdString();
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            for (const QString& word : c.faults[i])
                EXPECT_TRUE(faults[static_cast<qsizetype>(i)].contains(word)) << faults[static_cast<qsizetype>(i)].toStdString();
        }
    }
}

TEST_F(LayoutCheckTest, RadioGroupItemsAreCheckedInsideTheirGroup) {
    TForm form(QStringLiteral("Sample"));
    form.SetClientSize(400, 300);
    auto* group = new TRadioGroup(&form, QStringLiteral("RG"), QStringLiteral("選択肢数"));
    group->SetItems({QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("とても長い選択肢の名前")});
    group->SetColumns(3);
    group->SetBounds(10, 10, 200, 80);
    form.Show();
    testkit::ProcessEvents();
    const QStringList faults = LayoutFaults(form);
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("RG_item2"))) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("とても長い選択肢の名前"))) << faults[0].toStdString();
}

TEST_F(LayoutCheckTest, ShowsAFormAsItOpensOnEachScreen) {
    // 740 rows of client area and a title bar fit every classroom screen but the 768 rows high one.
    const bool fitsFixed[] = {true, false, true};
    for (std::size_t i = 0; i < testkit::kClassroomScreens.size(); ++i) {
        const testkit::ScreenSize screen = testkit::kClassroomScreens[i];
        SCOPED_TRACE(screen.width);
        // A maximised form lays itself out on its first resize at the screen's size less the title bar.
        TForm maximised(QStringLiteral("Maximised"));
        maximised.SetClientSize(1008, 730);
        QSize laidOutAt;
        maximised.OnResize = [&](TObject*) {
            if (laidOutAt.isEmpty()) laidOutAt = maximised.size();
        };
        maximised.SetWindowState(wsMaximized);
        EXPECT_TRUE(testkit::ShowOnScreen(maximised, screen).isEmpty());
        EXPECT_EQ(laidOutAt, QSize(screen.width, screen.height - testkit::kTitleBarHeight));
        maximised.close();

        // A form of its own size keeps it, and is told when it does not fit.
        TForm fixed(QStringLiteral("Fixed"));
        fixed.SetClientSize(1184, 740);
        const QStringList faults = testkit::ShowOnScreen(fixed, screen);
        EXPECT_EQ(fixed.ClientWidth(), 1184);
        const bool fits = fitsFixed[i];
        ASSERT_EQ(faults.size(), fits ? 0 : 1);
        if (!fits) {
            EXPECT_TRUE(faults[0].contains(QStringLiteral("Fixed"))) << faults[0].toStdString();
        }
        fixed.close();
    }
}

}  // namespace
}  // namespace velmora::ui
