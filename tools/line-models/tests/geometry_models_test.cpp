// Structure, position and pair models from synthetic lines of KanjiVG glyphs: the files reload
// through the engine's readers, small kana come out smaller and lower than their large forms,
// and the models prefer the right character for held-out ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "CharacterGroups.h"
#include "Common/ModelFileNames.h"
#include "Gaussian2.h"
#include "LatticeManager/CharacterModelIndex.h"
#include "LatticeManager/CharacterStructureModel.h"
#include "LineGeometry.h"
#include "LineModelBuild.h"
#include "Recognizer/BinaryFeatureModel.h"
#include "StructureModelBuilder.h"
#include "TempFolder.h"

namespace velmora::linemodels {
namespace {

class GeometryModels_ : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        glyphs_ = new std::vector<Glyph>(LoadGlyphs(VELMORA_KANJIVG_DIR, modelbuilder::ClassSet::Small));
        settings_ = new LineModelSettings();
        settings_->linesPerCharacter = 8;
        models_ = new GeometryModels(BuildGeometryModels(*glyphs_, *settings_));
    }
    static void TearDownTestSuite() {
        delete models_;
        delete settings_;
        delete glyphs_;
    }
    static const Glyph& GlyphOf(const char* utf8) {
        const auto code = WordCodes(utf8).at(0);
        for (const auto& g : *glyphs_)
            if (g.sjis == code) return g;
        throw std::runtime_error(std::string("no glyph ") + utf8);
    }
    static std::vector<Glyph>* glyphs_;
    static LineModelSettings* settings_;
    static GeometryModels* models_;
};
std::vector<Glyph>* GeometryModels_::glyphs_ = nullptr;
LineModelSettings* GeometryModels_::settings_ = nullptr;
GeometryModels* GeometryModels_::models_ = nullptr;

const struct {
    const char* small;
    const char* large;
    // The pair model knows groups, not characters: つ is as flat as a small kana and sits as
    // low, so only the tall large forms are told apart by the placement after a full kana.
    bool pairTellsApart;
} kKanaPairs[] = {{"ゃ", "や", true}, {"ゅ", "ゆ", true}, {"ょ", "よ", true}, {"っ", "つ", false}};

TEST_F(GeometryModels_, FilesReloadThroughTheEngineReaders) {
    const velmora::testing::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    const auto path = [&](const char* name) { return (folder / name).string(); };
    ASSERT_TRUE(WriteCharacterStructureFile(path(kCharacterStructureFileName), models_->structure));
    ASSERT_TRUE(WriteCharacterPositionFile(path(kCharacterPositionFileName), models_->position));
    ASSERT_TRUE(WriteBinaryFeatureFile(path(kBinaryFeatureFileName), models_->pairs));
    const CharacterStructureModel structure(path(kCharacterStructureFileName), path(kCharacterPositionFileName));
    EXPECT_FALSE(structure.Failed());
    BinaryFeatureModel pairs;
    pairs.Load(path(kBinaryFeatureFileName));
    EXPECT_TRUE(pairs.IsLoaded());
    const auto reread = ReadCharacterPositionFile(path(kCharacterPositionFileName));
    EXPECT_EQ(reread.positionClasses, models_->position.positionClasses);

    // Every glyph has its entries; the engine's fall-back classes exist.
    for (const auto& g : *glyphs_) {
        EXPECT_TRUE(models_->structure.sizeModels[static_cast<std::size_t>(SjisToStructureIndex(g.sjis))].has_value());
        EXPECT_GE(models_->position.positionClasses[static_cast<std::size_t>(SjisToModelIndex(g.sjis))], 0);
        EXPECT_GE(models_->pairs.classes[static_cast<std::size_t>(SjisToModelIndex(g.sjis))], 0);
    }
    EXPECT_GT(models_->position.gaussians.size(), static_cast<std::size_t>(kGeneralFallbackPositionClass));
    for (int fallback : {kSymbolFallbackPositionClass, kGeneralFallbackPositionClass})
        EXPECT_EQ(
            std::count(models_->position.positionClasses.begin(), models_->position.positionClasses.end(), fallback),
            0);
}

