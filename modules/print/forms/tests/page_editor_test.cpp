// The page editor on its own: its generators, the picker's pool, the sentence check and the
// picker panel.
#include <QCursor>
#include <cstdlib>
#include <numeric>

#include "GreskoFixture.h"
#include "WordSearch.h"

namespace velmora::print::testing {
namespace {

// Drives a freshly built form through its public controls and reads the results back from the
// memos, the message list and wordOrders. The WordSearch tests need no form and call the
// generators directly, seeding std::rand first so that a failing row can be produced again. The
// fixture tests each call Editor() once, fill memos or tick boxes, press a button and compare. The
// rows and orders from Button2 depend on the picker's pool and on the words in Memo3, so those
// have to be set before the click.
class PageEditorTest : public GreskoTest {
protected:
    // FormCreate is called by hand with the form as its own sender, since the tests rely on the
    // default words, selections and rows being there at once. Every call replaces what PrSet
    // points to, so a test keeps the one reference it gets.
    TPrSet& Editor() {
        PrSet = new TPrSet();
        PrSet->FormCreate(PrSet);
        return *PrSet;
    }
};

// Adds up the hits of all the words, so three different words and one word found three times both
// give 3. The count is exact only for words that cannot arise across a join; the uneven words
// share no character with each other or with the kanji filler.
int Occurrences(const QString& row, const QStringList& words) {
    int found = 0;
    for (const QString& word : words) found += static_cast<int>(row.count(word));
    return found;
}

TEST(WordSearch, RowsAreThirtyFiveCharactersWithThreeWords) {
    const QStringList words{"げつよう", "かよう", "すいよう", "もくよう", "きんよう"};
    const QStringList uneven{"あいうえお", "かきくけ", "さしすせそ", "たちつてと", "なにぬねの"};
    std::vector<QString> kanji;
    for (QChar c : QStringLiteral("一右雨円王音下火花貝学気休玉金九空月犬見五口校左三山四子糸字耳七車手十出女小"))
        kanji.emplace_back(c);
    for (unsigned seed : {1u, 7u, 2024u}) {
        std::srand(seed);
        for (const QString& row : MakeSearchRows(uneven, kanji)) {
            // The filler has to make up for the word lengths: three words of five characters leave
            // 20 places, while a four-character word among them leaves 21.
            EXPECT_EQ(row.size(), 35) << row.toStdString();
            EXPECT_EQ(Occurrences(row, uneven), 3) << row.toStdString();
            // At least two pool characters before the first word.
            for (const QString& w : uneven) EXPECT_GE(row.indexOf(w), row.contains(w) ? 2 : -1);
        }
        const QStringList rows = MakeSearchRows(words, std::vector<QString>(kanji));
        ASSERT_EQ(rows.size(), 5);
        for (const QString& row : rows) EXPECT_EQ(row.size(), 35);
    }
    // Only the first five words are used.
    std::srand(3);
    const QStringList six = MakeSearchRows(QStringList(uneven) << QStringLiteral("はひふへほ"), kanji);
    for (const QString& row : six) EXPECT_FALSE(row.contains(QStringLiteral("はひふへほ")));
}

TEST(WordSearch, WordOrdersStartInSequenceAndShuffleTheRest) {
    std::srand(5);
    const auto orders = MakeWordOrders(5);
    EXPECT_EQ(orders[0], (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    // Each order is taken by value, so sorting it leaves orders[0] intact for the comparison.
    // Since orders[0] is already ascending, equality proves a permutation: {3, 0, 4, 1, 2} sorts
    // to {0, 1, 2, 3, 4}, whereas a repeated or missing index would not.
    for (auto order : orders) {
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, orders[0]);
    }
    // Without words there must still be four orders, each empty, because the quiz sheet reads
    // idx[0] to idx[3] for its four rows.
    EXPECT_TRUE(MakeWordOrders(0)[3].empty());
}

TEST_F(PageEditorTest, CreationSizesTheFormAndSelectsTheFirstGradeAndKana) {
    TPrSet& editor = Editor();
    EXPECT_GE(editor.Height(), 600);
    // Multiplying before dividing matters in integers: a height of 600 gives 768000 / 768 = 1000,
    // while 1280 / 768 on its own would be 1.
    EXPECT_EQ(editor.Width(), editor.Height() * 1280 / 768);
    EXPECT_EQ(editor.Top(), 0);
    EXPECT_EQ(editor.ListBoxes[0]->SelCount(), 80);
    EXPECT_EQ(editor.ListBoxes[6]->SelCount(), 71);
    EXPECT_EQ(editor.ListBoxes[1]->SelCount(), 0);
    // The six grades add up to 1,006 kanji; the seventh list holds the 71 kana.
    const std::array<int, 7> sizes{80, 160, 200, 200, 185, 181, 71};
    for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(editor.ListBoxes[i]->Items().Count(), sizes[i]) << i;
    // List items carry a trailing tab, which KanjiPool() has to strip before the characters can go
    // into rows.
    EXPECT_EQ(editor.ListBoxes[0]->Items()[0], QStringLiteral("一\t"));
    EXPECT_EQ(editor.wordOrders[0], (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(editor.Panel1->Visible());
    ASSERT_EQ(editor.Memo5->Lines().Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(editor.Memo5->Lines()[i].size(), 35);
}

TEST_F(PageEditorTest, KanjiPoolFollowsTheTickedListsAndTheirSelection) {
    TPrSet& editor = Editor();
    // Without the kana only the 80 selected first-grade kanji remain; ticking the second grade
    // adds its 160.
    editor.CheckBoxes[6]->SetChecked(false);
    EXPECT_EQ(editor.KanjiPool().size(), 80u);
    EXPECT_EQ(editor.KanjiPool()[0], QStringLiteral("一"));
    editor.CheckBoxes[1]->SetChecked(true);  // ticking selects the whole second grade
    EXPECT_EQ(editor.KanjiPool().size(), 240u);

    for (ui::TCheckBox* check : editor.CheckBoxes) check->SetChecked(false);
    EXPECT_TRUE(editor.KanjiPool().empty());
    // Both are copies taken before the click, to show that an empty pool makes Button2 leave the
    // old rows and the old orders alone.
    const QStringList rowsBefore = editor.Memo5->Lines().ToStringList();
    const auto ordersBefore = editor.wordOrders;
    editor.Button2->Click();
    EXPECT_EQ(editor.Memo5->Lines().ToStringList(), rowsBefore);
    EXPECT_EQ(editor.wordOrders, ordersBefore);
}

TEST_F(PageEditorTest, KanjiRowsMakeNewWordOrdersOverTheWordsUsed) {
    TPrSet& editor = Editor();
    // Seven words, of which the first five count: 花火 and 金魚 must not turn up in a row, and the
    // orders hold five indices, not seven.
    editor.Memo3->Lines().Assign({"山川", "田畑", "森林", "空気", "雨雲", "花火", "金魚"});
    editor.Button2->Click();
    ASSERT_EQ(editor.Memo5->Lines().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const QString row = editor.Memo5->Lines()[i];
        EXPECT_EQ(row.size(), 35) << row.toStdString();
        EXPECT_FALSE(row.contains(QStringLiteral("花火")) || row.contains(QStringLiteral("金魚")));
    }
    for (const auto& order : editor.wordOrders) EXPECT_EQ(order.size(), 5u);

    // Two short words must still fill five rows of 35 characters.
    editor.Memo1->Lines().Assign({"あめ", "かぜ"});
    editor.Button1Click(&editor);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(editor.Memo2->Lines()[i].size(), 35);
}

TEST_F(PageEditorTest, PagesGetWordOrdersOverTheWordsTheyHave) {
    TPrSet& editor = Editor();
    editor.Memo3->Lines().Assign({"山川", "田畑", "森林", "空気", "雨雲"});
    editor.Button2->Click();
    const auto generated = editor.wordOrders;
    // Orders over the page's words are kept as the kanji rows made them.
    EXPECT_EQ(editor.WordOrdersForPage(), generated);
    // The expected count is that of the longer list, with each list capped at five: 3 hiragana and
    // 6 kanji words give 5, 7 and 1 give 5, none and 2 give 2.
    const struct {
        QStringList hiragana;
        QStringList kanji;
        std::size_t words;
    } cases[] = {
        {{"あさ", "ひる", "よる"}, {}, 3},
        {{"あさ", "ひる", "よる"}, {"山川", "田畑", "森林", "空気", "雨雲", "花火"}, 5},
        {{"あ", "い", "う", "え", "お", "か", "き"}, {"山川"}, 5},
        {{}, {"山川", "田畑"}, 2},
        {{}, {}, 0},
    };
    for (const auto& c : cases) {
        editor.Memo1->Lines().Assign(c.hiragana);
        editor.Memo3->Lines().Assign(c.kanji);
        // Button2 is not pressed between the cases, so WordOrdersForPage() itself must supply
        // orders that match the new word count. An index beyond it would reach past the words when
        // a quiz row is drawn.
        const auto orders = editor.WordOrdersForPage();
        for (auto order : orders) {
            std::sort(order.begin(), order.end());
            std::vector<std::int32_t> all(c.words);
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(order, all) << c.hiragana.size() << " hiragana, " << c.kanji.size() << " kanji words";
        }
    }
}

TEST_F(PageEditorTest, HandsBackTheShownPageAsEdited) {
    TPrSet& editor = Editor();
    PRINT_DATA shown;
    shown.name = QStringLiteral("三年二組");
    // The empty middle line must survive the trip through the memo, or the later words would move
    // up.
    shown.rh.wd = {"あさ", "", "よる"};
    shown.rh.sr = {"あさひるよる"};
    shown.rk.wd = {"山川", "田畑", "森林", "空気", "雨雲"};
    shown.rk.ym = {"やま・かわ", "た・はた", "しん・りん", "くう・き", "あま・ぐも"};
    shown.rk.sr = {"山川田畑"};
    shown.rk.idx[0] = {9, 9};  // the page's own orders are not the editor's
    shown.wk1.kj = {"山", "川"};
    // 古 stands in every kanji list but the first, to show that these lists are not handed back as
    // they came.
    shown.wk2.kj = {"古"};
    shown.wk3 = {{"古"}, {"やま", "かわ"}, {"（山）に のぼる", "（川）で およぐ"}};
    shown.wk4.kj = {"古"};
    const auto orders = editor.wordOrders;  // over the five default words, as over these five

    for (const bool deletable : {false, true}) {
        editor.ShowPage(shown, deletable);
        EXPECT_EQ(editor.btDelete->Enabled(), deletable);
        EXPECT_EQ(editor.Memo1->Lines().ToStringList(), shown.rh.wd);
        EXPECT_EQ(editor.Memo7->Lines().ToStringList(), shown.wk3.ex);
    }

    PRINT_DATA expected = shown;
    expected.rk.idx = orders;
    // Memo6 feeds all four kanji lists, so the first list's 山 and 川 replace 古 in the others.
    expected.wk2.kj = expected.wk3.kj = expected.wk4.kj = QStringList{"山", "川"};
    EXPECT_EQ(editor.EditedPage(), expected);

    editor.Edit1->SetText(QStringLiteral("四年一組"));
    editor.Memo6->Lines().Assign({"森"});
    expected.name = QStringLiteral("四年一組");
    // Only the kanji lists shrink to one line; the two readings and two sentences of wk3 are
    // expected back untouched.
    expected.wk1.kj = expected.wk2.kj = expected.wk3.kj = expected.wk4.kj = QStringList{"森"};
    EXPECT_EQ(editor.EditedPage(), expected);
}

TEST_F(PageEditorTest, SentenceCheckMarksIncompleteSentencesOnce) {
    TPrSet& editor = Editor();
    editor.Button4->Click();
    EXPECT_EQ(services.messages.messages.last(), QStringLiteral("OK"));

    // Index 4 is the fifth sentence, now without the full-width brackets that the check looks for.
    editor.Memo7->Lines().Put(4, QStringLiteral("木曜日のつぎの日は金曜日です。"));
    editor.Button4->Click();
    EXPECT_EQ(services.messages.messages.last(), QStringLiteral("▼の例文が不完全"));
    EXPECT_EQ(editor.Memo7->Lines()[4], QStringLiteral("▼木曜日のつぎの日は金曜日です。"));
    EXPECT_EQ(editor.Memo7->Lines()[0], QStringLiteral("日曜日のつぎの日は（月）曜日です。"));
    // A second check of a sentence already marked must not put another ▼ in front.
    editor.Button4->Click();
    EXPECT_EQ(editor.Memo7->Lines()[4], QStringLiteral("▼木曜日のつぎの日は金曜日です。"));

    // Mended, the mark goes again.
    editor.Memo7->Lines().Put(4, QStringLiteral("▼木曜日のつぎの（日）は金曜日です。"));
    editor.Button4->Click();
    EXPECT_EQ(editor.Memo7->Lines()[4], QStringLiteral("木曜日のつぎの（日）は金曜日です。"));
    EXPECT_EQ(services.messages.messages.last(), QStringLiteral("OK"));

    // A sentence without a kanji line of its own cannot pass.
    editor.Memo6->Lines().Assign({"月"});
    // With a single kanji line left, the sentence at index 1 has no partner and is marked,
    // although its （火） is bracketed.
    editor.Button4->Click();
    EXPECT_EQ(editor.Memo7->Lines()[1], QStringLiteral("▼月曜日のつぎの日は（火）曜日です。"));
}

TEST_F(PageEditorTest, ClearEmptiesTheMemosOnly) {
    TPrSet& editor = Editor();
    editor.Edit1->SetText(QStringLiteral("名前"));
    const auto orders = editor.wordOrders;
    editor.btClear->Click();
    for (ui::TMemo* memo : {editor.Memo1, editor.Memo2, editor.Memo3, editor.Memo4, editor.Memo5, editor.Memo6,
                            editor.Memo7, editor.Memo8}) {
        EXPECT_EQ(memo->Lines().Count(), 0) << memo->Name().toStdString();
    }
    EXPECT_EQ(editor.Edit1->Text(), QStringLiteral("名前"));
    // The orders outlive the words they were made for; WordOrdersForPage() fits them to whatever
    // the page holds later.
    EXPECT_EQ(editor.wordOrders, orders);
}

TEST_F(PageEditorTest, PickerCaptionsHaveTheRoomTheyNeed) {
    // "第１学年" … "第６学年" and "かな", each whole beside its box and clear of its neighbour.
    TPrSet& editor = Editor();
    for (std::size_t i = 0; i < editor.CheckBoxes.size(); ++i) {
        const ui::TCheckBox* check = editor.CheckBoxes[i];
        EXPECT_LE(check->sizeHint().width(), check->width()) << check->Caption().toStdString();
        EXPECT_LE(check->sizeHint().height(), check->height()) << check->Caption().toStdString();
        EXPECT_LE(check->y() + check->height(), editor.ListBoxes[i]->y());
        // The last box has no right-hand neighbour, so it is held to the panel's edge instead of
        // reading past the array.
        if (i + 1 < editor.CheckBoxes.size())
            EXPECT_LT(check->x() + check->width(), editor.CheckBoxes[i + 1]->x());
        else
            EXPECT_LE(check->x() + check->width(), editor.Panel1->width());
    }
}

TEST_F(PageEditorTest, PickerOpensClosesAndStaysInsideTheFormWhenDragged) {
    TPrSet& editor = Editor();
    const ui::TModalResult result = kit::RunModal(editor, [&] {
        kit::Click(editor.Label4->Widget());
        EXPECT_TRUE(editor.Panel1->Visible());
        EXPECT_EQ(editor.Panel1->Left(), 583);
        QWidget* panel = editor.Panel1->Widget();
        const QPoint start = panel->mapToGlobal(QPoint(300, 12));
        // The real cursor moves along with the synthetic events, so the drag gets the same
        // position whether it is read from the event or from QCursor.
        QCursor::setPos(start);
        kit::Press(panel, {300, 12});
        QCursor::setPos(start + QPoint(2000, 0));
        kit::MoveTo(panel, {2300, 12});
        kit::Release(panel, {2300, 12});
        // The drag of 2000 pixels overshoots and is stopped one pixel short of the edge: a panel
        // 400 wide in a form 1000 wide would end at 599.
        EXPECT_EQ(editor.Panel1->Left(), editor.Width() - editor.Panel1->Width() - 1);
        kit::Click(editor.Label3->Widget());
        EXPECT_FALSE(editor.Panel1->Visible());
        // Closing also undoes the drag, so the picker is back at its starting place for the next
        // opening.
        EXPECT_EQ(editor.Panel1->Left(), 583);
        EXPECT_EQ(editor.Panel1->Top(), 233);
        // This click comes last because it ends the modal run and supplies the kCancel result
        // checked below.
        editor.Button5->Click();
    });
    EXPECT_EQ(result, TPrSet::kCancel);
}

}  // namespace
}  // namespace velmora::print::testing
