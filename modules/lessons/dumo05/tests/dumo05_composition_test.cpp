// The kanji composition lesson on its real form: the grid of the current list, two display modes,
// the commit check on the usage's brackets, and saved lines that read back whole.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "Dumo05_main.h"
#include "testing/KanjiWordLessonFixture.h"

namespace velmora::lessons::testing {
namespace {

using Row = std::vector<QString>;  // kanji, usage, composition

class Dumo05Test : public KanjiWordLessonFixture<TDumo05, Dumo05> {
protected:
    std::string LessonFolderName() const override { return "dumo05"; }

    // The leftmost and rightmost ink columns of the task area's rows between two fractions.
    static std::pair<int, int> InkSpan(double from, double to) {
        const QImage& image = Dumo05->PB->Image();
        int left = image.width(), right = -1;
        for (int y = static_cast<int>(image.height() * from); y < static_cast<int>(image.height() * to); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return {left, right};
    }

    // The rows below the header as the teacher leaves them, added with "問題を追加".
    static void SetRows(const std::vector<Row>& rows) {
        Dumo05->SG->SetRowCount(1);
        for (const Row& cells : rows) {
            ClickOn(Dumo05->Button5);
            for (int col = 0; col < 3; ++col) Dumo05->SG->SetCell(col, Dumo05->SG->RowCount() - 1, cells[col]);
        }
    }
    static std::vector<Row> GridRows() {
        std::vector<Row> rows;
        for (int row = 1; row < Dumo05->SG->RowCount(); ++row) {
            const QStringList cells = Dumo05->SG->RowTexts(row);
            rows.push_back(Row(cells.begin(), cells.end()));
        }
        return rows;
    }
    static std::vector<QString> Kanji() {
        std::vector<QString> kanji;
        for (const LineFields& q : Dumo05->steps.questions) kanji.push_back(TDumo05::Kanji(q));
        return kanji;
    }
};

TEST_F(Dumo05Test, OpensWithEveryListInTheQuestionsAndTheCurrentListInTheGrid) {
    WriteIndex({"a", "b"});
    WriteList("a", {"森,「森林」の森,木が三つ", "林,「林」", ""});
    WriteList("b", {"林,「林」の林,木が二つ"});
    TDumo05& form = Open();
    EXPECT_EQ(form.Caption(), QStringLiteral("コンピュータによる個別指導＿(f)漢字単語の書字課題"));
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("漢字の組み立てを言葉で言おう！"));
    EXPECT_TRUE(form.rbt1->Checked());
    EXPECT_FALSE(form.rbt2->Checked());
    // The short and the empty line are no questions and no rows.
    EXPECT_EQ(Kanji(), (std::vector<QString>{QStringLiteral("森"), QStringLiteral("林")}));
    // The grid holds the current list only, under its header.
    EXPECT_EQ(form.SG->RowTexts(0),
              (QStringList{QStringLiteral("漢字"), QStringLiteral("使い方"), QStringLiteral("漢字の組み立て")}));
    EXPECT_EQ(GridRows(),
              (std::vector<Row>{{QStringLiteral("森"), QStringLiteral("「森林」の森"), QStringLiteral("木が三つ")}}));
    for (ui::TButton* button : {form.btSaveL, form.btUpdtL, form.btDel, form.Button5, form.Button6}) {
        EXPECT_FALSE(button->Enabled()) << button->Caption().toStdString();
    }
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

// A task list that is no readable file is a missing list, for the questions and for the grid
// alike: one "No file: " message, an empty grid, and the other lists' questions.
TEST_F(Dumo05Test, AListThatIsNoReadableFileIsReportedOnceAndTheOthersLoad) {
    const std::string list = Lesson("a.txt");
    const std::function<void()> damages[] = {
        [&] { std::filesystem::create_directories(list); },
        [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/urandom", list); },
        // A regular file whose every read fails with EIO: the process's own memory at address 0.
        [&] { std::filesystem::create_symlink("/proc/self/mem", list); },
    };
    for (const auto& damage : damages) {
        WriteIndex({"a", "b"});
        WriteList("b", {"林,「林」の林,木が二つ"});
        std::filesystem::remove_all(list);
        damage();
        services.messages.messages.clear();
        services.messages.exceptions.clear();
        ASSERT_NO_THROW(Open());
        EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("No file: ") + QString::fromStdString(list)}));
        EXPECT_TRUE(services.messages.exceptions.isEmpty());
        EXPECT_EQ(Kanji(), (std::vector<QString>{QStringLiteral("林")}));
        EXPECT_TRUE(GridRows().empty());
        Discard();
    }
}

TEST_F(Dumo05Test, TheModesShowTheKanjiOrItsCompositionWithTheirFrames) {
    WriteIndex({"a"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    Open();
    Run([&] {
        ClickOn(Dumo05->btAdv);
        const QImage& image = Dumo05->PB->Image();
        const int W = image.width(), H = image.height();
        const int frameMiddle = 2 * H / 3 + H / 16;
        const ui::TColor grey = ui::RGBColor(128, 128, 128);
        // The answer frame spans W/5 … 4W/5 in the first mode, W/3 … 2W/3 in the second.
        const auto wide = InkSpan(0.70, 0.78);
        EXPECT_NEAR(wide.first, W / 5, 2);
        EXPECT_NEAR(wide.second, 4 * W / 5 - 1, 2);
        EXPECT_EQ(ColorAt(image, W / 5, frameMiddle), grey);
        EXPECT_EQ(ColorAt(image, W / 2, 2 * H / 3), grey);
        EXPECT_NE(ColorAt(image, W / 3, frameMiddle), grey);
        // The usage stands right of the large kanji in the middle, and nothing is painted
        // between it and the prompt, where the other mode puts the usage.
        EXPECT_GT(InkSpan(0.31, 0.36).second, W / 2 + W / 10);
        const int belowUsage = H / 40 + H / 4 + H / 8 + 2, abovePrompt = 2 * H / 3 - H / 20 - 2;
        EXPECT_FALSE(AnyInk(image.copy(0, belowUsage, W, abovePrompt - belowUsage)));
        ClickOn(Dumo05->rbt2);
        const auto narrow = InkSpan(0.70, 0.78);
        EXPECT_NEAR(narrow.first, W / 3, 2);
        EXPECT_NEAR(narrow.second, 2 * W / 3 - 1, 2);
        EXPECT_EQ(ColorAt(image, W / 3, frameMiddle), grey);
        EXPECT_NE(ColorAt(image, W / 5, frameMiddle), grey);
        // The usage is centred below the composition.
        const auto usage = InkSpan(0.40, 0.43);
        EXPECT_LT(usage.first, W / 2);
        EXPECT_GT(usage.second, W / 2);
        ClickOn(Dumo05->btEnd);
    });
}

TEST_F(Dumo05Test, CommitRefusesAUsageWithoutBracketsAndDropsEmptyRows) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        QStringList messages;
        std::vector<QString> kanji;  // the questions after the commit
        std::vector<Row> gridAfter;
    };
    const Row empty{QString(), QString(), QString()};
    const Row rest{QStringLiteral("休"), QStringLiteral("「休む」"), QStringLiteral("人と木")};
    const Row noClose{QStringLiteral("林"), QStringLiteral("「林の中"), QStringLiteral("木と木")};
    const Row noOpen{QStringLiteral("林"), QStringLiteral("林の中」"), QStringLiteral("木と木")};
    const Row none{QStringLiteral("明"), QStringLiteral("明るい"), QStringLiteral("日と月")};
    const Row radical{QStringLiteral("休"), QStringLiteral("「休む」"), QStringLiteral("亻に木")};
    const std::vector<QString> unchanged{QStringLiteral("森")};
    const std::vector<Case> cases = {
        // The empty row above the refused one is already gone.
        {"no closing bracket",
         {empty, rest, noClose},
         {QStringLiteral("ふりがなを「」で入力してください→ 林")},
         unchanged,
         {rest, noClose}},
        {"no opening bracket", {noOpen}, {QStringLiteral("ふりがなを「」で入力してください→ 林")}, unchanged, {noOpen}},
        {"no brackets",
         {rest, none},
         {QStringLiteral("ふりがなを「」で入力してください→ 明")},
         unchanged,
         {rest, none}},
        {"a radical a list file cannot hold",
         {rest, radical},
         {QStringLiteral("保存できない文字があります: 「亻」\n→ 「亻に木」\n「亻」は「にんべん」と書いてください。")},
         unchanged,
         {rest, radical}},
        {"empty rows go", {empty, rest, empty, empty}, {}, {QStringLiteral("休")}, {rest}},
    };
    WriteIndex({"a"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    Open();
    Run([&] {
        ClickOn(Dumo05->Button1);
        EXPECT_FALSE(Dumo05->PN->Visible());
        EXPECT_TRUE(Dumo05->SG->Visible());
        for (const Case& c : cases) {
            services.messages.messages.clear();
            SetRows(c.rows);
            ClickOn(Dumo05->Button6);
            EXPECT_EQ(services.messages.messages, c.messages) << c.what;
            EXPECT_EQ(Kanji(), c.kanji) << c.what;
            EXPECT_EQ(GridRows(), c.gridAfter) << c.what;
        }
        ClickOn(Dumo05->btEnd);
    });
}

TEST_F(Dumo05Test, FieldsWithACommaABlankOrAQuoteComeBackWholeAfterSaveAndReload) {
    struct Case {
        Row row;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("休"), QStringLiteral("「休む」の休"), QStringLiteral("にんべん, and 木")},
         "休,「休む」の休,\"にんべん, and 木\""},
        {{QStringLiteral("湖"), QStringLiteral("「湖の 水」"), QStringLiteral("さんずい, 古, 月")},
         "湖,\"「湖の 水」\",\"さんずい, 古, 月\""},
        // A quote that opens a field would otherwise start a quoted field when read back.
        {{QStringLiteral("\"口\""), QStringLiteral("「\"口\"の形」"), QStringLiteral("\"口\"")},
         "\"\"\"口\"\"\",\"「\"\"口\"\"の形」\",\"\"\"口\"\"\""},
        // An empty last field ends the line with a comma.
        {{QStringLiteral("木"), QStringLiteral("「木」"), QString()}, "木,「木」,"},
    };
    WriteIndex({"a"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    Open();
    Run([&] {
        ClickOn(Dumo05->Button1);
        std::vector<Row> rows{{QStringLiteral("森"), QStringLiteral("「森林」の森"), QStringLiteral("木が三つ")}};
        for (const Case& c : cases) rows.push_back(c.row);
        SetRows(rows);
        ClickOn(Dumo05->Button6);
        Dumo05->ED1->SetText(QStringLiteral("b"));
        ClickOn(Dumo05->btSaveL);
        EXPECT_EQ(Dumo05->LB1->Items().ToStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // Saving as new once more under the same name is refused.
        services.messages.messages.clear();
        ClickOn(Dumo05->btSaveL);
        EXPECT_EQ(services.messages.messages, QStringList{QStringLiteral("課題名を変更してください: b")});
        ClickOn(Dumo05->btEnd);
    });
    std::vector<std::string> lines{"森,「森林」の森,木が三つ"};
    for (const Case& c : cases) lines.push_back(c.line);
    EXPECT_EQ(ReadLines(Lesson("b.txt")), lines);
    EXPECT_EQ(ReadLines(Lesson("qlist.txt")), (std::vector<std::string>{"a", "b"}));

    // The lesson opened again on the new list reads every field back whole.
    Dumo05->Free();
    Dumo05 = nullptr;
    WriteIndex({"b"});
    TDumo05& form = Open();
    ASSERT_EQ(form.steps.questions.size(), cases.size() + 1);
    const std::vector<Row> grid = GridRows();
    ASSERT_EQ(grid.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LineFields& q = form.steps.questions[i + 1];
        EXPECT_EQ((Row{q[0], q[1], q[2]}), cases[i].row) << cases[i].line;
        EXPECT_EQ(grid[i + 1], cases[i].row) << cases[i].line;
    }
}

TEST_F(Dumo05Test, OverwritingKeepsTheLinesOfAHandMadeListThatWereNotChanged) {
    // A line of two fields, a composition with unquoted blanks (read as more fields), an empty line.
    WriteIndex({"a"});
    WriteList("a", {"林,「林道」の林", "森,「森林」の森,木 が 三つ", "", "休,「休む」の休,にんべんと木"});
    Open();
    Run([&] {
        ClickOn(Dumo05->Button1);
        ASSERT_EQ(Dumo05->SG->RowCount(), 3);
        Dumo05->SG->SetCell(2, 2, QStringLiteral("人と木"));
        ClickOn(Dumo05->Button6);
        ClickOn(Dumo05->btUpdtL);
        ClickOn(Dumo05->btEnd);
    });
    EXPECT_TRUE(services.messages.messages.isEmpty());
    EXPECT_EQ(ReadLines(Lesson("a.txt")),
              (std::vector<std::string>{"林,「林道」の林", "森,「森林」の森,木 が 三つ", "", "休,「休む」の休,人と木"}));
    // Reopened and saved again unchanged: the same bytes.
    const std::optional<std::string> saved = platform::ReadFileBytes(Lesson("a.txt"));
    Discard();
    Open();
    Run([&] {
        ClickOn(Dumo05->Button1);
        ClickOn(Dumo05->btUpdtL);
        ClickOn(Dumo05->btEnd);
    });
    EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt")), saved);
}

// The lesson with a question on screen and the editor, on every classroom screen; the lesson
// panel covers the editors it hides.
TEST_F(Dumo05Test, WholeOnEveryClassroomScreenInTheLessonAndTheEditor) {
    WriteIndex({"a"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    ExpectLessonAndEditorWholeOnEveryClassroomScreen("SG");
}

}  // namespace
}  // namespace velmora::lessons::testing
