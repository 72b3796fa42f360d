/*
 * Tests the button menu by clicking its controls and comparing the recorded entry calls and the
 * opened documents with what is expected. The fixture gives each test a new form, an empty entry
 * log and a temporary folder holding the three documents, so no test depends on another. Clicks go
 * through the test kit except where a test calls the shared handler directly to try tags that no
 * visible button has.
 */
#include <gtest/gtest.h>

#include "Fovela_main.h"
#include "MenuFixture.h"

namespace launcher_test {
namespace {

namespace tk = velmora::ui::testkit;
using velmora::launcher::TForm1;

class FovelaMenu : public MenuFormFixture<TForm1> {
protected:
    // Finds a button by its object name, so the tables below depend on the names given in the
    // form's constructor as well as on the captions.
    velmora::ui::TButton* Button(const char* name) {
        return tk::Find<velmora::ui::TButton>(form, QString::fromLatin1(name));
    }
};

TEST_F(FovelaMenu, TheFormKeepsItsDesignedLayoutAtTheTopLeftCorner) {
    EXPECT_EQ(form->Caption(), QStringLiteral("学習支援ソフト"));
    EXPECT_EQ(form->ClientWidth(), 724);
    EXPECT_EQ(form->ClientHeight(), 685);
    EXPECT_EQ(form->Left(), 0);
    EXPECT_EQ(form->Top(), 0);
    struct Row {
        const char* name;
        int tag;
        const char* caption;
        velmora::ui::TRect bounds;
    };
    // Bounds are left, top, right and bottom, whereas SetBounds takes a width and a height: bt1 at
    // (8, 32) with 345 by 89 becomes {8, 32, 353, 121}. The close button's tag 0 is the default,
    // as the constructor sets none.
    const Row rows[] = {
        {"bt1", 1, "学習と認知のアセスメント", {8, 32, 353, 121}},
        {"bt2", 2, "アセスメントに基づく指導の提案", {9, 127, 354, 216}},
        {"bt3", 3, "コンピュータによる個別指導", {9, 222, 354, 311}},
        {"bt4", 4, "読み書き支援プリントによる指導", {8, 317, 353, 406}},
        {"bt6", 6, "位置情報（準備中）", {8, 401, 353, 490}},
        {"Button1", 5, "アセスメント", {371, 32, 537, 121}},
        {"Button2", 5, "支援のポイント", {550, 32, 716, 121}},
        {"bt5", 5, "画要素（推測する力）", {371, 127, 716, 216}},
        {"bt9", 9, "なぞり書き", {371, 222, 716, 311}},
        {"bt10", 10, "かな文字選択で書き", {371, 317, 716, 406}},
        {"bt7", 7, "漢字の読み", {371, 412, 716, 501}},
        {"bt8", 8, "漢字の書き", {371, 507, 716, 596}},
        {"btClose", 0, "終了", {232, 626, 509, 677}},
    };
    for (const Row& row : rows) {
        auto* button = Button(row.name);
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->Tag, row.tag) << row.name;
        EXPECT_EQ(button->Caption(), QString::fromUtf8(row.caption)) << row.name;
        EXPECT_EQ(button->BoundsRect(), row.bounds) << row.name;
    }
    EXPECT_EQ(form->bt1->Font().Height(), -21);
    EXPECT_TRUE(form->bt1->Font().Style() & velmora::ui::fsBold);
    // The close button is not made by TaskButton, so it does not get the bold font.
    EXPECT_FALSE(form->btClose->Font().Style() & velmora::ui::fsBold);
    EXPECT_FALSE(form->bt6->Visible());
    EXPECT_FALSE(form->bt6->Enabled());
    EXPECT_FALSE(form->Label1->Visible());
    EXPECT_EQ(form->CheckBox1->Caption(), QStringLiteral("利用の仕方"));
    EXPECT_EQ(form->CheckBox1->BoundsRect(), (velmora::ui::TRect{584, 643, 674, 660}));
}

TEST_F(FovelaMenu, EveryTaskButtonCallsTheEntryOfItsRow) {
    struct Row {
        const char* button;
        const char* call;
    };
    // The codes are 0 because the form starts with AdviceCode 0 and adviceToWrite stays at -1, so
    // the EvokeRE click changes nothing. bt6 is left out, being hidden and disabled.
    const Row rows[] = {
        {"bt1", "EvokeAS()"},
        {"bt2", "EvokeRE(0)"},
        {"bt3", "EvokeDumo(0)"},
        {"bt4", "EvokePR(0)"},
        {"bt5", "EvokeRistel(\"0\",\"0\",0)"},
        {"bt7", "EvokeNuvak()"},
        {"bt8", "EvokeWrite()"},
        {"bt9", "EvokeBolvent()"},
        {"bt10", "EvokeDumo01()"},
    };
    for (const Row& row : rows) {
        // Clearing the log before each click lets the comparison also catch a button that calls
        // more than one entry.
        Entries().calls.clear();
        tk::Click(Button(row.button));
        EXPECT_EQ(Calls(), std::vector<std::string>{row.call}) << row.button;
    }
    EXPECT_TRUE(Opened().isEmpty());
    // EvokeRE must receive the address of the form's own member; a pointer to a copy would lose
    // the code it writes.
    EXPECT_EQ(Entries().adviceAddress, &form->AdviceCode);
}

TEST_F(FovelaMenu, TagSixAndUnknownTagsCallNothing) {
    // The handler reads only the sender's Tag, so a plain object can stand for a button with any
    // tag. Each of these values falls through to CallSharedTask, which returns false.
    velmora::ui::TObject other;
    for (int tag : {6, 0, 11, -1}) {
        other.Tag = tag;
        form->bt10Click(&other);
    }
    form->bt10Click(form->bt6);
    EXPECT_TRUE(Calls().empty());
}

// EvokeRE logs the code before replacing it. The first proposal therefore logs 0 and writes 11,
// which the hub and the print module then receive; the second logs 11 and writes 0, which the last
// print call receives. Writing 0 works because only a negative adviceToWrite means no change.
TEST_F(FovelaMenu, TheCodeThatTheProposalWritesGoesToTheHubAndThePrintModule) {
    tk::Click(form->bt3);
    Entries().adviceToWrite = 11;
    tk::Click(form->bt2);
    tk::Click(form->bt3);
    tk::Click(form->bt4);
    Entries().adviceToWrite = 0;
    tk::Click(form->bt2);
    tk::Click(form->bt4);
    const std::vector<std::string> expected = {"EvokeDumo(0)", "EvokeRE(0)",  "EvokeDumo(11)",
                                               "EvokePR(11)",  "EvokeRE(11)", "EvokePR(0)"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(FovelaMenu, TheDocumentButtonsOpenTheirFilesAndCallNoModule) {
    tk::Click(form->Button1);
    tk::Click(form->Button2);
    tk::Click(form->CheckBox1);
    // The list is compared in click order, so this also proves that each control opens its own
    // document and opens it once.
    EXPECT_EQ(Opened(), (QStringList{DocumentPath("a.pdf"), DocumentPath("b.pdf"), DocumentPath("c.pdf")}));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(form->CheckBox1->Checked());
}

// The click handler does not look at the checked state, so the box is clicked twice to cover both
// checking and unchecking. The assessment document is removed too, which shows that a document
// button also opens nothing when its file is missing.
TEST_F(FovelaMenu, WithTheUsageGuideMissingTheCheckBoxOnlyToggles) {
    ASSERT_TRUE(QFile::remove(DocumentPath("c.pdf")));
    ASSERT_TRUE(QFile::remove(DocumentPath("a.pdf")));
    tk::Click(form->CheckBox1);
    EXPECT_TRUE(form->CheckBox1->Checked());
    tk::Click(form->CheckBox1);
    EXPECT_FALSE(form->CheckBox1->Checked());
    tk::Click(form->Button1);
    EXPECT_TRUE(Opened().isEmpty());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(FovelaMenu, AModuleThatFailsHasItsErrorShownAndTheMenuGoesOn) {
    // The failure is used up by the first click, so the second one runs normally. Both calls are
    // in the log because an entry is recorded before it throws.
    Entries().failNext = true;
    tk::Click(form->bt9);
    EXPECT_EQ(services.messages.exceptions, QStringList{QStringLiteral("モジュールの失敗")});
    tk::Click(form->bt10);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EvokeBolvent()", "EvokeDumo01()"}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FovelaMenu, CloseEndsTheMenu) {
    tk::Click(form->btClose);
    // Pending events are processed before the form is examined. The form object still exists after
    // closing, and TearDown frees it.
    tk::ProcessEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace launcher_test
