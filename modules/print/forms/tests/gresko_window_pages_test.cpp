// The print window on the pages the editor hands it, with no editor built: the first page at
// creation, then what apply, add, cancel and delete do with the page handed over.
#include <array>

#include "GreskoFixture.h"

namespace velmora::print::testing {
namespace {

using Captions = std::array<const char*, 6>;

// A page as the editor hands one over: one kanji list for all four kanji sheets.
PRINT_DATA Page(const QString& name, const QStringList& hiragana, const QStringList& kanjiWords,
                const QStringList& kanji = {}) {
    // Readings repeat the words, and the four orders all run straight through the kanji words, so
    // a page without them has empty orders.
    PRINT_DATA page;
    page.name = name;
    page.rh.wd = hiragana;
    page.rk.wd = kanjiWords;
    page.rk.ym = kanjiWords;
    for (auto& order : page.rk.idx) {
        for (int i = 0; i < static_cast<int>(kanjiWords.size()); ++i) order.push_back(i);
    }
    page.wk1.kj = page.wk2.kj = page.wk3.kj = page.wk4.kj = kanji;
    return page;
}

Captions PanelCaptions(const TTBPR& window) {
    Captions captions{};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i] = window.PN[i]->Caption() == QStringLiteral("OK")      ? "OK"
                      : window.PN[i]->Caption() == QStringLiteral("empty") ? "empty"
                                                                           : "?";
    }
    return captions;
}

// The three pages tell the panels apart: hiragana words alone fill panel 0, kanji words alone
// panel 1, and with no kanji list panels 2 to 5 stay empty.
TEST_F(GreskoTest, OpensWithTheHandedPageWithoutAnEditor) {
    struct Case {
        PRINT_DATA page;
        Captions captions;
    };
    const Case cases[] = {
        {Page("一組", {"あさ", "ひる", "よる"}, {}), {"OK", "empty", "empty", "empty", "empty", "empty"}},
        {Page("", {}, {"山川", "花火"}), {"empty", "OK", "empty", "empty", "empty", "empty"}},
        {Page("", {}, {}), {"empty", "empty", "empty", "empty", "empty", "empty"}},
    };
    for (const Case& c : cases) {
        TTBPR& window = OpenWithoutEditor(c.page);
        EXPECT_EQ(PrSet, nullptr);
        ASSERT_EQ(window.pages.size(), 1u);
        EXPECT_EQ(window.pages[0], c.page);
        EXPECT_EQ(window.current, 0);
        EXPECT_EQ(PanelCaptions(window), c.captions) << c.page.name.toStdString();
        // The count still reads 0/0 here, although one page is already held.
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("0/0"));
        EXPECT_FALSE(window.Scrl->Enabled());
        // Without an editor "作成・編集" has nothing to open.
        window.btEd->Click();
        EXPECT_EQ(window.pages, std::vector<PRINT_DATA>{c.page});
        // Frees this window and clears TBPR, so the next case can open its own; the fixture's
        // closing TearDown then finds null and has nothing left to free.
        TearDown();
    }
}

// ApplyEditorResult takes the page from editedPage, so the test fills that field itself. The
// results run in one chain, each starting from the pages and the current index that the one before
// it left.
TEST_F(GreskoTest, EditorResultsActOnTheHandedPage) {
    const PRINT_DATA first = Page("一枚目", {"あさ"}, {"山川"});
    const PRINT_DATA second = Page("二枚目", {"ひる", "よる"}, {});
    const PRINT_DATA changed = Page("直した", {}, {"花火"});
    TTBPR& window = OpenWithoutEditor(first);

    window.editedPage = second;
    window.ApplyEditorResult(TPrSet::kAddPage);
    EXPECT_EQ(window.pages, (std::vector<PRINT_DATA>{first, second}));
    EXPECT_EQ(window.current, 1);
    EXPECT_EQ(window.Label3->Caption(), QStringLiteral("2/2"));
    EXPECT_TRUE(window.Scrl->Enabled());
    EXPECT_EQ(window.Scrl->Max(), 1);
    EXPECT_EQ(PanelCaptions(window), (Captions{"OK", "empty", "empty", "empty", "empty", "empty"}));

    // The changed page is already in place when cancel runs, which proves that cancel does not
    // take it over; apply then puts the same page over the current one, index 1.
    window.editedPage = changed;
    window.ApplyEditorResult(TPrSet::kCancel);
    EXPECT_EQ(window.pages, (std::vector<PRINT_DATA>{first, second}));

    window.ApplyEditorResult(TPrSet::kApply);
    EXPECT_EQ(window.pages, (std::vector<PRINT_DATA>{first, changed}));
    EXPECT_EQ(window.current, 1);
    EXPECT_EQ(PanelCaptions(window), (Captions{"empty", "OK", "empty", "empty", "empty", "empty"}));

    // Deletion takes the current page, so the window first goes back to index 0; the changed page
    // then moves from index 1 to 0 and the scroll range shrinks to 0.
    window.Scrl->SetPosition(0);
    ASSERT_EQ(window.current, 0);
    window.ApplyEditorResult(TPrSet::kDeletePage);
    EXPECT_EQ(window.pages, std::vector<PRINT_DATA>{changed});
    EXPECT_EQ(window.current, 0);
    EXPECT_EQ(window.Label3->Caption(), QStringLiteral("1/1"));
    EXPECT_FALSE(window.Scrl->Enabled());
    EXPECT_EQ(window.Scrl->Max(), 0);
    EXPECT_EQ(PanelCaptions(window), (Captions{"empty", "OK", "empty", "empty", "empty", "empty"}));

    // The last page is never deleted.
    window.ApplyEditorResult(TPrSet::kDeletePage);
    EXPECT_EQ(window.pages, std::vector<PRINT_DATA>{changed});
}

}  // namespace
}  // namespace velmora::print::testing