TEST_F(GeometryModels_, SmallKanaAreSmallerAndLowerThanTheirLargeForms) {
    for (const auto& pair : kKanaPairs) {
        const auto& small =
            *models_->structure.sizeModels[static_cast<std::size_t>(SjisToStructureIndex(GlyphOf(pair.small).sjis))];
        const auto& large =
            *models_->structure.sizeModels[static_cast<std::size_t>(SjisToStructureIndex(GlyphOf(pair.large).sjis))];
        EXPECT_LT(small[1], large[1]) << pair.small << " height";
        EXPECT_LT(small[0], large[0]) << pair.small << " width";
        const auto classOf = [&](const char* c) {
            return models_->position.gaussians[static_cast<std::size_t>(
                models_->position.positionClasses[static_cast<std::size_t>(SjisToModelIndex(GlyphOf(c).sjis))])];
        };
        // means[1] is the ink top relative to the line centre (y downward): a small kana starts lower.
        EXPECT_GT(classOf(pair.small).means[1], classOf(pair.large).means[1] + 0.1f) << pair.small;
        EXPECT_GE(classOf(pair.small).means[0], classOf(pair.large).means[0] - 0.05f) << pair.small << " bottom";
    }
}

TEST_F(GeometryModels_, EngineExpectsSmallKanaSmallAndLow) {
    // The engine's built-in size and placement expectations follow the position class numbers
    // the builder hands out.
    const CharacterStructureModel model(models_->structure, models_->position);
    for (const auto& pair : kKanaPairs) {
        const auto small = GlyphOf(pair.small).sjis, large = GlyphOf(pair.large).sjis;
        EXPECT_LT(model.ExpectedSizeClass(small), model.ExpectedSizeClass(large)) << pair.small;
        EXPECT_EQ(model.ExpectedPositionClass(small), 0) << pair.small << " low";
        EXPECT_EQ(model.ExpectedPositionClass(large), 1) << pair.large << " middle";
    }
    EXPECT_EQ(model.ExpectedSizeClass(GlyphOf("あ").sjis), 2);
    EXPECT_EQ(model.ExpectedSizeClass(GlyphOf("口").sjis), 2);
}

// One line of hand-placed glyphs, each given as its strokes; the line's size is 100 and its centre
// at 50.
SyntheticLine HandPlacedLine(
    const std::vector<std::pair<std::uint16_t, std::vector<std::vector<modelbuilder::PenPoint>>>>& glyphs) {
    SyntheticLine line;
    for (const auto& [code, strokes] : glyphs) {
        PlacedGlyph glyph{code,
                          static_cast<int>(line.strokes.size()),
                          static_cast<int>(strokes.size()),
                          1 << 30,
                          1 << 30,
                          -(1 << 30),
                          -(1 << 30)};
        for (const auto& stroke : strokes) {
            line.strokes.push_back(stroke);
            for (const auto& p : stroke) {
                glyph.left = std::min(glyph.left, p.x);
                glyph.top = std::min(glyph.top, p.y);
                glyph.right = std::max(glyph.right, p.x);
                glyph.bottom = std::max(glyph.bottom, p.y);
            }
        }
        line.glyphs.push_back(glyph);
    }
    return line;
}

