// The task screen and its settings form as they open on each classroom screen: every visible
// control inside its parent and clear of its neighbours, every caption whole; the writing area
// and the recognised character beside it clear of the button column.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "BolventFixture.h"
#include "platform/ui/testkit/LayoutCheck.h"

namespace velmora::tracing::testing {
namespace {

namespace kit = ui::testkit;

QString ScreenName(kit::ScreenSize screen) { return QStringLiteral("%1x%2").arg(screen.width).arg(screen.height); }

std::string Lines(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

// The items of a drop-down list that would be cut in its field beside the arrow (the layout
// check reads the captions of buttons, labels and groups).
QStringList CutItems(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = combo.hasFrame();
    option.editable = combo.isEditable();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    QStringList cut;
    for (int i = 0; i < combo.count(); ++i) {
        const QRect ink = combo.fontMetrics().tightBoundingRect(combo.itemText(i));
        if (ink.width() > field.width() || ink.height() > field.height()) {
            cut << QStringLiteral("%1: \"%2\" needs %3×%4 and has %5×%6")
                       .arg(combo.objectName(), combo.itemText(i))
                       .arg(ink.width())
                       .arg(ink.height())
                       .arg(field.width())
                       .arg(field.height());
        }
    }
    return cut;
}

// The first row of a group box's frame as it is drawn (below its title, where the style puts it),
// in the box's coordinates: down its right edge, which only the frame crosses.
int DrawnFrameTop(QGroupBox& group) {
    const QImage image = kit::Grab(&group);
    const int x = image.width() - 1;
    const QRgb background = image.pixel(x, 0);
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != background) return y;
    }
    return image.height();
}

// "スタート"/"つぎのもんだい" and "こたえあわせ" share one place; whichever is in front hides the other.
const std::vector<kit::IntendedOverlap> kTaskScreenOverlaps{{QStringLiteral("btCompl"), QStringLiteral("btStart")},
                                                            {QStringLiteral("btStart"), QStringLiteral("btCompl")}};

class ScreenFitTest : public BolventTest {
protected:
    void SetUp() override {
        BolventTest::SetUp();
        WriteTrace("あ", {{{400, 800}, {3600, 800}}});
    }
};

TEST_F(ScreenFitTest, TheTaskScreenFitsEveryClassroomScreen) {
    // The widest answers the engine can give: a kanji and a full-width letter.
    const char* answers[] = {"鬱", "Ｗ"};
    for (const kit::ScreenSize screen : kit::kClassroomScreens) {
        SCOPED_TRACE(ScreenName(screen).toStdString());
        TBolvent& form = Open(QStringLiteral("あ"));
        EXPECT_EQ(Lines(kit::ShowOnScreen(form, screen)), "");
        ASSERT_EQ(form.ClientWidth(), screen.width);
        EXPECT_EQ(Lines(kit::LayoutFaults(form, kTaskScreenOverlaps)), "") << "at the start";

        // Strokes can be begun anywhere in the writing area: nothing lies over it.
        const QRect area(form.PB1->Widget()->mapTo(&form, QPoint(0, 0)), form.PB1->Widget()->size());
        for (QWidget* control : {static_cast<QWidget*>(form.GB), static_cast<QWidget*>(form.btPar)}) {
            const QRect placed(control->mapTo(&form, QPoint(0, 0)), control->size());
            EXPECT_FALSE(placed.intersects(area)) << control->objectName().toStdString();
        }

        for (const char* answer : answers) {
            SCOPED_TRACE(answer);
            engine.ScriptResultText(platform::Utf8ToCp932(answer).c_str());
            Present(form.taskIndex < 0 ? form.btStart : form.btRepre);
            Write({{area.width() / 4, area.height() / 2}, {area.width() / 2, area.height() / 2}}, 10);
            ClickOn(form.btCompl);
            ASSERT_TRUE(form.lbL->Visible());
            ASSERT_EQ(form.lbL->Caption(), QString::fromUtf8(answer));
            EXPECT_EQ(Lines(kit::LayoutFaults(form, kTaskScreenOverlaps)), "") << "with the answer shown";
            // The answer stands beside the writing panel, level with part of it.
            const int panelRight = form.PN1->Left() + form.PN1->Width();
            EXPECT_EQ(form.lbL->Left(), panelRight + 40);
            EXPECT_LT(form.lbL->Top(), form.PN1->Top() + form.PN1->Height());
            EXPECT_GT(form.lbL->Top() + form.lbL->Height(), form.PN1->Top());
        }
        form.close();
        FreeForms();
    }
}

TEST_F(ScreenFitTest, TheSettingsFormFitsEveryClassroomScreen) {
    for (const kit::ScreenSize screen : kit::kClassroomScreens) {
        SCOPED_TRACE(ScreenName(screen).toStdString());
        auto* form = new TBolventPar();
        form->FormCreate(form);
        EXPECT_EQ(Lines(kit::ShowOnScreen(*form, screen)), "");
        EXPECT_EQ(Lines(kit::LayoutFaults(*form)), "");
        EXPECT_EQ(Lines(CutItems(*form->cbGrad)), "");
        // The boxes inside group (2) begin below its frame, drawn under the title.
        const int frameTop = DrawnFrameTop(*form->GroupBox2);
        ASSERT_LT(frameTop, form->GroupBox2->Height());
        for (ui::TGroupBox* inner : {form->GB, form->GB2}) EXPECT_GE(inner->Top(), frameTop) << inner->Name().toStdString();
        // With "見て覚えて書く" the display time becomes usable; it fits as well.
        kit::Click(form->sbC2);
        ASSERT_TRUE(form->cmB1->Enabled());
        EXPECT_EQ(Lines(kit::LayoutFaults(*form)), "");
        EXPECT_EQ(Lines(CutItems(*form->cmB1)), "");
        form->close();
        form->Free();
    }
}

}  // namespace
}  // namespace velmora::tracing::testing
