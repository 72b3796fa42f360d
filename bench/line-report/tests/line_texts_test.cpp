// The texts of the line report: kinds, lengths, drawable characters, phrases that are not list
// entries, and the same texts under the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LineTexts.h"

namespace velmora::report {
namespace {

using linemodels::WeightedWord;
using linemodels::WordCodes;

// Equal weights make every word of a bucket equally likely, so the tests depend on the word list
// and not on dictionary weights.
std::vector<WeightedWord> Words(const std::vector<std::string>& utf8) {
    std::vector<WeightedWord> words;
    for (const auto& w : utf8) words.push_back({WordCodes(w), 1.0});
    return words;
}

// The particles are added by hand since some, such as は and を, occur in none of the test words;
// PickLineTexts drops any particle that is not drawable.
std::set<std::uint16_t> CodesOf(const std::vector<WeightedWord>& words) {
    std::set<std::uint16_t> codes;
    for (const auto& w : words) codes.insert(w.codes.begin(), w.codes.end());
    for (const auto& p : WordCodes("はがをにでとのもへ")) codes.insert(p);
    return codes;
}

// The expected counts below are tallied from this list, so adding or removing a word can change
// them. CodesOf makes the two symbols drawable, which leaves the letter test in PickLineTexts as
// the thing that keeps them out of phrases.
const std::vector<std::string> kWords = {"がっこう", "せんせい", "いぬ", "ねこ",   "やま", "カメラ", "テレビ",
                                         "学校",     "先生",     "山川", "小学校", "日本", "大学生", "川",
                                         "山",       "花火",     "、",   "・"};  // symbols of the lists, never part of
                                                                                 // a phrase

TEST(LineTexts, EveryTextHasItsKindLengthAndDrawableCharacters) {
    const auto words = Words(kWords);
    auto drawable = CodesOf(words);
    drawable.erase(WordCodes("生").front());  // 先生 and 大学生 cannot be drawn now
    auto random = modelbuilder::DeterministicRandom::ForStream(5, 1);
    // Lengths 2 to 6, with up to 3 texts per length and kind.
    const auto texts = PickLineTexts(words, drawable, {2, 6, 3}, random);
    ASSERT_FALSE(texts.empty());
    std::set<std::vector<std::uint16_t>> listed;
    for (const auto& w : words) listed.insert(w.codes);
    std::map<std::pair<TextKind, int>, int> perBucket;
    for (const LineText& t : texts) {
        const int length = static_cast<int>(t.codes.size());
        EXPECT_GE(length, 2);
        EXPECT_LE(length, 6);
        for (const std::uint16_t c : t.codes) EXPECT_TRUE(drawable.count(c)) << std::hex << c;
        if (t.kind == TextKind::KanaWord) {
            EXPECT_TRUE(std::all_of(t.codes.begin(), t.codes.end(), IsKanaCode));
        }
        if (t.kind == TextKind::KanjiCompound) {
            EXPECT_TRUE(std::all_of(t.codes.begin(), t.codes.end(), IsKanjiCode));
        }
        // Holds in both directions: a word must be an entry of the list, and a phrase that happens
        // to spell one, such as 山 joined with 川, must have been drawn again.
        EXPECT_EQ(listed.count(t.codes) > 0, t.kind != TextKind::Phrase) << "phrases are joins, words are entries";
        for (const std::uint16_t c : t.codes) EXPECT_TRUE(IsKanaCode(c) || IsKanjiCode(c)) << std::hex << c;
        ++perBucket[{t.kind, length}];
    }
    // Runs before the lookups below, whose operator[] would add a zero entry for a missing bucket.
    for (const auto& [bucket, count] : perBucket) EXPECT_LE(count, 3);
    // Words of the lists that qualify: がっこう せんせい (4), いぬ ねこ やま (2), カメラ テレビ (3).
    EXPECT_EQ((perBucket[{TextKind::KanaWord, 2}]), 3);
    // Only two words qualify although three are asked for, so this also covers the case where the
    // draws run out before the count is reached.
    EXPECT_EQ((perBucket[{TextKind::KanaWord, 4}]), 2);
    EXPECT_EQ((perBucket[{TextKind::KanjiCompound, 2}]), 4 - 1) << "学校 山川 日本 花火, 3 of them";
    EXPECT_EQ((perBucket[{TextKind::KanjiCompound, 3}]), 1) << "小学校 only: 大学生 cannot be drawn";
    EXPECT_GT((perBucket[{TextKind::Phrase, 6}]), 0);
}

TEST(LineTexts, TheSameSeedGivesTheSameTexts) {
    const auto words = Words(kWords);
    const auto drawable = CodesOf(words);
    // Two sources with the same seed and stream are needed, because picking advances a source and
    // a second run on the first one would start further along.
    auto a = modelbuilder::DeterministicRandom::ForStream(9, 1);
    auto b = modelbuilder::DeterministicRandom::ForStream(9, 1);
    const auto first = PickLineTexts(words, drawable, {2, 8, 4}, a);
    const auto second = PickLineTexts(words, drawable, {2, 8, 4}, b);
    // Has to stop the test on a mismatch, as the loop indexes both lists by the size of the first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].codes, second[i].codes) << i;
}

// With no drawable code every word and particle is filtered out, so all buckets stay empty and
// each phrase attempt ends at its first piece.
TEST(LineTexts, NothingDrawableGivesNoText) {
    auto random = modelbuilder::DeterministicRandom::ForStream(1, 1);
    EXPECT_TRUE(PickLineTexts(Words(kWords), {}, {2, 10, 5}, random).empty());
}

// One character outside the admitted ranges rejects the whole text, as the comma does in 一、二. ラーメン
// and らーめん share the prolonged sound mark, so the katakana alone makes the difference between
// them.
TEST(LineTexts, ThePadAnswersOnlyHiraganaAndLevelOneKanji) {
    const struct {
        const char* text;
        bool answered;
    } cases[] = {
        {"がっこう", true},   {"学校", true},      {"ラーメン", false}, {"らーめん", true}, {"いすゞ", true},
        {"山へいく", true},   {"カメラ", false},   {"花火と月", true},  {"ＡＢＣ", false},    {"一、二", false},
        {"丼", false},  // level 2
    };
    for (const auto& c : cases) EXPECT_EQ(PadCanAnswer(WordCodes(c.text)), c.answered) << c.text;
}

}  // namespace
}  // namespace velmora::report
