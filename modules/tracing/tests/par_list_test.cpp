/*
 * Covers reading and writing the saved character lists as text lines, with no file involved.
 * SeedParList supplies the first contents, FormatParList turns a ParList into lines and
 * ParseParList turns lines back into one, together with a flag for the kind of file and a
 * description of the faults. Several tests run the last two in a circle to show that nothing is
 * lost. The rest feed damaged lines and check that reading goes on, keeps what it can and falls
 * back to seed values.
 */
#include <gtest/gtest.h>

#include "ParList.h"

namespace velmora::tracing {
namespace {

platform::StringList Lines(const std::vector<std::string>& lines) {
    platform::StringList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

// The middle flag is the opposite of the other two, so a written or read record that swaps it with
// a neighbour no longer matches: false gives 0,1,0 in the file.
SETTING Setting(std::string name, std::string chars, int condition, int lineStyle, bool flags, int r, int g, int b,
                int duration) {
    return {std::move(name), std::move(chars), condition, lineStyle, flags, !flags, flags, r, g, b, duration};
}

TEST(ParList, SeedHoldsTheFiveLinesAndReadsAsTheDefaultRecord) {
    const platform::StringList seed = SeedParList();
    EXPECT_EQ(seed.Lines(), (std::vector<std::string>{"settings_for_Fovela_Bolvent(2014zenbi)", "n=,1", "laststate,-1",
                                                      "default,ほのわろねみ大", "Bolvent,1,1,1,1,1,224,224,224,1"}));
    // The seed's third line lacks the equals sign that FormatParList writes, and it must still be
    // read without a fault.
    const ParListRead read = ParseParList(seed);
    ASSERT_TRUE(read.recognised);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.list.last, -1);
    EXPECT_TRUE(read.list.settings.empty());
    const SETTING expected{"default", "ほのわろねみ大", 1, 1, true, true, true, 224, 224, 224, 1};
    EXPECT_EQ(read.list.defaultSetting, expected);
}

TEST(ParList, SavedListsSurviveAWriteAndARead) {
    ParList list;
    // The default record is always written under the name "default", so this name is lost on
    // purpose; the expectation further down is adjusted for it.
    list.defaultSetting = Setting("whatever", "山川", 2, 3, false, 1, 2, 3, 4);
    list.settings = {Setting("一組 たろう", "あい", 1, 2, true, 255, 0, 17, 0),
                     Setting("a,\"b\"", "大,小", 2, 1, false, 0, 128, 255, 2)};
    list.last = 1;

    const platform::StringList lines = FormatParList(list);
    ASSERT_EQ(lines.Count(), 9);
    EXPECT_EQ(lines[0], "settings_for_Fovela_Bolvent(2014zenbi)");
    // The count is the two saved lists plus the default record.
    EXPECT_EQ(lines[1], "n=,3");
    EXPECT_EQ(lines[2], "laststate=,1");
    EXPECT_EQ(lines[3], "default,山川");
    EXPECT_EQ(lines[4], "Bolvent,2,3,0,1,0,1,2,3,4");
    // A blank is enough to get a field quoted when written, though an unquoted blank is accepted
    // when read.
    EXPECT_EQ(lines[5], "\"一組 たろう\",あい");
    // Quotes inside a quoted field are doubled, and a comma inside quotes does not split the
    // field.
    EXPECT_EQ(lines[7], "\"a,\"\"b\"\"\",\"大,小\"");

    const ParListRead read = ParseParList(lines);
    ASSERT_TRUE(read.recognised);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.list.last, 1);
    SETTING expectedDefault = list.defaultSetting;
    expectedDefault.name = "default";
    EXPECT_EQ(read.list.defaultSetting, expectedDefault);
    EXPECT_EQ(read.list.settings, list.settings);
}

// A field edited by hand without quotes keeps the blanks and control bytes inside it; the next
// save quotes it, so it reads back whole.
TEST(ParList, AnUnquotedFieldKeepsItsBlanksAndControlBytes) {
    struct Case {
        const char* what;
        std::string line;
        std::string name, chars;
    };
    const Case cases[] = {
        {"a blank", "くみ1,かきく けこ山川", "くみ1", "かきく けこ山川"},
        {"a tab", "くみ1,かき\tく", "くみ1", "かき\tく"},
        {"a control byte", std::string("くみ1,か\x01き"), "くみ1", std::string("か\x01き")},
        {"blanks in the name", "一組 たろう,あい", "一組 たろう", "あい"},
        {"blanks around fields", "  くみ1 , あい  ", "くみ1", "あい"},
        {"a quoted field beside", "\"a,b\",か く", "a,b", "か く"},
        {"an empty name", ",あい", "", "あい"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line under test is the name line of the only saved list, so the count is 2 and a
        // complete value line follows it. Any fault reported would therefore come from that line.
        const ParListRead read = ParseParList(Lines({"settings_for_Fovela_Bolvent(2014zenbi)", "n=,2", "laststate=,0",
                                                    "default,あ", "Bolvent,1,1,1,1,1,224,224,224,1", c.line,
                                                    "Bolvent,1,1,1,1,1,224,224,224,1"}));
        EXPECT_EQ(read.problem, "");
        ASSERT_EQ(read.list.settings.size(), 1u);
        // Blanks around a field are trimmed, those inside it stay: "  くみ1 , あい  " gives くみ1 and
        // あい, while "一組 たろう" keeps its blank.
        EXPECT_EQ(read.list.settings[0].name, c.name);
        EXPECT_EQ(read.list.settings[0].chars, c.chars);
        // Writing and reading once more must give equal records, which fails if a field that needs
        // quotes is written without them.
        const ParListRead again = ParseParList(FormatParList(read.list));
        EXPECT_EQ(again.list.settings, read.list.settings);
    }
}

struct BadFileCase {
    const char* what;
    std::vector<std::string> lines;
    bool recognised;
    // Counts the saved lists only; the default record is not among them.
    std::size_t savedLists;
    // The selection after reading, which is -1 when the stored one is unusable, not the number in
    // the file.
    int last;
    const char* problemMentions;  // part of the fault's description; "" for none
};

class ParListFaults : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ParListFaults, AreReportedAndReadingGoesOn) {
    const BadFileCase& c = GetParam();
    const ParListRead read = ParseParList(Lines(c.lines));
    // A file of another kind is told by this flag alone: its problem text stays empty, so a caller
    // has to test the flag as well.
    EXPECT_EQ(read.recognised, c.recognised);
    EXPECT_EQ(read.list.settings.size(), c.savedLists);
    EXPECT_EQ(read.list.last, c.last);
    // An empty string asks for no fault at all, because searching for it would succeed in any
    // text. The pointer is dereferenced and must not be null.
    if (*c.problemMentions == '\0')
        EXPECT_EQ(read.problem, "");
    else
        EXPECT_NE(read.problem.find(c.problemMentions), std::string::npos) << read.problem;
}

const std::string kHeader = "settings_for_Fovela_Bolvent(2014zenbi)";
// The same values as in the seed, for records whose content does not matter to the case.
const std::string kValues = "Bolvent,1,1,1,1,1,224,224,224,1";

// Messages count lines and values from 1, with the leading word as value 1: in
// "Bolvent,1,1,1,1,1,224,300,224,1" the 300 is value 8. With n=,2 there is one saved list, so
// selection 1 is out of range and becomes -1. A value line without a name line is dropped, and a
// name line without values keeps its characters. A damaged header or count line is reported but
// still recognised, whereas a different header rejects the file. "Bolvent,い" is taken as a list's
// name line, not as values.
INSTANTIATE_TEST_SUITE_P(
    Files, ParListFaults,
    ::testing::Values(
        BadFileCase{"other header", {"settings", "n=,1", "laststate=,-1", "default,あ", kValues}, false, 0, -1, ""},
        BadFileCase{"empty file", {}, false, 0, -1, ""},
        BadFileCase{"more records announced than held",
                    {kHeader, "n=,4", "laststate=,0", "default,あ", kValues, "a,い", kValues},
                    true,
                    1,
                    0,
                    "2行目: 課題リストの数は 4 とありますが、2 件読めました"},
        // The characters of a list whose second line is lost are kept.
        BadFileCase{"half a record at the end",
                    {kHeader, "n=,2", "laststate=,-1", "default,あ", kValues, "a,い"},
                    true,
                    1,
                    -1,
                    "6行目: 課題リスト「a」の設定の行がないので、初めの設定にします"},
        BadFileCase{"count not a number",
                    {kHeader, "n=,x", "laststate=,-1", "default,あ", kValues},
                    true,
                    0,
                    -1,
                    "2行目: 2番目の値が数値ではありません「x」"},
        BadFileCase{"selection not a number",
                    {kHeader, "n=,2", "laststate=,?", "default,あ", kValues, "a,い", kValues},
                    true,
                    1,
                    -1,
                    "3行目: 2番目の値が数値ではありません「?」"},
        BadFileCase{"selection beyond the lists",
                    {kHeader, "n=,2", "laststate=,1", "default,あ", kValues, "a,い", kValues},
                    true,
                    1,
                    -1,
                    "3行目: 選ばれていた課題リスト 1 がありません"},
        BadFileCase{"a value that is not a number",
                    {kHeader, "n=,1", "laststate=,-1", "default,あ", "Bolvent,1,1,yes,1,1,224,224,224,1"},
                    true,
                    0,
                    -1,
                    "5行目: 4番目の値が数値ではありません「yes」"},
        BadFileCase{"a colour out of range",
                    {kHeader, "n=,1", "laststate=,-1", "default,あ", "Bolvent,1,1,1,1,1,224,300,224,1"},
                    true,
                    0,
                    -1,
                    "5行目: 8番目の値 300 が 0～255 の外です"},
        BadFileCase{"the header only", {kHeader}, true, 0, -1, "2行目: 課題リストの数の行がありません"},
        BadFileCase{"a list's name line lost",
                    {kHeader, "n=,3", "laststate=,1", "default,あ", kValues, "Bolvent,2,2,0,0,0,1,2,3,4", "b,う",
                     kValues},
                    true,
                    1,
                    -1,
                    "6行目: 名前の行がないので使いません「Bolvent,2,2,0,0,0,1,2,3,4」"},
        BadFileCase{"a line doubled",
                    {kHeader, "n=,3", "laststate=,1", "default,あ", kValues, "a,い", "a,い", kValues, "b,う",
                     kValues},
                    true,
                    2,
                    1,
                    "7行目: 同じ行が二度あります「a,い」"},
        BadFileCase{"the header with a stray character",
                    {"settings_for_Fov�ela_Bolvent(2014zenbi)", "n=,2", "laststate=,0", "default,あ",
                     kValues, "a,い", kValues},
                    true,
                    1,
                    0,
                    "1行目: 見出しが壊れています「settings_for_Fov�ela_Bolvent(2014zenbi)」"},
        BadFileCase{"a damaged count line",
                    {kHeader, "n�,3", "laststate=,0", "default,あ", kValues, "a,い", kValues},
                    true,
                    1,
                    0,
                    "2行目: 行の名前が壊れています「n�,3」"},
        BadFileCase{"a list named like the value word",
                    {kHeader, "n=,2", "laststate=,0", "default,あ", kValues, "Bolvent,い", kValues},
                    true,
                    1,
                    0,
                    ""}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
        std::string name = info.param.what;
        // GoogleTest allows no blanks or punctuation in test names, so "a list's name line lost"
        // becomes a_list_s_name_line_lost. Two descriptions that differ only in such characters
        // would collide.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ParList, FaultyValuesTakeTheSeedValues) {
    // Each value is judged by itself, so one bad number does not discard the line. Condition 3,
    // line style 0, flag 7, colours -1 and 256 and duration 9 are out of range and take the seed's
    // value, while the valid 1 and 224 are read as given.
    const ParListRead read =
        ParseParList(Lines({kHeader, "n=,1", "laststate=,-1", "default,あ", "Bolvent,3,0,1,,7,-1,256,224,9"}));
    const SETTING& s = read.list.defaultSetting;
    EXPECT_EQ(s.condition, 1);
    EXPECT_EQ(s.lineStyle, 1);
    EXPECT_TRUE(s.startEnd);
    EXPECT_FALSE(s.cross);  // an empty field reads as 0
    EXPECT_TRUE(s.leftArea);
    EXPECT_EQ(s.R, 224);
    EXPECT_EQ(s.G, 224);
    EXPECT_EQ(s.B, 224);
    EXPECT_EQ(s.duration, 1);
    // The characters come from the name line, which is intact, and so are not replaced by the
    // seed's.
    EXPECT_EQ(s.chars, "あ");
}

TEST(ParList, ListsAreReadByWhatTheirLinesHoldNotWhereTheyStand) {
    // The default record's name line is lost: its value line is dropped, and the first list is
    // not taken for the default record.
    const ParListRead read = ParseParList(Lines({kHeader, "n=,3", "laststate=,0", kValues, "a,い",
                                                 "Bolvent,2,3,0,1,0,10,20,30,4", "b,う", kValues}));
    ASSERT_TRUE(read.recognised);
    ASSERT_EQ(read.list.settings.size(), 2u);
    // These are the values of the line right after "a,い". Pairing lines by position would have
    // shifted them by one.
    EXPECT_EQ(read.list.settings[0], (SETTING{"a", "い", 2, 3, false, true, false, 10, 20, 30, 4}));
    EXPECT_EQ(read.list.settings[1].name, "b");
    // With its name line gone the default record falls back to the seed's characters.
    EXPECT_EQ(read.list.defaultSetting.chars, "ほのわろねみ大");
    // The selection still fits, since it counts the saved lists and both were kept.
    EXPECT_EQ(read.list.last, 0);
}

// There are nine faults: eight value lines without a name, and a count of 9 where one record was
// read. Five are described and the sixth line sums up the other 4, which makes five line breaks.
TEST(ParList, ManyFaultsAreListedAFewAtATime) {
    std::vector<std::string> lines{kHeader, "n=,9", "laststate=,-1", "default,あ", kValues};
    for (int i = 0; i < 8; ++i) lines.push_back(kValues);  // eight value lines without a name
    const ParListRead read = ParseParList(Lines(lines));
    EXPECT_EQ(std::count(read.problem.begin(), read.problem.end(), '\n'), 5) << read.problem;
    EXPECT_NE(read.problem.find("ほか 4 か所"), std::string::npos) << read.problem;
}

}  // namespace
}  // namespace velmora::tracing
