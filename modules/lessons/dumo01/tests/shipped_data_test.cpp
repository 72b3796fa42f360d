// The word lists shipped in the program folder: every line deals at least twelve cards that
// start with the word's own letters, and every word has its picture and every word and card its
// sound, and the word-list document is there.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Dumo01Question.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"
#include "platform/ui/Jpeg.h"

namespace velmora::lessons {
namespace {

const std::string kHub = std::string(VELMORA_DIST_DIR) + "/_Dumohub/";

TEST(ShippedLessonData, EveryDumo01WordHasItsCardsPictureAndSounds) {
    platform::StringList index;
    ASSERT_NO_THROW(index.LoadFromFile(kHub + "dumo01/qlist.txt"));
    ASSERT_GE(index.Count(), 2);
    int words = 0;
    for (const std::string& name : index.Lines()) {
        platform::StringList list;
        ASSERT_NO_THROW(list.LoadFromFile(kHub + "dumo01/" + name + ".txt")) << name;
        EXPECT_GE(list.Count(), 4) << name;
        for (const std::string& line : list.Lines()) {
            const std::optional<Dumo01Question> question = ParseDumo01Line(line);
            ASSERT_TRUE(question.has_value()) << line;
            ++words;
            const QString& word = question->word;
            EXPECT_GE(question->letters.size(), 12) << line;
            EXPECT_EQ(question->letters.mid(0, LetterCount(word)).join(QString()), word) << line;
            EXPECT_LT(LetterCount(word), 12) << line;

            const auto picture = platform::ReadFileBytes(kHub + "Images/Im/" + word.toStdString() + ".jpg");
            ASSERT_TRUE(picture.has_value()) << line;
            const QImage image = ui::DecodeJpeg(QByteArray::fromStdString(*picture));
            EXPECT_GE(image.width(), 100) << line;
            EXPECT_TRUE(platform::FileExists(kHub + "sound/" + word.toStdString() + ".wav")) << line;
            for (const QString& letter : question->letters)
                EXPECT_TRUE(platform::FileExists(kHub + "sound/" + letter.toStdString() + ".wav"))
                    << letter.toStdString();
        }
    }
    EXPECT_GE(words, 20);
    EXPECT_TRUE(platform::FileExists(kHub + "sound_maru.wav"));
    EXPECT_EQ(platform::ReadFileBytes(kHub + "dumo01/list.pdf").value_or("").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace velmora::lessons
