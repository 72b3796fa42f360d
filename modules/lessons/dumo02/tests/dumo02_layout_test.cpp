// The word reading lesson whole on every classroom screen, with a word on screen and in the
// editor: no control off the window, cut, or over another.
#include "Dumo02_main.h"
#include "testing/LessonFixture.h"
#include "testing/LessonLayout.h"

namespace velmora::lessons::testing {
namespace {

class Dumo02LayoutTest : public LessonFixture<TDumo02, Dumo02> {
protected:
    std::string LessonFolderName() const override { return "dumo02"; }
};

TEST_F(Dumo02LayoutTest, WholeOnEveryClassroomScreenInTheLessonAndTheEditor) {
    WriteIndex({"a"});
    WriteList("a", {"ひこうき,さかな"});
    for (const ui::testkit::ScreenSize screen : ui::testkit::kClassroomScreens) {
        SCOPED_TRACE(ScreenName(screen));
        TDumo02& form = Open();
        EXPECT_TRUE(ui::testkit::ShowOnScreen(form, screen).isEmpty());
        ClickOn(form.btAdv);
        ASSERT_EQ(form.ShownWord(), QStringLiteral("ひこうき"));
        ExpectWhole(form, "lesson", StackedEditButtons());
        ClickOn(form.Button1);
        ExpectWhole(form, "editor", StackedEditButtons());
        Discard();
    }
}

}  // namespace
}  // namespace velmora::lessons::testing
