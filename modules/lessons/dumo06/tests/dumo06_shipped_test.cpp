// The kanji parts lesson's data in the program folder: every shipped question is a kanji of the
// part table with two parts or more, whose stroke trace holds every part.
#include <gtest/gtest.h>

#include "PartTable.h"
#include "modules/shared/StrokeTrace.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

const std::string kProgram = std::string(VELMORA_DIST_DIR) + "/";
const std::string kLesson = kProgram + "_Dumohub/dumo06/";

TEST(ShippedDumo06Data, EveryQuestionIsAKanjiOfThePartTableWithItsTrace) {
    platform::StringList table;
    ASSERT_NO_THROW(table.LoadFromFile(kLesson + "KJBlock.txt"));
    const std::vector<BLK> blocks = ReadPartTable(table.Lines());
    // Every group of the generated table is read: the school kanji of grades 1 to 6.
    EXPECT_EQ(blocks.size() * 3, static_cast<std::size_t>(table.Count()));
    EXPECT_EQ(blocks.size(), 1006u);
    for (const BLK& block : blocks) {
        ASSERT_GE(block.grade, 1) << block.kanji;
        ASSERT_LE(block.grade, 6) << block.kanji;
    }

    platform::StringList index;
    ASSERT_NO_THROW(index.LoadFromFile(kLesson + "qlist.txt"));
    ASSERT_GE(index.Count(), 2);
    int questions = 0;
    for (const std::string& name : index.Lines()) {
        platform::StringList list;
        ASSERT_NO_THROW(list.LoadFromFile(kLesson + name + ".txt")) << name;
        for (const std::string& line : list.Lines()) {
            const std::optional<BLK> question = ParseQuestionLine(line, blocks);
            ASSERT_TRUE(question.has_value()) << line;
            ++questions;
            // One kanji and its reading, no okurigana: the child sees the reading as it stands.
            EXPECT_EQ(question->kanji + "（" + question->reading + "）", line);
            EXPECT_GE(question->partEnds.size(), 2u) << line;
            modules::StrokeList strokes;
            ASSERT_TRUE(modules::LoadStrokeTrace(question->kanji, 300, strokes, modules::TraceKind::Kanji, kProgram).loaded)
                << line;
            EXPECT_EQ(static_cast<std::size_t>(question->partEnds.back()), strokes.size()) << line;
        }
    }
    EXPECT_GE(questions, 20);
    EXPECT_TRUE(platform::FileExists(kProgram + "_Dumohub/sound_maru.wav"));
}

}  // namespace
}  // namespace velmora::lessons
