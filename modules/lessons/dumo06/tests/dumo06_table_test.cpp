// The part table and the task-list lines of the kanji parts lesson, as they are read.
#include <gtest/gtest.h>

#include "PartTable.h"

namespace velmora::lessons {
namespace {

using Lines = std::vector<std::string>;
using Ends = std::vector<std::int32_t>;

TEST(Dumo06PartTable, GroupsOfThreeLinesGiveKanjiGradeAndPartEnds) {
    const std::vector<BLK> blocks = ReadPartTable({"林", ",1", ",4,8", "明,x", "2,2", "x,4,8,"});
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].kanji, "林");
    EXPECT_EQ(blocks[0].grade, 1);
    EXPECT_EQ(blocks[0].partEnds, (Ends{4, 8}));
    // The second group's trailing comma adds an empty field, which is no number.
}

TEST(Dumo06PartTable, AGroupMissingAFieldOrWithEndsThatDoNotRiseIsLeftOut) {
    struct Case {
        const char* what;
        Lines group;
    };
    const Case cases[] = {
        {"no kanji", {"", ",1", ",4,8"}},
        {"no grade field", {"林", "1", ",4,8"}},
        {"grade not a number", {"林", ",一", ",4,8"}},
        {"no part ends", {"林", ",1", "8"}},
        {"an end not a number", {"林", ",1", ",4,x"}},
        {"ends that fall", {"林", ",1", ",8,4"}},
        {"a part without strokes", {"林", ",1", ",4,4"}},
        {"a first end of zero", {"林", ",1", ",0,4"}},
    };
    for (const Case& c : cases) {
        Lines lines = c.group;
        // A good group after it is still read in its place.
        lines.insert(lines.end(), {"木", ",1", ",4"});
        const std::vector<BLK> blocks = ReadPartTable(lines);
        ASSERT_EQ(blocks.size(), 1u) << c.what;
        EXPECT_EQ(blocks[0].kanji, "木") << c.what;
    }
    // An unfinished last group is no entry.
    EXPECT_EQ(ReadPartTable({"木", ",1", ",4", "林", ",1"}).size(), 1u);
}

TEST(Dumo06QuestionLines, AcceptedLinesStartWithAKanjiOfTheTableAndHoldBothBrackets) {
    const std::vector<BLK> blocks = ReadPartTable({"林", ",1", ",4,8", "祭", ",3", ",5,11"});
    EXPECT_EQ(FindBlock(blocks, "祭"), 1);
    EXPECT_EQ(FindBlock(blocks, "森"), -1);
    struct Case {
        const char* line;
        bool accepted;
        const char* reading;
    };
    const Case cases[] = {
        {"林（はやし）", true, "はやし"},
        // Okurigana before the bracket, text after it: the reading is what the brackets hold.
        {"祭り（まつり）", true, "まつり"},
        {"祭り（まつり）だ", true, "まつり"},
        {"林）（はやし", true, "はやし"},
        {"林（）", true, ""},
        {"森（もり）", false, ""},
        {"林はやし", false, ""},
        {"林（はやし", false, ""},
        {"林(はやし)", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<BLK> question = ParseQuestionLine(c.line, blocks);
        ASSERT_EQ(question.has_value(), c.accepted) << c.line;
        if (!question) continue;
        EXPECT_EQ(question->reading, c.reading) << c.line;
        EXPECT_EQ(question->partEnds, blocks[static_cast<std::size_t>(FindBlock(blocks, question->kanji))].partEnds);
    }
}

TEST(Dumo06Parts, APartIsItsRunOfStrokesAndATraceMustHoldEveryPart) {
    modules::StrokeList strokes;
    for (int j = 0; j < 5; ++j) strokes.push_back({{j, j}});
    const Ends ends{2, 5};
    EXPECT_EQ(PartStrokes(strokes, ends, 0), (modules::StrokeList{{{0, 0}}, {{1, 1}}}));
    EXPECT_EQ(PartStrokes(strokes, ends, 1), (modules::StrokeList{{{2, 2}}, {{3, 3}}, {{4, 4}}}));
    EXPECT_TRUE(PartStrokes(strokes, ends, 2).empty());
    EXPECT_TRUE(TraceHoldsParts(strokes, ends));
    EXPECT_FALSE(TraceHoldsParts(strokes, Ends{2, 6}));
    EXPECT_FALSE(TraceHoldsParts(strokes, Ends{}));
}

}  // namespace
}  // namespace velmora::lessons
