#pragma once
// The two kanji word lessons (reading and composition) share their designed layout: the lesson
// panel covers the list controls and the row editor that edit mode uncovers.
#include "testing/LessonFixture.h"
#include "testing/LessonLayout.h"

namespace velmora::lessons::testing {

template <class Form, Form*& formPointer>
class KanjiWordLessonFixture : public LessonFixture<Form, formPointer> {
protected:
    // On every classroom screen: the lesson with its first question on screen, then the editor,
    // each whole. `rowEditor` names the lesson's row editor.
    void ExpectLessonAndEditorWholeOnEveryClassroomScreen(const char* rowEditor) {
        const std::vector<IntendedOverlap> lesson =
            Joined(StackedEditButtons(),
                   ui::testkit::Over(QStringLiteral("PN"), {"Label2", "LB1", "Label3", "ED1", "btSaveL", "btUpdtL",
                                                            "btDel", "Button5", "Button6", rowEditor}));
        for (const ui::testkit::ScreenSize screen : ui::testkit::kClassroomScreens) {
            SCOPED_TRACE(ScreenName(screen));
            Form& form = this->Open();
            EXPECT_TRUE(ui::testkit::ShowOnScreen(form, screen).isEmpty());
            this->ClickOn(form.btAdv);
            ASSERT_NE(form.Current(), nullptr);
            ExpectWhole(form, "lesson", lesson);
            this->ClickOn(form.Button1);
            ExpectWhole(form, "editor", StackedEditButtons());
            this->Discard();
        }
    }
};

}  // namespace velmora::lessons::testing
