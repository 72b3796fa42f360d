// The kanji parts lesson's data in the program folder: every shipped question is a kanji of the
// part table with two parts or more, whose stroke trace holds every part, written as a teacher
// writes it.
#include <gtest/gtest.h>

#include <QString>

#include "PartTable.h"
#include "modules/shared/StrokeTrace.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

const std::string kProgram = std::string(VELMORA_DIST_DIR) + "/";
const std::string kLesson = kProgram + "_Dumohub/dumo06/";

bool IsHiragana(const QString& text) {
    for (const char32_t c : text.toStdU32String()) {
        if (c < U'ぁ' || c > U'ゖ') return false;
    }
    return true;
}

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
            // The kanji as a teacher writes it, okurigana and all, then its reading in hiragana,
            // which is all the reading label shows.
            const QString text = QString::fromStdString(line);
            const QString reading = QString::fromStdString(question->reading);
            const qsizetype open = text.indexOf(QStringLiteral("（"));
            ASSERT_GE(open, 1) << line;
            EXPECT_EQ(text.left(1).toStdString(), question->kanji) << line;
            EXPECT_TRUE(IsHiragana(text.mid(1, open - 1))) << line;
            EXPECT_FALSE(reading.isEmpty()) << line;
            EXPECT_TRUE(IsHiragana(reading)) << line;
            EXPECT_EQ(text.mid(open), QStringLiteral("（") + reading + QStringLiteral("）")) << line;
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
