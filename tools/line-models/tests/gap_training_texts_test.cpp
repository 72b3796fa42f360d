// The texts of the gap classifier's lines: runs of drawable words by weight, cut to 2 ... 10
// characters.
#include <gtest/gtest.h>

#include <set>

#include "GapTrainingTexts.h"

namespace velmora::linemodels {
namespace {

// Each test hands a small glyph set and a weighted word list to GapTrainingTexts, then draws texts
// with Pick from a seeded stream, so a run can be repeated. kNoGlyph stays out of Glyphs(), which
// makes a word holding it undrawable.
constexpr std::uint16_t kA = 0x82A0, kI = 0x82A2, kU = 0x82A4, kE = 0x82A6, kNoGlyph = 0x889F;

std::vector<Glyph> Glyphs() {
    std::vector<Glyph> glyphs;
    // The glyphs share one code point, so the tests tell them apart by sjis alone.
    for (const std::uint16_t code : {kA, kI, kU, kE}) glyphs.push_back({code, U'\u3042', {}});
    return glyphs;
}

TEST(GapTrainingTexts, WriteOnlyDrawableWordsOfPositiveWeight) {
    const auto glyphs = Glyphs();
    const std::vector<WeightedWord> words = {
        {{kA, kI}, 1.0},
        {{kU}, 0.0},            // no weight
        {{kE, kNoGlyph}, 5.0},  // a character without a glyph
        {{}, 3.0},
    };
    const GapTrainingTexts texts(glyphs, words);
    ASSERT_FALSE(texts.Empty());
    auto random = modelbuilder::DeterministicRandom::ForStream(11, 1);
    std::set<std::size_t> lengths;
    for (int i = 0; i < 200; ++i) {
        const auto text = texts.Pick(random);
        ASSERT_GE(text.size(), static_cast<std::size_t>(GapTrainingTexts::kMinLength));
        ASSERT_LE(text.size(), static_cast<std::size_t>(GapTrainingTexts::kMaxLength));
        lengths.insert(text.size());
        // Only the first word qualifies, so a text repeats it and may stop inside it: length 5
        // reads kA kI kA kI kA.
        for (std::size_t k = 0; k < text.size(); ++k) ASSERT_EQ(text[k]->sjis, k % 2 == 0 ? kA : kI) << i << " " << k;
    }
    // Lengths 2 to 10 inclusive make 10 - 2 + 1 = 9 values.
    EXPECT_EQ(lengths.size(), 9u);  // every length occurs
}

TEST(GapTrainingTexts, PickWordsByTheirWeights) {
    const auto glyphs = Glyphs();
    const std::vector<WeightedWord> words = {{{kA}, 1.0}, {{kI}, 3.0}};
    const GapTrainingTexts texts(glyphs, words);
    auto random = modelbuilder::DeterministicRandom::ForStream(12, 1);
    int a = 0, total = 0;
    for (int i = 0; i < 400; ++i)
        for (const Glyph* g : texts.Pick(random)) {
            a += g->sjis == kA;
            ++total;
        }
    // One-character words make the share of characters equal the share of words: 1 / (1 + 3) =
    // 0.25.
    EXPECT_NEAR(static_cast<double>(a) / total, 0.25, 0.04);
}

TEST(GapTrainingTexts, NothingToWriteWithoutDrawableWords) {
    const auto glyphs = Glyphs();
    // The weight is positive, so the missing glyph alone rules the word out.
    const GapTrainingTexts texts(glyphs, {{{kNoGlyph}, 1.0}});
    EXPECT_TRUE(texts.Empty());
    auto random = modelbuilder::DeterministicRandom::ForStream(13, 1);
    EXPECT_TRUE(texts.Pick(random).empty());
}

}  // namespace
}  // namespace velmora::linemodels
