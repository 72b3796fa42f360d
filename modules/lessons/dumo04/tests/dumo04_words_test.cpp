// The kanji word reading lesson on its real form: the selected lists in the questions and the
// row editor, the task area following the switches, the row editor refusing rows it cannot turn
// into questions, edit mode, and saved lines that read back whole.
#include <filesystem>

#include "Dumo04_main.h"
#include "platform/core/TextEncoding.h"
#include "testing/KanjiWordLessonFixture.h"

namespace velmora::lessons::testing {
namespace {

using Row = std::pair<QString, QString>;  // key, sentence

class Dumo04Test : public KanjiWordLessonFixture<TDumo04, Dumo04> {
protected:
    std::string LessonFolderName() const override { return "dumo04"; }

    // How many rows of the task area hold ink between the two fractions of its height.
    static int InkRows(double from, double to) {
        const QImage& image = Dumo04->PB->Image();
        int rows = 0;
        for (int y = static_cast<int>(image.height() * from); y < static_cast<int>(image.height() * to); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }

    static void SetRow(int row, const QString& key, const QString& value) {
        Dumo04->VLE->SetCell(0, row, key);
        Dumo04->VLE->SetCell(1, row, value);
    }
    // The rows as the teacher leaves them, added with "問題を追加".
    static void SetRows(const std::vector<Row>& rows) {
        Dumo04->VLE->Strings().Clear();
        for (const auto& [key, value] : rows) {
            ClickOn(Dumo04->Button5);
            SetRow(Dumo04->VLE->RowCount() - 1, key, value);
        }
    }
    static std::vector<QString> Sentences() {
        std::vector<QString> sentences;
        for (const LineFields& q : Dumo04->steps.questions) sentences.push_back(TDumo04::Sentence(q));
        return sentences;
    }
    // The button of the two stacked edit buttons that shows.
    static QWidget* InFront(ui::TButton* button) {
        return button->Widget()->parentWidget()->childAt(button->Left() + 4, button->Top() + 4);
    }
};

TEST_F(Dumo04Test, OpensWithEverySelectedListInTheQuestionsAndTheRows) {
    WriteIndex({"一", "二"});
    WriteList("一", {"学校,がっこう,学校へ行く。", "先生,せんせい", ""});
    WriteList("二", {"時間,じかん,\"朝, 七時の時間。\""});
    TDumo04& form = Open();
    ASSERT_TRUE(form.LessonReady());
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("例文を作ろう！"));
    EXPECT_TRUE(form.LB1->Selected(0) && form.LB1->Selected(1));
    // The line with two fields and the empty line are no questions; a quoted field is one.
    ASSERT_EQ(form.steps.questions.size(), 2u);
    EXPECT_EQ(form.steps.questions[1],
              (LineFields{QStringLiteral("時間"), QStringLiteral("じかん"), QStringLiteral("朝, 七時の時間。")}));
    EXPECT_EQ(form.steps.questionIndex, -1);
    // Every selected list adds its rows, under the column titles.
    ASSERT_EQ(form.VLE->RowCount(), 3);
    EXPECT_EQ(form.VLE->Cell(0, 0), QStringLiteral("単語（ふりがな）"));
    EXPECT_EQ(form.VLE->Cell(1, 0), QStringLiteral("見本の例文"));
    EXPECT_EQ(form.VLE->Key(2), QStringLiteral("時間（じかん）"));
    EXPECT_EQ(form.VLE->Value(2), QStringLiteral("朝, 七時の時間。"));
    // With two lists selected there is no one list to save, delete or edit.
    for (ui::TButton* button : {form.btSaveL, form.btUpdtL, form.btDel, form.Button5, form.Button6}) {
        EXPECT_FALSE(button->Enabled()) << button->Caption().toStdString();
    }
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(Dumo04Test, TheSwitchesChooseWhatTheTaskAreaShows) {
    WriteIndex({"a"});
    WriteList("a", {"学校,がっこう,学校へ行く。", "short,line"});
    TDumo04& form = Open();
    EXPECT_EQ(form.Caption(), QStringLiteral("コンピュータによる個別指導＿(e)漢字単語の読み課題"));
    EXPECT_NE(form.WindowState(), ui::wsMaximized);
    // The line with two fields is no question.
    ASSERT_EQ(form.steps.questions.size(), 1u);
    EXPECT_EQ(form.VLE->Key(1), QStringLiteral("学校（がっこう）"));
    Run([&] {
        EXPECT_EQ(InkRows(0, 1), 0);
        ClickOn(Dumo04->btAdv);
        EXPECT_EQ(Dumo04->PN->Left(), 144);
        EXPECT_EQ(Dumo04->PN->Width(), Dumo04->Width() - 176);
        // Furigana from H/10, the word from H/5, the sentence from H/3.
        EXPECT_GT(InkRows(0.10, 0.16), 0);
        EXPECT_GT(InkRows(0.34, 0.42), 0);
        // The grey answer frame from (W/5, 2H/3) to (4W/5, 2H/3 + H/8), white inside; the
        // prompt above it starts at W/5.
        const QImage& image = Dumo04->PB->Image();
        const int W = image.width(), H = image.height();
        const ui::TColor grey = ui::RGBColor(128, 128, 128);
        EXPECT_EQ(ColorAt(image, W / 2, 2 * H / 3), grey);
        EXPECT_EQ(ColorAt(image, W / 5, 2 * H / 3 + H / 16), grey);
        EXPECT_EQ(ColorAt(image, 4 * W / 5 - 1, 2 * H / 3 + H / 16), grey);
        EXPECT_EQ(ColorAt(image, W / 2, 2 * H / 3 + H / 16), ui::clWhite);
        EXPECT_FALSE(AnyInk(image.copy(0, 2 * H / 3 - H / 20, W / 5, H / 20 - 1)));
        EXPECT_TRUE(AnyInk(image.copy(W / 5, 2 * H / 3 - H / 20, W - W / 5, H / 20 - 1)));
        ClickOn(Dumo04->cbRubi);
        EXPECT_EQ(InkRows(0.0, 0.19), 0);
        EXPECT_GT(InkRows(0.20, 0.29), 0);
        ClickOn(Dumo04->cbExam);
        EXPECT_EQ(InkRows(0.31, 0.6), 0);
        // The prompt and the frame stay.
        EXPECT_GT(InkRows(0.62, 0.8), 0);
        ClickOn(Dumo04->btEnd);
    });
}

TEST_F(Dumo04Test, CommitRefusesRowsItCannotTurnIntoQuestions) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        QString message;
        int rowsAfter;  // with the title row
    };
    const Row kept{QStringLiteral("山（やま）"), QStringLiteral("山にのぼる。")};
    const Row empty{QString(), QString()};
    const std::vector<Case> cases = {
        {"no brackets",
         {kept, {QStringLiteral("漢字かんじ"), QStringLiteral("漢字をかく。")}},
         QStringLiteral("ふりがなを（）で入力してください→語句:漢字かんじ"),
         3},
        {"no closing bracket",
         {{QStringLiteral("学校（がっこう"), QStringLiteral("学校へ")}},
         QStringLiteral("ふりがなを（）で入力してください→語句:学校（がっこう"),
         2},
        {"no opening bracket",
         {{QStringLiteral("学校がっこう）"), QStringLiteral("学校へ")}},
         QStringLiteral("ふりがなを（）で入力してください→語句:学校がっこう）"),
         2},
        // The empty row above the refused one is already gone.
        {"sentence without its word",
         {kept, empty, {QStringLiteral("漢字（かんじ）"), QStringLiteral("字をかく。")}},
         QStringLiteral("言葉と例文を対応させてください→語句:漢字"),
         3},
        // What the list file would hold as "?".
        {"a sentence with a character a list file cannot hold",
         {kept, {QStringLiteral("草花（くさばな）"), QStringLiteral("草花に水をやる🌷。")}},
         QStringLiteral("保存できない文字があります: 「🌷」\n→ 「草花に水をやる🌷。」"),
         3},
        {"a word whose kanji Shift-JIS writes as another",
         {{QStringLiteral("剝（は）"), QStringLiteral("剝がれる")}},
         QStringLiteral("保存できない文字があります: 「剝」\n→ 「剝（は）」\n「剝」は「剥」と書いてください。"),
         2},
    };
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。"});
    Open();
    Run([&] {
        ClickOn(Dumo04->Button1);
        EXPECT_FALSE(Dumo04->PN->Visible());
        EXPECT_TRUE(Dumo04->VLE->Visible());
        EXPECT_FALSE(Dumo04->btAdv->Enabled());
        EXPECT_FALSE(Dumo04->btRep->Enabled());
        for (const Case& c : cases) {
            services.messages.messages.clear();
            SetRows(c.rows);
            ClickOn(Dumo04->Button6);
            EXPECT_EQ(services.messages.messages, QStringList{c.message}) << c.what;
            EXPECT_EQ(Sentences(), std::vector<QString>{QStringLiteral("山にのぼる。")}) << c.what;
            EXPECT_EQ(Dumo04->VLE->RowCount(), c.rowsAfter) << c.what;
        }
        ClickOn(Dumo04->btEnd);
    });
}

TEST_F(Dumo04Test, CommitDropsEmptyRowsAndKeepsEachRowsOwnSentence) {
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。", "山,やま,山はたかい。"});
    Open();
    Run([&] {
        ClickOn(Dumo04->Button1);
        // The rows the list gave: the same key twice, each with its own sentence.
        ClickOn(Dumo04->Button6);
        EXPECT_EQ(Sentences(), (std::vector<QString>{QStringLiteral("山にのぼる。"), QStringLiteral("山はたかい。")}));
        ClickOn(Dumo04->btUpdtL);
        EXPECT_EQ(Dumo04->VLE->Value(2), QStringLiteral("山はたかい。")) << "the reloaded rows";

        SetRows({{QString(), QString()},
                 {QStringLiteral("学校（がっこう）"), QStringLiteral("学校へ行く。")},
                 {QString(), QString()},
                 {QString(), QString()},
                 {QStringLiteral("学校（がっこう）"), QStringLiteral("学校で遊ぶ。")},
                 {QStringLiteral("花火（はなび）"), QStringLiteral("花火を見た。")},
                 {QString(), QString()}});
        ClickOn(Dumo04->Button6);
        ClickOn(Dumo04->btEnd);
    });
    EXPECT_TRUE(services.messages.messages.isEmpty());
    EXPECT_EQ(ReadLines(Lesson("a.txt")), (std::vector<std::string>{"山,やま,山にのぼる。", "山,やま,山はたかい。"}));
    EXPECT_EQ(Dumo04->VLE->RowCount(), 4);
    EXPECT_EQ(Sentences(), (std::vector<QString>{QStringLiteral("学校へ行く。"), QStringLiteral("学校で遊ぶ。"),
                                                 QStringLiteral("花火を見た。")}));
    EXPECT_EQ(Dumo04->steps.questions[2],
              (LineFields{QStringLiteral("花火"), QStringLiteral("はなび"), QStringLiteral("花火を見た。")}));
}

TEST_F(Dumo04Test, SavingKeepsEveryLineItDidNotChangeByteForByte) {
    // A list made by hand: a line of two fields, a sentence with unquoted blanks (read as more
    // fields), a line with spaces around its commas, an empty line.
    const std::vector<std::string> made{"山,やま,山はたかい。", "川,かわ", "夏,なつ,夏に 花火 を見る。",
                                        "空 , そら , 空があおい。", "", "海,うみ,海でおよぐ。"};
    WriteIndex({"a"});
    WriteList("a", made);
    const auto byteLines = [](const std::optional<std::string>& file) {
        std::vector<std::string> lines;
        const std::string bytes = file.value_or(std::string());
        for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(bytes.substr(at, end - at));
        return lines;
    };
    const std::vector<std::string> before = byteLines(platform::ReadFileBytes(Lesson("a.txt")));
    ASSERT_EQ(before.size(), made.size());
    struct Case {
        const char* name;
        std::function<void()> edit;      // on the rows, before "確定"
        std::vector<std::string> saved;  // the list file afterwards
    };
    // Rows: 1 山, 2 夏 (its sentence read as "夏に"), 3 空, 4 海; 川 and the empty line are no rows.
    const std::vector<Case> cases = {
        {"saved as loaded", [] {}, made},
        {"one row changed", [] { SetRow(3, QStringLiteral("空（そら）"), QStringLiteral("空がくもる。")); },
         {"山,やま,山はたかい。", "川,かわ", "夏,なつ,夏に 花火 を見る。", "空,そら,空がくもる。", "", "海,うみ,海でおよぐ。"}},
        {"one row emptied", [] { SetRow(1, QString(), QString()); },
         {"川,かわ", "夏,なつ,夏に 花火 を見る。", "空 , そら , 空があおい。", "", "海,うみ,海でおよぐ。"}},
        {"one row added",
         [] {
             ClickOn(Dumo04->Button5);
             SetRow(Dumo04->VLE->RowCount() - 1, QStringLiteral("星（ほし）"), QStringLiteral("星がひかる。"));
         },
         {"山,やま,山はたかい。", "川,かわ", "夏,なつ,夏に 花火 を見る。", "空 , そら , 空があおい。", "",
          "海,うみ,海でおよぐ。", "星,ほし,星がひかる。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList("a", made);
        Open();
        Run([&] {
            ClickOn(Dumo04->Button1);
            c.edit();
            ClickOn(Dumo04->Button6);
            ClickOn(Dumo04->btUpdtL);
            ClickOn(Dumo04->btEnd);
        });
        EXPECT_TRUE(services.messages.messages.isEmpty()) << services.messages.messages.join(',').toStdString();
        EXPECT_EQ(ReadLines(Lesson("a.txt")), c.saved);
        // A line kept is the very bytes it was.
        for (const std::string& line : byteLines(platform::ReadFileBytes(Lesson("a.txt")))) {
            const auto was = std::find(made.begin(), made.end(), platform::Cp932ToUtf8(line));
            if (was != made.end()) {
                EXPECT_EQ(line, before[static_cast<std::size_t>(was - made.begin())]);
            }
        }
        Dumo04->Free();
        Dumo04 = nullptr;
    }
}

// The teacher renames the grade-2 list to the grade-1 list's name and overwrites: refused, naming
// the list it would replace; both lists and the index stay as they were.
TEST_F(Dumo04Test, OverwritingUnderAnotherListsNameIsRefusedNamingIt) {
    WriteIndex({"１年のことば", "２年のことば"});
    WriteList("１年のことば", {"山,やま,山にのぼる。"});
    WriteList("２年のことば", {"春,はる,春がきた。"});
    const auto bytes = [&](const std::string& name) { return platform::ReadFileBytes(Lesson(name)); };
    const auto one = bytes("１年のことば.txt"), two = bytes("２年のことば.txt"), index = bytes("qlist.txt");
    Open();
    Run([&] {
        ClickOn(Dumo04->Button1);
        ClickItem(Dumo04->LB1, 1);
        ASSERT_EQ(Dumo04->ED1->Text(), QStringLiteral("２年のことば"));
        Dumo04->ED1->SetText(QStringLiteral("１年のことば"));
        ClickOn(Dumo04->btUpdtL);
        EXPECT_EQ(Dumo04->LB1->Items().ToStringList(),
                  (QStringList{QStringLiteral("１年のことば"), QStringLiteral("２年のことば")}));
        ClickOn(Dumo04->btEnd);
    });
    EXPECT_EQ(services.messages.messages,
              QStringList{QStringLiteral("課題リスト「１年のことば」はすでにあります。上書きすると失われるため、"
                                         "登録しませんでした。\n課題名を変更してください。")});
    EXPECT_EQ(bytes("１年のことば.txt"), one);
    EXPECT_EQ(bytes("２年のことば.txt"), two);
    EXPECT_EQ(bytes("qlist.txt"), index);
}

// A list saved as UTF-8 is read as UTF-8, and rewritten in Shift-JIS with its text whole; one with
// a character Shift-JIS lacks, or with a byte that reads as no character, is kept as ".bak" before
// the rewrite, which says so.
TEST_F(Dumo04Test, OverwritingAListSavedAsUtf8OrDamagedKeepsItsTextOrACopy) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> saved;
        bool kept;  // a ".bak" and a message
    };
    const Case cases[] = {
        {"UTF-8", "山,やま,山にのぼる。\n春,はる,春がきた。\n", {"山,やま,山にのぼる。", "春,はる,春がきた。"}, false},
        {"UTF-8 with an emoji",
         "山,やま,山にのぼる。\n草花,くさばな,草花に水をやる🌷。\n",
         {"山,やま,山にのぼる。", "草花,くさばな,草花に水をやる?。"},
         true},
        {"an invalid byte", "\x8E\x52,\x82\xE2\x82\xDC,\xFF\r\n", {"山,やま,?"}, true},
    };
    WriteIndex({"a"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.messages.clear();
        std::filesystem::remove(Lesson("a.txt.bak"));
        ASSERT_TRUE(platform::WriteFileReplacing(Lesson("a.txt"), c.bytes));
        Open();
        Run([&] {
            ClickOn(Dumo04->Button1);
            ClickOn(Dumo04->btUpdtL);
            ClickOn(Dumo04->btEnd);
        });
        EXPECT_EQ(ReadLines(Lesson("a.txt")), c.saved);
        EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt.bak")),
                  c.kept ? std::optional<std::string>(c.bytes) : std::nullopt);
        ASSERT_EQ(services.messages.messages.size(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_TRUE(services.messages.messages[0].contains(QString::fromStdString(Lesson("a.txt.bak"))));
        }
        Discard();
    }
}

TEST_F(Dumo04Test, LeavingEditModeShowsTheTaskAreaWithNoQuestion) {
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。"});
    Open();
    Run([&] {
        ClickOn(Dumo04->btAdv);
        EXPECT_EQ(Dumo04->steps.questionIndex, 0);
        // The two edit buttons overlap; "問題設定" shows until edit mode is entered.
        EXPECT_EQ(Dumo04->Button1->Left(), Dumo04->Button2->Left());
        EXPECT_EQ(InFront(Dumo04->Button1), Dumo04->Button1->Widget());
        ClickOn(Dumo04->Button1);
        EXPECT_EQ(InFront(Dumo04->Button2), Dumo04->Button2->Widget());
        ClickOn(Dumo04->Button2);
        EXPECT_TRUE(Dumo04->PN->Visible());
        EXPECT_TRUE(Dumo04->btAdv->Enabled());
        EXPECT_TRUE(Dumo04->btRep->Enabled());
        EXPECT_EQ(Dumo04->steps.questionIndex, -1);
        EXPECT_EQ(InFront(Dumo04->Button1), Dumo04->Button1->Widget());
        ui::testkit::ProcessEvents();
        EXPECT_FALSE(AnyInk(Dumo04->PB->Image())) << "no question until next";
        ClickOn(Dumo04->btEnd);
    });
}

TEST_F(Dumo04Test, FieldsWithACommaABlankOrAQuoteComeBackWholeAfterSaveAndReload) {
    struct Case {
        Row row;
        std::string line;
        LineFields fields;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("雨（あめ）"), QStringLiteral("雨, and rain \"falls\"")},
         "雨,あめ,\"雨, and rain \"\"falls\"\"\"",
         {QStringLiteral("雨"), QStringLiteral("あめ"), QStringLiteral("雨, and rain \"falls\"")}},
        {{QStringLiteral("山 川（やま かわ）"), QStringLiteral("山 川をみる。")},
         "\"山 川\",\"やま かわ\",\"山 川をみる。\"",
         {QStringLiteral("山 川"), QStringLiteral("やま かわ"), QStringLiteral("山 川をみる。")}},
        {{QStringLiteral("花,火（はな,び）"), QStringLiteral("花,火を見た。")},
         "\"花,火\",\"はな,び\",\"花,火を見た。\"",
         {QStringLiteral("花,火"), QStringLiteral("はな,び"), QStringLiteral("花,火を見た。")}},
        // A quote that opens a field would otherwise start a quoted field when read back.
        {{QStringLiteral("\"星\"（ほし）"), QStringLiteral("\"星\"がでる。")},
         "\"\"\"星\"\"\",ほし,\"\"\"星\"\"がでる。\"",
         {QStringLiteral("\"星\""), QStringLiteral("ほし"), QStringLiteral("\"星\"がでる。")}},
    };
    const std::string plain = "山,やま,山にのぼる。";
    // The same line as the file holds it: Shift-JIS, ended by CR LF.
    const std::string plainBytes = "\x8E\x52,\x82\xE2\x82\xDC,\x8E\x52\x82\xC9\x82\xCC\x82\xDA\x82\xE9\x81\x42\r\n";
    WriteIndex({"a"});
    std::filesystem::create_directories(Lesson(""));
    ASSERT_TRUE(platform::WriteFileReplacing(Lesson("a.txt"), plainBytes));
    Open();
    Run([&] {
        // Saved unchanged, a list without such fields keeps its bytes.
        ClickOn(Dumo04->btUpdtL);
        EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt")), plainBytes);
        ClickOn(Dumo04->Button1);
        std::vector<Row> rows{{QStringLiteral("山（やま）"), QStringLiteral("山にのぼる。")}};
        for (const Case& c : cases) rows.push_back(c.row);
        SetRows(rows);
        ClickOn(Dumo04->Button6);
        ClickOn(Dumo04->btUpdtL);
        ClickOn(Dumo04->btEnd);
    });
    std::vector<std::string> lines{plain};
    for (const Case& c : cases) lines.push_back(c.line);
    EXPECT_EQ(ReadLines(Lesson("a.txt")), lines);

    // The lesson opened again reads every field back whole, into the questions and the rows.
    Dumo04->Free();
    Dumo04 = nullptr;
    TDumo04& form = Open();
    ASSERT_EQ(form.steps.questions.size(), cases.size() + 1);
    ASSERT_EQ(form.VLE->RowCount(), static_cast<int>(cases.size()) + 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(form.steps.questions[i + 1], cases[i].fields) << cases[i].line;
        EXPECT_EQ(form.VLE->Key(static_cast<int>(i) + 2), cases[i].row.first) << cases[i].line;
        EXPECT_EQ(form.VLE->Value(static_cast<int>(i) + 2), cases[i].row.second) << cases[i].line;
    }
}

// The lesson with a question on screen and the editor, on every classroom screen; the lesson
// panel covers the editors it hides.
TEST_F(Dumo04Test, WholeOnEveryClassroomScreenInTheLessonAndTheEditor) {
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。"});
    ExpectLessonAndEditorWholeOnEveryClassroomScreen("VLE");
}

}  // namespace
}  // namespace velmora::lessons::testing
