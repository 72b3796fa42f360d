// The word lists of the lessons come out of our source lists in the lessons' line format.
#include "LessonWords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include <QString>

#include "modules/shared/PickerCharacters.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

namespace velmora::tools {
namespace {

using Strings = std::vector<std::string>;

// A comment line and a blank line give no entry, so these five source lines yield three words. The
// fields run list, word, emoji code points, and whatever follows goes into `more`.
TEST(LessonWordsTest, SourceLinesGiveListWordAndEmoji) {
    const std::vector<SourceWord> words =
        ParseSourceWords("# comment\n\nたべもの,りんご,1F34E\nもの,ひこうき,2708+FE0F\nかんじ,山,,やま,山に登る\n");
    // Fatal on a wrong count, because the checks below index entries 0 to 2.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].list, "たべもの");
    EXPECT_EQ(words[0].word, "りんご");
    // The hex code point becomes UTF-8 text: 1F34E turns into the four bytes F0 9F 8D 8E.
    EXPECT_EQ(words[0].emoji, "\xF0\x9F\x8D\x8E");
    // A plus sign joins several code points into one emoji: 2708 gives E2 9C 88 and the variation
    // selector FE0F gives EF B8 8F.
    EXPECT_EQ(words[1].emoji, "\xE2\x9C\x88\xEF\xB8\x8F");
    // An empty emoji field is allowed and stays empty, which lets a word have further fields
    // without a picture.
    EXPECT_EQ(words[2].emoji, "");
    EXPECT_EQ(words[2].more, (Strings{"やま", "山に登る"}));
    EXPECT_TRUE(words[0].more.empty());
}

TEST(LessonWordsTest, BadSourceLinesNameTheirLine) {
    // The cases are a missing field, a code that is not hex, a code point above the Unicode limit
    // 10FFFF, an empty list name and an empty word.
    for (const char* text : {"a,b\n", "x,y,zz9\n", "x,y,110000\n", ",word,1F34E\n", "x,,1F34E\n"}) {
        try {
            ParseSourceWords(std::string("# first\n") + text);
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the next text.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

TEST(LessonWordsTest, LettersAreCharactersNotBytes) {
    // Each of these kana takes three bytes in UTF-8, so 12 bytes must come back as four letters.
    // The small ゃ is a letter of its own and is not joined to し.
    EXPECT_EQ(Letters("でんしゃ"), (Strings{"で", "ん", "し", "ゃ"}));
    EXPECT_EQ(Letters(""), Strings{});
}

TEST(LessonWordsTest, CardsStartWithTheWordAndAddOtherKanaOnce) {
    for (const std::string word : {"いぬ", "にんじん", "じてんしゃ", "らいおん"}) {
        const Strings cards = LetterCards(word, 12);
        const Strings own = Letters(word);
        // Must hold before the iterator arithmetic below, which steps own.size() cards into the
        // list.
        ASSERT_EQ(cards.size(), 12u) << word;
        EXPECT_TRUE(std::equal(own.begin(), own.end(), cards.begin())) << word;
        // The set drops repeats, so its size matches only if the added cards all differ: いぬ has 2
        // letters of its own and needs 10 different others. The word's own letters may repeat, as
        // ん does in にんじん.
        const std::set<std::string> distractors(cards.begin() + static_cast<std::ptrdiff_t>(own.size()), cards.end());
        EXPECT_EQ(distractors.size(), cards.size() - own.size()) << word << ": a distractor twice";
        for (const std::string& letter : own) EXPECT_EQ(distractors.count(letter), 0u) << word << " " << letter;
        // The choice of added cards has to be repeatable, so that generating the lists again gives
        // the same lines.
        EXPECT_EQ(LetterCards(word, 12), cards) << "the same word gets the same cards";
    }
    EXPECT_NE(LetterCards("いぬ", 12), LetterCards("ねこ", 12));
    // The card count is a minimum for long words: with 4 asked for and 5 letters in the word,
    // nothing is cut and nothing is added.
    EXPECT_EQ(LetterCards("たまごやき", 4), Letters("たまごやき")) << "a long word keeps all its letters";
}

TEST(LessonWordsTest, Dumo01ListsKeepSourceOrderAndLineFormat) {
    const LessonLists lists = Dumo01Lists(ParseSourceWords("b,いぬ,1F415\na,ねこ,1F408\nb,くま,1F43B\n"), 12);
    // Names follow their first appearance in the source, not the alphabet. The second b word joins
    // the first although a stands between them.
    EXPECT_EQ(lists.names, (Strings{"b", "a"}));
    ASSERT_EQ(lists.lines.at("b").size(), 2u);
    const Strings fields = platform::SplitDelimited(lists.lines.at("b")[1]);
    // One field for the word and 12 for its cards.
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[0], "くま");
    EXPECT_EQ(fields[1], "く");
    EXPECT_EQ(fields[2], "ま");

    const std::map<std::string, std::string> spoken = SpokenTexts(lists);
    for (const char* text : {"いぬ", "ねこ", "くま", "い", "ぬ", "ね", "こ", "く", "ま"}) {
        ASSERT_EQ(spoken.count(text), 1u) << text;
        // Whole words and full-size kana are spoken exactly as written, so key and value are equal
        // here.
        EXPECT_EQ(spoken.at(text), text);
    }
    // The added cards need a spoken text as well as the word's own letters, so every field of the
    // line is looked up.
    for (const std::string& line : lists.lines.at("a")) {
        for (const std::string& field : platform::SplitDelimited(line)) EXPECT_EQ(spoken.count(field), 1u) << field;
    }
}

TEST(LessonWordsTest, CardsSayTheirLetterAsATeacherNamesIt) {
    const struct {
        const char* letter;
        const char* said;
    } cases[] = {
        {"ゃ", "ちいさい や"}, {"ゅ", "ちいさい ゆ"}, {"ょ", "ちいさい よ"}, {"っ", "ちいさい つ"},
        {"ぁ", "ちいさい あ"}, {"ぉ", "ちいさい お"}, {"ゎ", "ちいさい わ"}, {"ー", "のばすぼう"},
        {"や", "や"},          {"つ", "つ"},          {"ん", "ん"},          {"を", "を"},
    };
    // Only the small kana and the long vowel mark get a descriptive name; full-size kana, ん and を
    // included, are said as themselves.
    for (const auto& c : cases) EXPECT_EQ(CardSpeech(c.letter), c.said) << c.letter;
    // The word keeps its text; its small kana card is named, under the card's own file name.
    const std::map<std::string, std::string> spoken =
        SpokenTexts(Dumo01Lists(ParseSourceWords("l,でんしゃ,1F683\n"), 6));
    // With 6 cards the line holds the word, its four letters and two added kana. The map is keyed
    // by the written text, and the value is what is said.
    EXPECT_EQ(spoken.at("でんしゃ"), "でんしゃ");
    EXPECT_EQ(spoken.at("ゃ"), "ちいさい や");
    EXPECT_EQ(spoken.at("し"), "し");
}

TEST(LessonWordsTest, GroupedListsPutAFixedNumberOfWordsOnALine) {
    // The empty third field means no emoji. With two words to a line, the three x words fill one
    // line and leave はな alone on a second; a y word never fills up an x line.
    const LessonLists lists = GroupedLists(ParseSourceWords("x,いぬ,\nx,ねこ,\ny,やま,\nx,はな,\n"), 2);
    EXPECT_EQ(lists.names, (Strings{"x", "y"}));
    EXPECT_EQ(lists.lines.at("x"), (Strings{"いぬ,ねこ", "はな"}));
    EXPECT_EQ(lists.lines.at("y"), (Strings{"やま"}));
}

TEST(LessonWordsTest, FieldListsKeepTheFurtherFieldsAndQuoteWhereNeeded) {
    const LessonLists lists =
        FieldLists(ParseSourceWords("l,学校,,がっこう,学校に行く。\nl,山,,やま,\"山に のぼる\"\n"));
    ASSERT_EQ(lists.lines.at("l").size(), 2u);
    // The empty emoji field is left out of the output, and fields that need no quotes are written
    // bare, so the raw line can be compared.
    EXPECT_EQ(lists.lines.at("l")[0], "学校,がっこう,学校に行く。");
    // This field contains a space, so the line is split again before comparing: the test fixes the
    // values that come back, not how they are quoted.
    EXPECT_EQ(platform::SplitDelimited(lists.lines.at("l")[1]), (Strings{"山", "やま", "山に のぼる"}));
}

TEST(LessonWordsTest, KanjiReadingListsPutTheReadingInBracketsAndRefuseOtherWords) {
    // The words that pass are a single kanji, alone or followed by hiragana as in 休む, with a
    // reading in hiragana.
    const LessonLists lists = KanjiReadingLists(ParseSourceWords("a,林,,はやし\nb,森,,もり\na,休む,,やすむ\n"));
    EXPECT_EQ(lists.names, (Strings{"a", "b"}));
    EXPECT_EQ(lists.lines.at("a"), (Strings{"林（はやし）", "休む（やすむ）"}));
    EXPECT_EQ(lists.lines.at("b"), (Strings{"森（もり）"}));
    // In turn: two kanji, an empty reading, no reading field, a word without kanji, a reading that
    // contains kanji, and katakana after the kanji.
    for (const char* bad : {"a,林森,,はやし\n", "a,林,,\n", "a,林,\n", "a,やすむ,,やすむ\n", "a,休む,,休む\n",
                            "a,休ム,,やすむ\n"})
        EXPECT_THROW(KanjiReadingLists(ParseSourceWords(bad)), std::runtime_error) << bad;
}

// The word lists we ship hold what their lessons check for.
TEST(LessonWordsTest, ShippedSentencesHoldTheirWordAndUsagesTheirBrackets) {
    // A file that can't be read records a failure and then counts as empty text, so the test goes
    // on to its other checks.
    const auto source = [](const char* name) {
        const std::optional<std::string> text = platform::ReadFileBytes(std::string(LESSON_WORD_SOURCES) + "/" + name);
        EXPECT_TRUE(text.has_value()) << name;
        return ParseSourceWords(text.value_or(""));
    };
    const std::vector<SourceWord> dumo04 = source("dumo04-words.txt");
    // Without a minimum, an empty list would pass the loop below unchecked.
    EXPECT_GE(dumo04.size(), 10u);
    for (const SourceWord& w : dumo04) {
        ASSERT_EQ(w.more.size(), 2u) << w.word;
        // The second further field is the sentence, and it must contain the word exactly as the
        // word field spells it; an inflected form would not be found.
        EXPECT_NE(w.more[1].find(w.word), std::string::npos) << w.word;
    }
    const std::vector<SourceWord> dumo05 = source("dumo05-words.txt");
    EXPECT_GE(dumo05.size(), 10u);
    for (const SourceWord& w : dumo05) {
        ASSERT_EQ(w.more.size(), 2u) << w.word;
        EXPECT_NE(w.more[0].find("「"), std::string::npos) << w.word;
        EXPECT_NE(w.more[0].find("」"), std::string::npos) << w.word;
        // The word of this lesson is one character, whose reading stands in the brackets of the
        // usage.
        EXPECT_EQ(Letters(w.word).size(), 1u) << w.word;
    }
    for (const SourceWord& w : source("dumo02-words.txt")) EXPECT_GE(Letters(w.word).size(), 2u) << w.word;
    const std::vector<SourceWord> dumo06 = source("dumo06-words.txt");
    EXPECT_GE(dumo06.size(), 10u);
    // One unfit word makes the call throw, so this checks the whole file at once.
    EXPECT_NO_THROW(KanjiReadingLists(dumo06));
}

// The task lists of a lesson in the program folder, as the lesson reads them: every line of
// every list its index names.
std::vector<std::vector<std::string>> GeneratedLines(const std::string& lesson, std::vector<std::string>* listNames) {
    // Reads the lists from the program folder, so they must have been generated there before these
    // tests run.
    const std::string folder = std::string(VELMORA_DIST_DIR) + "/_Dumohub/" + lesson + "/";
    platform::StringList index;
    index.LoadFromFile(folder + "qlist.txt");
    std::vector<std::vector<std::string>> lines;
    for (const std::string& name : index.Lines()) {
        platform::StringList list;
        list.LoadFromFile(folder + name + ".txt");
        for (const std::string& line : list.Lines()) {
            lines.push_back(platform::SplitDelimited(line));
            // One name is added per line, not per list, so that names[i] belongs to lines[i].
            // Names are appended without clearing the vector, so callers pass an empty one, or
            // null if they don't need them.
            if (listNames) listNames->push_back(name);
        }
    }
    return lines;
}

// The grade a list is for, from its name ("２年のことば" is for the second grade).
int ListGrade(const std::string& name) {
    // In UTF-32 each character is one element, so the digit and 年 can be tested by position; in
    // UTF-8 they take three bytes each.
    const std::u32string text = QString::fromStdString(name).toStdU32String();
    // The length is tested first, so short names never reach the indexing. For "２年のことば" the
    // full-width ２ minus ０ gives 2; a name without a full-width １ to ６ before 年 gives 0.
    return text.size() >= 2 && text[1] == U'年' && text[0] >= U'１' && text[0] <= U'６' ? static_cast<int>(text[0] - U'０') : 0;
}

// The kanji of a text that a child of `grade` has not learned yet (later grades or none).
std::string KanjiBeyondGrade(const std::string& text, int grade) {
    std::string beyond;
    for (const char32_t c : QString::fromStdString(text).toStdU32String()) {
        // Only this block counts as kanji, so kana, punctuation and the repeat mark 々 pass
        // unchecked.
        const bool kanji = c >= 0x4E00 && c <= 0x9FFF;
        const int learnedIn = modules::SchoolGrade(c);
        // Grade 0 from SchoolGrade means that no school grade teaches the kanji, so it is beyond
        // every grade. The result keeps text order and repeats.
        if (kanji && (learnedIn == 0 || learnedIn > grade)) beyond += QString::fromUcs4(&c, 1).toStdString();
    }
    return beyond;
}

TEST(GeneratedLessonLists, KanjiWordSentencesUseOnlyKanjiOfTheirGradeAndBefore) {
    EXPECT_EQ(KanjiBeyondGrade("今日は学校へ行く。", 1), "今行");  // 今 and 行 come in the second grade
    // 家 and 食 are second-grade kanji and pass; 族 comes in the third.
    EXPECT_EQ(KanjiBeyondGrade("家族でごはんを食べる。", 2), "族");
    std::vector<std::string> names;
    const auto lines = GeneratedLines("dumo04", &names);
    ASSERT_GE(lines.size(), 10u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int grade = ListGrade(names[i]);
        // A name without a grade gives 0, which would report every kanji in the text, so it is
        // stopped here with the list's name.
        ASSERT_GE(grade, 1) << names[i];
        // The fields are word, reading and sentence; the loop checks the first and the last.
        ASSERT_EQ(lines[i].size(), 3u) << names[i];
        EXPECT_EQ(KanjiBeyondGrade(lines[i][0], grade), "") << "word " << lines[i][0];
        EXPECT_EQ(KanjiBeyondGrade(lines[i][2], grade), "") << "sentence " << lines[i][2];
    }
}

TEST(GeneratedLessonLists, CompositionUsagesGiveTheReadingInBracketsAndNeverTheKanji) {
    std::vector<std::string> names;
    const auto lines = GeneratedLines("dumo05", &names);
    ASSERT_GE(lines.size(), 10u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 3u) << names[i];
        const std::string& kanji = lines[i][0];
        const QString usage = QString::fromStdString(lines[i][1]);
        EXPECT_FALSE(usage.contains(QString::fromStdString(kanji))) << kanji << ": " << lines[i][1];
        const qsizetype open = usage.indexOf(QStringLiteral("「"));
        // The search starts behind the opening bracket, so a closing one before it is not matched.
        const qsizetype close = usage.indexOf(QStringLiteral("」"), open + 1);
        ASSERT_GE(open, 0) << kanji << ": " << lines[i][1];
        // Requires at least one character between the brackets; 「」 gives close == open + 1 and
        // fails. Both checks are fatal because the positions are used to cut out the reading.
        ASSERT_GT(close, open + 1) << kanji << ": " << lines[i][1];
        // What the brackets hold is kana: the kanji's reading.
        for (const char32_t c : usage.mid(open + 1, close - open - 1).toStdU32String())
            EXPECT_TRUE(c >= U'ぁ' && c <= U'ゖ') << kanji << ": " << lines[i][1];
        EXPECT_EQ(KanjiBeyondGrade(lines[i][1], ListGrade(names[i])), "") << lines[i][1];
        EXPECT_FALSE(lines[i][2].empty()) << kanji;
    }
}

TEST(LessonWordsTest, WordListDocumentHasAHeadingAndATablePerList) {
    // The table counts the word's own letters, not its 12 cards: いぬ is 2, and じてんしゃ is 5 because
    // the small ゃ counts. The lists keep source order, b before a.
    const LessonLists lists = Dumo01Lists(ParseSourceWords("b,いぬ,1F415\na,じてんしゃ,1F6B2\nb,くま,1F43B\n"), 12);
    EXPECT_EQ(WordListDocument(lists, "たんごリスト"),
              "# たんごリスト\n"
              "\n## b\n| たんご | もじの かず |\n| いぬ | 2 |\n| くま | 2 |\n"
              "\n## a\n| たんご | もじの かず |\n| じてんしゃ | 5 |\n");
}

TEST(LessonWordsTest, WrittenListsReadBackThroughTheIndex) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lesson-words-test" / "dumo01";
    // The folder name is fixed, so files left by an interrupted run are cleared first. The target
    // folder is then absent, and WriteLessonLists has to create it.
    std::filesystem::remove_all(folder.parent_path());
    const LessonLists lists = Dumo01Lists(ParseSourceWords("どうぶつ,いぬ,1F415\nたべもの,ぱん,1F35E\n"), 12);
    WriteLessonLists(lists, folder.string());
    platform::StringList index;
    index.LoadFromFile((folder / "qlist.txt").string());
    EXPECT_EQ(index.Lines(), (Strings{"どうぶつ", "たべもの"}));
    platform::StringList list;
    list.LoadFromFile((folder / "たべもの.txt").string());
    EXPECT_EQ(list.Lines(), lists.lines.at("たべもの"));
    // The four kana of どうぶつ take two bytes each in CP932, so the line break starts at byte 8; in
    // UTF-8 it would start at byte 12.
    EXPECT_EQ(platform::ReadFileBytes((folder / "qlist.txt").string())->substr(8, 2), "\r\n") << "CP932 with CR LF";
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace velmora::tools