// A large kana is expected at full size in the middle even when its samples in lines come out as
// small and low as those of its small form; the small form keeps what its samples show. Boxed
// renditions, measured against themselves, tell nothing of size or placement in a line.
TEST(StructureModelBuilderClasses, LargeKanaAreExpectedFullSizeWhateverTheirSamplesShow) {
    const std::uint16_t large = 0x8384, small = 0x8383;  // ヤ and ャ
    // Sizes are measured against the median character, so most of the characters are full-size kanji.
    const std::vector<std::uint16_t> kanji = {0x889F, 0x88A0, 0x88A1, 0x88A2, 0x88A3};
    std::vector<std::uint16_t> codes = kanji;
    codes.insert(codes.end(), {large, small});
    StructureModelBuilder builder(codes);
    const std::vector<std::vector<modelbuilder::PenPoint>> lowAndSmall = {{{30, 50}, {75, 50}}, {{50, 45}, {55, 95}}};
    const std::vector<std::vector<modelbuilder::PenPoint>> full = {{{8, 10}, {92, 10}}, {{50, 8}, {50, 92}}};
    std::vector<std::pair<std::uint16_t, std::vector<std::vector<modelbuilder::PenPoint>>>> glyphs = {
        {large, lowAndSmall}, {small, lowAndSmall}};
    for (const std::uint16_t k : kanji) glyphs.push_back({k, full});
    const LineValues values{100, 50};
    modelbuilder::PenCharacter boxedFull;
    boxedFull.boxSize = 100;
    boxedFull.strokes = full;
    for (int i = 0; i < 8; ++i) {
        builder.AddLine(HandPlacedLine(glyphs), values);
        // Many more boxed renditions of the small form at full size change nothing of its class.
        for (int b = 0; b < 4; ++b) builder.AddBoxedCharacter(small, boxedFull);
    }
    const CharacterStructureModel model(builder.StructureTables(), builder.PositionTables());
    ASSERT_FALSE(model.Failed());
    EXPECT_EQ(model.ExpectedSizeClass(large), 2);
    EXPECT_EQ(model.ExpectedPositionClass(large), 1);
    EXPECT_LT(model.ExpectedSizeClass(small), 2);
    EXPECT_EQ(model.ExpectedPositionClass(small), 0);
}

// Boxed ink is measured as the engine segments it: the character size and line centre that
// segmentation gives its first stroke, not the box's. Two bars 40 wide and 20 apart in a box of
// 100: the ink's size is its longer extent less one, 39, so the ink is 10 tenths wide and 5 high
// (against 0.86 of the box it would be 4 and 2).
TEST(StructureModelBuilderClasses, BoxedRenditionsAreMeasuredAsTheEngineSegmentsBoxedInk) {
    const std::uint16_t code = 0x889F;
    StructureModelBuilder builder({code});
    modelbuilder::PenCharacter pen;
    pen.boxSize = 100;
    pen.strokes = {{{10, 20}, {49, 20}}, {{10, 39}, {49, 39}}};
    for (int i = 0; i < 4; ++i) builder.AddBoxedCharacter(code, pen);
    const auto tables = builder.StructureTables();
    const auto& size = tables.sizeModels[static_cast<std::size_t>(SjisToStructureIndex(code))];
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ((*size)[0], 10000) << "width in thousandths of a tenth";
    EXPECT_EQ((*size)[1], 5000) << "height";
}

// Boxed ink is measured against itself, so renditions that all share their proportions would give
// a size model no wider than its floor: 1.75 tenths either way, widened by the kanji's and kana's
// factors like any other spread; a small kana and its large form, which only their size tells
// apart in a box, keep one tenth. A kana written two tenths narrower than all its renditions then
// loses under one point of its size score (at a floor of one tenth it lost more).
TEST(StructureModelBuilderClasses, SizeModelsKeepTheirFloorWhenTheRenditionsAgree) {
    const std::uint16_t kanji = 0x889F, latin = 0x8260, kana = 0x82B3, smallKana = 0x82E1;  // 亜 Ａ さ ゃ
    const std::uint16_t codes[] = {kanji, latin, kana, smallKana};
    StructureModelBuilder builder({std::begin(codes), std::end(codes)});
    modelbuilder::PenCharacter pen;
    pen.boxSize = 100;
    pen.strokes = {{{10, 10}, {50, 10}}, {{10, 10}, {10, 90}}};
    for (int i = 0; i < 8; ++i)
        for (const auto code : codes) builder.AddBoxedCharacter(code, pen);
    const auto tables = builder.StructureTables();
    const auto model = [&](std::uint16_t code) {
        return *tables.sizeModels[static_cast<std::size_t>(SjisToStructureIndex(code))];
    };
    const std::pair<std::uint16_t, int> spreads[] = {{latin, 1750}, {kanji, 2625}, {kana, 2275}, {smallKana, 1000}};
    for (const auto& [code, spread] : spreads) {
        EXPECT_EQ(model(code)[2], spread) << code;
        EXPECT_EQ(model(code)[3], spread) << code;
    }

    const CharacterStructureModel scores(tables, builder.PositionTables());
    const auto strokeOf = [](std::vector<InkPoint> points) {
        Stroke stroke;
        stroke.points = std::move(points);
        stroke.ComputeBoundingBox();
        return stroke;
    };
    const auto sizeScore = [&](int width) {
        const std::vector<Stroke> ink = {strokeOf({{10, 10}, {10 + width, 10}}), strokeOf({{10, 10}, {10, 90}})};
        const std::uint16_t candidate[1] = {kana};
        double out[3];
        scores.StructureScores(ink.data(), 2, 80, 50, candidate, out, 1);
        return out[1];
    };
    EXPECT_GT(sizeScore(24), sizeScore(40) - 1.0);
}

