/*
 * Tests the advice code conversion, the guidance proposal, the windows of tasks outside the suite,
 * and the lesson hub. The entries block in a modal loop, so a test first registers a tk::When
 * action that finds the open form, reads it and clicks a button, and then calls the entry. Results
 * are checked once the entry has returned and its form is gone. The hub tests use a temporary
 * program folder holding a probe library that counts calls, and read reported errors from the fake
 * message service.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AdviceGroups.h"
#include "DumohubForm.h"
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"
#include "TrovikForm.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::outside {
namespace {

namespace tk = ui::testkit;

// Shared base for the form tests: the application object must exist before a form is built, and
// the fake services collect messages instead of showing them.
class OutsideModules : public ::testing::Test {
protected:
    void SetUp() override { tk::EnsureApplication(); }
    tk::FakeServices services;
};

TEST(AdviceGroupsCode, DigitsAreReadAsThePrintModuleReadsThem) {
    struct Case {
        int code;
        AdviceGroups groups;
    };
    // Any non-zero digit counts as ticked, so 250 sets hundreds and tens. A negative code sets
    // nothing. 1000 still sets the hundreds group although its third digit is 0, so that group
    // covers whatever lies above the tens.
    const Case cases[] = {
        {0, {false, false, false}}, {1, {false, false, true}},    {10, {false, true, false}},
        {11, {false, true, true}},  {100, {true, false, false}},  {111, {true, true, true}},
        {250, {true, true, false}}, {-11, {false, false, false}}, {1000, {true, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupsOfAdviceCode(c.code), c.groups) << c.code;
}

// The reverse direction writes only 0 or 1 per digit: tens and ones give 10 + 1 = 11.
TEST(AdviceGroupsCode, EachTickedGroupAddsOneInItsDigit) {
    EXPECT_EQ(AdviceCodeOfGroups({false, false, false}), 0);
    EXPECT_EQ(AdviceCodeOfGroups({true, false, false}), 100);
    EXPECT_EQ(AdviceCodeOfGroups({false, true, true}), 11);
    EXPECT_EQ(AdviceCodeOfGroups({true, true, true}), 111);
}

TEST_F(OutsideModules, TrovikWritesTheTickedGroupsOnDecideAndKeepsTheCodeOnCancel) {
    // Starting from 1 means just the ones box should be ticked when the form opens.
    int code = 1;
    bool checkedAtStart[3] = {};
    // Registered before EvokeRE because that call does not return until the form closes; the
    // action runs inside its modal loop.
    tk::When([] { return tk::Find<TTrovik>(QStringLiteral("Trovik")) != nullptr; },
             [&] {
                 auto* form = tk::Find<TTrovik>(QStringLiteral("Trovik"));
                 checkedAtStart[0] = form->cbWriting3->Checked();
                 checkedAtStart[1] = form->cbReadingGroup->Checked();
                 checkedAtStart[2] = form->cbWriting1->Checked();
                 // Adds the tens group to the ones group already ticked, so deciding should turn 1
                 // into 11.
                 tk::Click(form->cbReadingGroup);
                 tk::Click(form->btOk);
             });
    EvokeRE(&code);
    EXPECT_FALSE(checkedAtStart[0]);
    EXPECT_FALSE(checkedAtStart[1]);
    EXPECT_TRUE(checkedAtStart[2]) << "the boxes start from the menu's code";
    EXPECT_EQ(code, 11);

    // The second run starts from 11. Ticking the hundreds box would make it 111 if cancelling
    // wrote the code back.
    tk::When([] { return tk::Find<TTrovik>(QStringLiteral("Trovik")) != nullptr; },
             [&] {
                 auto* form = tk::Find<TTrovik>(QStringLiteral("Trovik"));
                 tk::Click(form->cbWriting3);
                 tk::Click(form->btCancel);
             });
    EvokeRE(&code);
    EXPECT_EQ(code, 11);
    EXPECT_EQ(tk::Find<TTrovik>(QStringLiteral("Trovik")), nullptr) << "the entry destroys its window";
}

TEST_F(OutsideModules, TheTasksOutsideTheSuiteSaySoInJapaneseAndClose) {
    // The lambdas capture nothing, so they convert to plain function pointers, which lets entries
    // with different parameters share one table.
    struct Case {
        void (*evoke)();
        const char* taskName;
    };
    const Case cases[] = {
        {[] { EvokeAS(); }, "学習と認知のアセスメント"},
        {[] { EvokeRistel("0", "0", 0); }, "画要素（推測する力）"},
        {[] { EvokeNuvak(); }, "漢字の読み"},
        {[] { EvokeWrite(); }, "漢字の書き"},
    };
    for (const Case& c : cases) {
        // Copied out while the form is open, since the form no longer exists when the expectations
        // after the entry run.
        QString caption, message;
        tk::When([] { return tk::Find<TNotInSuite>(QStringLiteral("NotInSuite")) != nullptr; },
                 [&] {
                     auto* form = tk::Find<TNotInSuite>(QStringLiteral("NotInSuite"));
                     caption = form->Caption();
                     message = form->lbMessage->Caption();
                     // Every line of the message fits the label whole, so no line breaks inside.
                     const QFontMetrics metrics(form->lbMessage->font());
                     // Word wrap is off, so a line wider than the label would be cut; each line is
                     // measured in the label's own font.
                     for (const QString& line : message.split(QLatin1Char('\n')))
                         EXPECT_LE(metrics.horizontalAdvance(line), form->lbMessage->Width()) << line.toStdString();
                     // The label's right edge must also stay inside the window, which widens for
                     // long task names.
                     EXPECT_LE(form->lbMessage->Left() + form->lbMessage->Width(), form->ClientWidth());
                     EXPECT_FALSE(form->lbMessage->wordWrap());
                     tk::Click(form->btClose);
                 });
        c.evoke();
        EXPECT_EQ(caption, QString::fromUtf8(c.taskName));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.taskName))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("含まれていない"))) << message.toStdString();
        EXPECT_EQ(tk::Find<TNotInSuite>(QStringLiteral("NotInSuite")), nullptr);
    }
}

// Gives each test its own empty program folder, so a lesson library exists there only if the test
// puts it there.
class LessonHub : public OutsideModules {
protected:
    // The probe lesson copied into the program folder under a lesson's file name.
    QString PlaceProbeAs(const char* fileName) {
        const QString path = folder_.filePath(QString::fromLatin1(fileName));
        EXPECT_TRUE(QFile::copy(QStringLiteral(OUTSIDE_PROBE_LESSON_PATH), path));
        return path;
    }
    // Opening the same path again yields the library instance already in the process, so the
    // counters read are those the hub raised. Call it while the hub still keeps the library
    // loaded; a fresh load would start from zero.
    static int CallsOf(const QString& probePath, int lesson) {
        platform::DynamicLibrary probe(probePath.toStdString());  // the hub's copy, already loaded
        return probe.Function<int (*)(int)>("ProbeLessonCalls")(lesson);
    }
    // The hub expects a trailing slash, which QTemporaryDir's path does not have.
    std::string Folder() const { return folder_.path().toStdString() + "/"; }
    QTemporaryDir folder_;
};

TEST_F(LessonHub, ListsTheSixLessonsByTheirCaptions) {
    TDumohub hub(Folder());
    // There is no (d), so row numbers and library numbers part ways after the third row: row 3 is
    // (e), in libdumo04.so, and row 5 is (g), in libdumo06.so.
    const QStringList expected = {
        QStringLiteral("(a)音韻操作の課題"),           QStringLiteral("(b)ひらがな書字の課題"),
        QStringLiteral("(c)ひらがな単語の音読の課題"), QStringLiteral("(e)漢字単語の読み課題"),
        QStringLiteral("(f)漢字単語の書字課題"),       QStringLiteral("(g)漢字の書字課題")};
    // Asserted rather than expected, so a wrong count stops the test before the loop indexes past
    // the list.
    ASSERT_EQ(hub.LB1->Items().Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(hub.LB1->Items()[i], expected[i]);
}

TEST_F(LessonHub, StartsTheChosenLessonThroughItsEntry) {
    const QString probe = PlaceProbeAs("libdumo04.so");
    TDumohub hub(Folder());
    hub.DoCreate();
    tk::RunModal(hub, [&] {
        // Row 3 must lead to EvokeDumo04. The probe exports the other lessons' entries too, so a
        // wrong entry name would still be found and only the counters would reveal it.
        hub.LB1->SetItemIndex(3);
        tk::Click(hub.btStart);
        tk::Click(hub.btClose);
    });
    EXPECT_EQ(CallsOf(probe, 4), 1);
    EXPECT_EQ(CallsOf(probe, 2), 0);
    EXPECT_TRUE(services.messages.messages.isEmpty())
        << services.messages.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(LessonHub, AMissingOrBrokenLessonLibraryIsReportedAndTheHubGoesOn) {
    // A file that exists but is no library fails at loading, a different case from a file that is
    // absent.
    QFile broken(folder_.filePath(QStringLiteral("libdumo06.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    TDumohub hub(Folder());
    hub.DoCreate();
    hub.StartLesson(0);  // (a): no file
    hub.StartLesson(5);  // (g): not loadable
    hub.StartLesson(6);  // out of range: nothing
    const QStringList& shown = services.messages.messages;
    // Three calls but two messages: index 6 is one past the last lesson and is ignored silently.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("(a)音韻操作の課題")));
    // The message for an absent library names the full path that was tried, so the user can see
    // where it belongs.
    EXPECT_TRUE(shown[0].contains(QString::fromStdString(Folder()) + QStringLiteral("libdumo00.so")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("(g)漢字の書字課題")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("読み込めません"))) << shown[1].toStdString();
}

}  // namespace
}  // namespace velmora::outside
