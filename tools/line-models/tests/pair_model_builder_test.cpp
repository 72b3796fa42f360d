// The pair geometry model from lines of known glyph boxes: a group pair the lines show too rarely
// is modelled from where each of its two groups sits in a line, not from the pairs that merely
// share its current group.
#include <gtest/gtest.h>

#include <cmath>

#include "ContextStatistics.h"
#include "PairModelBuilder.h"
#include "Recognizer/BinaryFeatureModel.h"

namespace velmora::linemodels {
namespace {

// Line centre 100, character size 100: a kanji spans 55 ... 145, a full kana 60 ... 140 and a
// flat mark (ー) 95 ... 105, each shifted by a few units from line to line.
struct Placement {
    std::int32_t top, bottom;
};
constexpr Placement kKanji{55, 145}, kKana{60, 140}, kFlat{95, 105};
const LineValues kValues{100, 100};

std::uint16_t Code(const char* utf8) { return WordCodes(utf8).at(0); }

SyntheticLine Line(const std::vector<std::pair<std::uint16_t, Placement>>& glyphs, int jitter) {
    SyntheticLine line;
    int x = 0;
    int k = 0;
    for (const auto& [code, place] : glyphs) {
        const int shift = (jitter * 7 + k++ * 3) % 9 - 4;
        line.glyphs.push_back({code, 0, 0, x, place.top + shift, x + 80, place.bottom + shift});
        x += 100;
    }
    return line;
}

class PairModel_ : public ::testing::Test {
protected:
    void SetUp() override {
        kanji_ = Code("漢");
        kana_ = Code("あ");
        flat_ = Code("ー");
        one_ = Code("一");
        PairModelBuilder builder({{kanji_, U'漢'}, {kana_, U'あ'}, {flat_, U'ー'}, {one_, U'一'}});
        // Many kanji around flat marks and kana after kana; a kana after a flat mark only in a
        // few lines, too few for a Gaussian of its own.
        for (int i = 0; i < 60; ++i) {
            builder.AddLine(Line({{kanji_, kKanji}, {flat_, kFlat}, {kanji_, kKanji}}, i), kValues);
            builder.AddLine(Line({{kana_, kKana}, {kana_, kKana}, {kanji_, kKanji}}, i), kValues);
        }
        for (int i = 0; i < 5; ++i) builder.AddLine(Line({{flat_, kFlat}, {kana_, kKana}}, i), kValues);
        tables_ = builder.Tables();
    }
    const PlaneGaussian& GaussianOf(CharacterGroup previous, CharacterGroup current) const {
        const auto g = tables_.pairTable.at(static_cast<std::size_t>(previous * tables_.groupCount + current));
        return tables_.gaussians.at(static_cast<std::size_t>(g));
    }
    std::uint16_t kanji_ = 0, kana_ = 0, flat_ = 0, one_ = 0;
    BinaryFeatureTables tables_;
};

TEST_F(PairModel_, ARarePairSitsAsItsTwoGroupsSit) {
    // ー's top lies 0.35 sizes below a kana's top, its bottom 0.35 above the kana's bottom.
    const PlaneGaussian& g = GaussianOf(FlatMark, FullKana);
    EXPECT_NEAR(g.means[0], (kFlat.top - kKana.top) / 100.0, 0.03);
    EXPECT_NEAR(g.means[1], (kFlat.bottom - kKana.bottom) / 100.0, 0.03);
    // The two placements vary independently: the pair spreads as both together.
    EXPECT_GT(g.eigenvalues[0], 0.0);
    EXPECT_LT(std::sqrt(g.eigenvalues[0]), 0.1);
}

TEST_F(PairModel_, ASampledPairKeepsItsOwnSamples) {
    const PlaneGaussian& g = GaussianOf(Kanji, FlatMark);
    EXPECT_NEAR(g.means[0], (kKanji.top - kFlat.top) / 100.0, 0.02);
    EXPECT_NEAR(g.means[1], (kKanji.bottom - kFlat.bottom) / 100.0, 0.02);
}

TEST_F(PairModel_, TheEngineScoresAKanaAfterAFlatMarkWhereItIsWritten) {
    const BinaryFeatureModel model(tables_);
    const auto written = static_cast<float>((kFlat.top - kKana.top) / 100.0);
    const auto writtenBottom = static_cast<float>((kFlat.bottom - kKana.bottom) / 100.0);
    // Written as the lines write it, a kana after ー scores far higher than placed as if ー were a
    // full-size character beside it.
    const double asWritten = model.Score(written, writtenBottom, flat_, kana_);
    EXPECT_GT(asWritten, 0.0);
    EXPECT_GT(asWritten, model.Score(0.0f, 0.0f, flat_, kana_) + 5.0);
}

}  // namespace
}  // namespace velmora::linemodels

namespace velmora::linemodels {
namespace {

TEST_F(PairModel_, OneSitsBesideAKanjiAsTheFlatMarkDoes) {
    // 一 is written across the middle as ー is: a kanji after it, placed as after ー, scores as
    // after ー, not as after a full-size kanji.
    const BinaryFeatureModel model(tables_);
    const auto f0 = static_cast<float>((kFlat.top - kKanji.top) / 100.0);
    const auto f1 = static_cast<float>((kFlat.bottom - kKanji.bottom) / 100.0);
    EXPECT_DOUBLE_EQ(model.Score(f0, f1, one_, kanji_), model.Score(f0, f1, flat_, kanji_));
    EXPECT_GT(model.Score(f0, f1, one_, kanji_), model.Score(f0, f1, kanji_, kanji_) + 5.0);
}

}  // namespace
}  // namespace velmora::linemodels