// Children vary a kanji's proportions more than its renditions show: given the same samples, a
// kanji's size model spreads wider than a kana's, around the same mean.
// Children vary the size of kanji and kana more than the renditions do; the small kana and their
// large forms, which only their size tells apart in a box, and other characters keep the spread of
// their samples.
TEST(StructureModelBuilderClasses, KanjiAndKanaSizeModelsSpreadWiderThanTheirSamples) {
    const std::uint16_t kanji = 0x889F, kana = 0x82B3, latin = 0x8260, small = 0x82E1,
                        large = 0x82E2;  // 亜 さ Ａ ゃ や
    const std::uint16_t codes[] = {kanji, kana, latin, small, large};
    StructureModelBuilder builder({std::begin(codes), std::end(codes)});
    for (int i = 0; i < 12; ++i) {
        modelbuilder::PenCharacter pen;
        pen.boxSize = 100;
        const int w = 20 + 20 * (i % 5), h = 30 + 25 * (i % 3);
        pen.strokes = {{{10, 10}, {10 + w, 10}}, {{12, 10}, {12, 10 + h}}};
        for (const auto code : codes) builder.AddBoxedCharacter(code, pen);
    }
    const auto tables = builder.StructureTables();
    const auto model = [&](std::uint16_t code) {
        return *tables.sizeModels[static_cast<std::size_t>(SjisToStructureIndex(code))];
    };
    const auto l = model(latin);
    // μw, μh, σw, σh, ρ, each times 1000
    for (const auto code : codes) {
        const auto m = model(code);
        EXPECT_EQ(m[0], l[0]) << code;
        EXPECT_EQ(m[1], l[1]) << code;
        EXPECT_EQ(m[4], l[4]) << code;
    }
    const auto k = model(kanji), a = model(kana);
    EXPECT_NEAR(k[2], 1.5 * l[2], 1);
    EXPECT_NEAR(k[3], 1.5 * l[3], 1);
    EXPECT_NEAR(a[2], 1.3 * l[2], 1);
    EXPECT_NEAR(a[3], 1.3 * l[3], 1);
    for (const auto code : {small, large}) {
        EXPECT_EQ(model(code)[2], l[2]) << code;
        EXPECT_EQ(model(code)[3], l[3]) << code;
    }
    // Above both floors (1.75 and, for the small kana and their large forms, one tenth), so only the
    // factors show.
    EXPECT_GT(l[2], 1750);
    EXPECT_GT(l[3], 1750);
}

TEST_F(GeometryModels_, HeldOutInkScoresItsOwnFormHigher) {
    const CharacterStructureModel model(models_->structure, models_->position);
    ASSERT_FALSE(model.Failed());
    const BinaryFeatureModel pairModel(models_->pairs);
    for (const auto& pair : kKanaPairs) {
        for (const char* written : {pair.small, pair.large}) {
            const char* other = written == pair.small ? pair.large : pair.small;
            // Single lines of strongly augmented writing can go either way; on average the
            // character's own form must fit its ink better. (The models also learn from four
            // times as many boxed renditions, which brings a small form in a line nearer its large
            // one: ょ against よ measures about 0.5.)
            double structureMargin = 0, pairMargin = 0;
            constexpr int kLines = 24;
            for (int i = 0; i < kLines; ++i) {
                auto random = modelbuilder::DeterministicRandom::ForStream(99, GlyphOf(written).sjis,
                                                                           static_cast<std::uint64_t>(i));
                const auto line = ComposeLine({&GlyphOf("か"), &GlyphOf(written), &GlyphOf("口"), &GlyphOf("あ")},
                                              settings_->layout, random);
                const auto values = MeasureLine(line);
                const auto& glyph = line.glyphs.at(1);
                std::vector<Stroke> strokes(static_cast<std::size_t>(glyph.strokeCount));
                for (int s = 0; s < glyph.strokeCount; ++s) {
                    for (const auto& p : line.strokes[static_cast<std::size_t>(glyph.firstStroke + s)])
                        strokes[static_cast<std::size_t>(s)].points.push_back({p.x, p.y});
                    strokes[static_cast<std::size_t>(s)].ComputeBoundingBox();
                }
                const std::uint16_t codes[2] = {GlyphOf(written).sjis, GlyphOf(other).sjis};
                double out[6];
                model.StructureScores(strokes.data(), glyph.strokeCount, values.size, values.centre, codes, out, 2);
                structureMargin += (out[1] + out[2]) - (out[4] + out[5]);
                const auto& before = line.glyphs.at(0);
                const float f0 = static_cast<float>(before.top - glyph.top) / static_cast<float>(values.size);
                const float f1 = static_cast<float>(before.bottom - glyph.bottom) / static_cast<float>(values.size);
                pairMargin += pairModel.Score(f0, f1, GlyphOf("か").sjis, codes[0]) -
                              pairModel.Score(f0, f1, GlyphOf("か").sjis, codes[1]);
            }
            EXPECT_GT(structureMargin / kLines, 0.3) << written << " against " << other;
            if (pair.pairTellsApart) {
                EXPECT_GT(pairMargin / kLines, 0.2) << written << " against " << other;
            }
        }
    }
}

// A gap the renditions never showed costs a quarter of its log-likelihood, so a legible character
// written with an unusual gap keeps its classifiers' answer. Eight renditions of one straight
// stroke (all six profile values 0) give, per slot, a smoothed share of (8 + 4 + 0.01) / 12.11
// for value 0 and 0.01 / 12.11 for every other value; s1 sums the six slots' costs over ten.
TEST(StructureModelBuilderClasses, GapCostsAreAQuarterOfTheirLogLikelihood) {
    const std::uint16_t code = 0x889F;
    StructureModelBuilder builder({code});
    modelbuilder::PenCharacter pen;
    pen.boxSize = 100;
    pen.strokes = {{{10, 50}, {90, 50}}};
    for (int i = 0; i < 8; ++i) builder.AddBoxedCharacter(code, pen);
    const auto tables = builder.StructureTables();
    const auto& profile = tables.gapProfiles[static_cast<std::size_t>(SjisToStructureIndex(code))];
    ASSERT_TRUE(profile.has_value());
    const int seen = static_cast<int>(std::lround(-2.5 * std::log(12.01 / 12.11)));
    const int unseen = static_cast<int>(std::lround(-2.5 * std::log(0.01 / 12.11)));
    ASSERT_EQ(unseen, 18);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ((*profile)[static_cast<std::size_t>(k * 11)], seen) << "slot " << k;
        for (int v = 1; v <= 10; ++v) EXPECT_EQ((*profile)[static_cast<std::size_t>(k * 11 + v)], unseen) << k << v;
    }
    // Scored through the engine's model: ink with a wide gap in one slot costs one unseen value.
    const CharacterStructureModel model(tables, builder.PositionTables());
    const auto strokeOf = [](std::vector<InkPoint> points) {
        Stroke stroke;
        stroke.points = std::move(points);
        stroke.ComputeBoundingBox();
        return stroke;
    };
    const std::vector<Stroke> gapped = {strokeOf({{0, 50}, {10, 50}}), strokeOf({{60, 50}, {100, 50}})};
    const std::uint16_t codes[1] = {code};
    double out[3];
    model.StructureScores(gapped.data(), 2, 100, 50, codes, out, 1);
    EXPECT_DOUBLE_EQ(out[0], -(unseen + 5 * seen) / 10.0);
}

TEST(GapProfileProbe, QuantisesAsTheEngineScores) {
    const auto strokeOf = [](std::vector<InkPoint> points) {
        Stroke s;
        s.points = std::move(points);
        s.ComputeBoundingBox();
        return s;
    };
    // One straight stroke: no blank column or row.
    const auto straight = StructureModelBuilder::QuantisedGapProfile({strokeOf({{0, 0}, {100, 0}})}, 100);
    EXPECT_EQ(straight, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    // Four vertical strokes leave blank columns between them; the rows are all covered.
    const auto split =
        StructureModelBuilder::QuantisedGapProfile({strokeOf({{0, 0}, {0, 90}}), strokeOf({{44, 0}, {44, 90}}),
                                                    strokeOf({{55, 0}, {55, 90}}), strokeOf({{99, 0}, {99, 90}})},
                                                   100);
    EXPECT_EQ(split[3] + split[4] + split[5], 0);
    EXPECT_GT(split[0] + split[1] + split[2], 0);
    // A blank of 90 % of the size or more gives the top value 10.
    const auto wide =
        StructureModelBuilder::QuantisedGapProfile({strokeOf({{0, 0}, {0, 10}}), strokeOf({{95, 0}, {95, 10}})}, 100);
    EXPECT_EQ(*std::max_element(wide.begin(), wide.begin() + 3), 10);
}

TEST(Gaussians, FitRecoversShapeAndKeepsTheFloor) {
    Moments2 horizontal;
    for (int i = -5; i <= 5; ++i) {
        horizontal.Add(2.0 + i * 0.3, 1.0);
        horizontal.Add(2.0 + i * 0.3, 1.2);
    }
    const auto g = FitGaussian(horizontal, {}, 0, 1e-4);
    EXPECT_NEAR(g.means[0], 2.0, 1e-6);
    EXPECT_NEAR(g.means[1], 1.1, 1e-6);
    EXPECT_GT(g.eigenvalues[0], g.eigenvalues[1]);
    EXPECT_NEAR(std::abs(g.eigenvectors[0][0]), 1.0, 1e-9);  // the wide axis is x
    EXPECT_NEAR(g.eigenvalues[1], 0.01, 1e-9);

    Moments2 diagonal;
    for (int i = -5; i <= 5; ++i) diagonal.Add(i, i);
    const auto d = FitGaussian(diagonal, {}, 0, 1e-3);
    EXPECT_NEAR(std::abs(d.eigenvectors[0][0]), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(std::abs(d.eigenvectors[0][1]), std::sqrt(0.5), 1e-9);
    EXPECT_DOUBLE_EQ(d.eigenvalues[1], 1e-3);  // degenerate direction held at the floor
    // Orthonormal rows.
    EXPECT_NEAR(d.eigenvectors[0][0] * d.eigenvectors[1][0] + d.eigenvectors[0][1] * d.eigenvectors[1][1], 0.0, 1e-12);

    // No samples: the prior's Gaussian.
    const auto p = FitGaussian({}, horizontal, 5, 1e-4);
    EXPECT_FLOAT_EQ(p.means[1], g.means[1]);
}

TEST(Groups, CharactersFallIntoTheirPlacementGroups) {
    const struct {
        char32_t c;
        CharacterGroup group;
    } cases[] = {{U'あ', FullKana}, {U'ゃ', SmallKana}, {U'ッ', SmallKana},   {U'。', LowPunctuation},
                 {U'学', Kanji},    {U'ー', FlatMark},  {U'５', OtherSymbol}, {U'ア', FullKana},
                 {U'一', FlatMark}};
    for (const auto& c : cases) EXPECT_EQ(GroupOf(c.c), c.group) << static_cast<std::uint32_t>(c.c);
}

}  // namespace
}  // namespace velmora::linemodels
