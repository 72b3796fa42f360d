#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/DistortionGenerator.h"
#include "PatternFixtures.h"

namespace velmora {
namespace {

using testing::MakePattern;

// An asymmetric character: a long stroke across the top, a short one down the left side.
CharacterPattern AsymmetricPattern() {
    return MakePattern({{{20, 30}, {60, 32}, {110, 35}}, {{25, 40}, {27, 80}, {30, 120}}});
}

Box BoxOf(CharacterPattern pattern) {
    DistortionGenerator::UpdateBoundingBox(pattern);
    return pattern.box;
}

std::vector<PatternPoint> AllPoints(const CharacterPattern& pattern) {
    std::vector<PatternPoint> points;
    for (const auto& s : pattern.strokes) points.insert(points.end(), s.points.begin(), s.points.end());
    return points;
}

TEST(DistortionGenerator, OnePointCharacterNormalisesToTheCentre) {
    auto pattern = MakePattern({{{7, -3}}});
    EXPECT_EQ(DistortionGenerator::Normalize(pattern), 1);
    EXPECT_EQ(pattern.strokes[0].points[0], (PatternPoint{150, 150}));
}

TEST(DistortionGenerator, NormaliseScalesTheLongerSideByRealDivision) {
    // 11 wide, 6 high: s = 250 / 11 = 22.72..., x0 = trunc(150 - 5 s) = 36, y0 = trunc(150 - 3 s) = 81.
    auto pattern = MakePattern({{{100, 200}, {110, 205}, {105, 202}}});
    DistortionGenerator::Normalize(pattern);
    const auto& p = pattern.strokes[0].points;
    EXPECT_EQ(p[0], (PatternPoint{36, 81}));
    EXPECT_EQ(p[1], (PatternPoint{263, 194}));  // 36 + 10 s, 81 + 5 s
    EXPECT_EQ(p[2], (PatternPoint{149, 126}));  // 36 + 5 s, 81 + 2 s
}

TEST(DistortionGenerator, NormaliseShrinksLargeCharacters) {
    // 1000 units wide: an integer scale would be 0 and collapse every point onto the origin.
    auto pattern = MakePattern({{{0, 0}, {999, 499}}});
    DistortionGenerator::Normalize(pattern);
    const auto box = BoxOf(pattern);
    EXPECT_EQ(box.right - box.left, 249);
    EXPECT_EQ(box.bottom - box.top, 124);
}

TEST(DistortionGenerator, UpdateBoundingBoxReturnsRightAndMarksTheBox) {
    auto pattern = MakePattern({{{5, 9}, {-2, 4}}, {{8, 1}}});
    EXPECT_EQ(DistortionGenerator::UpdateBoundingBox(pattern), 8);
    EXPECT_TRUE(pattern.boxValid);
    EXPECT_EQ(pattern.box.left, -2);
    EXPECT_EQ(pattern.box.top, 1);
    EXPECT_EQ(pattern.box.bottom, 9);

    auto empty = MakePattern({{}});
    DistortionGenerator::UpdateBoundingBox(empty);
    EXPECT_FALSE(empty.boxValid);
    EXPECT_EQ(DistortionGenerator::Normalize(empty), 1);  // no points: nothing to scale
}

TEST(DistortionGenerator, MagnitudesRunInTenthsOfSixDegrees) {
    EXPECT_DOUBLE_EQ(DistortionGenerator::Magnitude(1), 0.010471975008646647);
    EXPECT_DOUBLE_EQ(DistortionGenerator::Magnitude(10), 0.10471975008646647);
}

TEST(DistortionGenerator, MultiplyMatricesAddsTheProductToTheResult) {
    const double p[4] = {1, 2, 3, 4}, q[4] = {5, 6, 7, 8};
    double r[4] = {1, 1, 1, 1};
    DistortionGenerator::MultiplyMatrices(2, p, q, r);
    EXPECT_EQ(r[0], 20);  // 1 + 1*5 + 2*7
    EXPECT_EQ(r[1], 23);
    EXPECT_EQ(r[2], 44);
    EXPECT_EQ(r[3], 51);
}

TEST(DistortionGenerator, MirrorsReflectAboutTheBoxCentre) {
    auto pattern = MakePattern({{{10, 20}, {290, 150}}});
    DistortionGenerator::MirrorX(pattern);
    EXPECT_EQ(AllPoints(pattern), (std::vector<PatternPoint>{{290, 20}, {10, 150}}));
    DistortionGenerator::MirrorY(pattern);
    EXPECT_EQ(AllPoints(pattern), (std::vector<PatternPoint>{{290, 280}, {10, 150}}));
}

TEST(DistortionGenerator, ClearPatternDropsStrokesAndFlags) {
    auto pattern = AsymmetricPattern();
    pattern.hasFeaturePoints = true;
    pattern.featureSequence.resize(3);
    DistortionGenerator::UpdateBoundingBox(pattern);
    DistortionGenerator::ClearPattern(pattern);
    EXPECT_TRUE(pattern.strokes.empty());
    EXPECT_TRUE(pattern.featureSequence.empty());
    EXPECT_FALSE(pattern.hasFeaturePoints);
    EXPECT_FALSE(pattern.boxValid);
}

TEST(DistortionGenerator, QuarterTurnMakesAHorizontalStrokeVertical) {
    const DistortionGenerator generator;
    const auto input = MakePattern({{{50, 150}, {150, 150}, {250, 150}}});
    CharacterPattern out;
    // π/2 as the registration models were made with it: 1.570796251296997.
    EXPECT_EQ(DistortionGenerator::kQuarterTurn, 1.570796251296997);
    generator.Transform(input, 1.570796251296997, 0, 150, 150, out, 0);
    const auto points = AllPoints(out);
    ASSERT_EQ(points.size(), 3u);
    // Truncation leaves the turned points a unit or two apart; the stroke stays upright.
    for (const auto& p : points) EXPECT_NEAR(p.x, 149, 1);
    EXPECT_LT(points[0].y, points[2].y);  // turned clockwise on screen: left end goes up
    EXPECT_GE(points[2].y - points[0].y, 247);
    EXPECT_LE(points[2].y - points[0].y, 250);
}

TEST(DistortionGenerator, ShearSlantsAVerticalStroke) {
    const DistortionGenerator generator;
    const auto input = MakePattern({{{150, 50}, {150, 250}}, {{100, 250}, {200, 250}}});
    for (int sign : {1, -1}) {
        CharacterPattern out;
        generator.Transform(input, 0, sign * 0.3, 150, 150, out, 1);
        const auto& upright = out.strokes[0].points;
        // x grows with y by tan b: the stroke leans one way or the other with the sign of b.
        EXPECT_EQ((upright[1].x - upright[0].x) > 0, sign > 0) << "sign " << sign;
    }
}

TEST(DistortionGenerator, KeystoneWidensOneSideAndNarrowsTheOther) {
    const DistortionGenerator generator;
    // A square outline: the horizontal keystone changes the width of the top and bottom edges.
    const auto square = MakePattern({{{50, 50}, {250, 50}}, {{50, 250}, {250, 250}}});
    CharacterPattern out;
    generator.Transform(square, 0, 0.1, 150, 150, out, 3);
    const auto topWidth = out.strokes[0].points[1].x - out.strokes[0].points[0].x;
    const auto bottomWidth = out.strokes[1].points[1].x - out.strokes[1].points[0].x;
    EXPECT_GT(topWidth, bottomWidth);
}

TEST(DistortionGenerator, GenerateWithoutStrokesLeavesTheArrayUntouched) {
    const DistortionGenerator generator;
    auto out = DistortionGenerator::CreatePatternArray();
    out[0] = AsymmetricPattern();
    EXPECT_FALSE(generator.Generate(CharacterPattern{}, out));
    EXPECT_EQ(AllPoints(out[0]), AllPoints(AsymmetricPattern()));
}

// AsymmetricPattern normalised, worked out by hand: box 91 x 91, s = float(250 / 91) = 2.7472527,
// x0 = y0 = trunc(150 - 45 s) = 26, each point (trunc(26 + s (x - 20)), trunc(26 + s (y - 30))).
const std::vector<PatternPoint> kNormalisedAsymmetric{{26, 26}, {135, 31}, {273, 39}, {39, 53}, {45, 163}, {53, 273}};

class DistortionGeneratorOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(generator.Generate(AsymmetricPattern(), out));
        normalised = MakePattern({{kNormalisedAsymmetric[0], kNormalisedAsymmetric[1], kNormalisedAsymmetric[2]},
                                  {kNormalisedAsymmetric[3], kNormalisedAsymmetric[4], kNormalisedAsymmetric[5]}});
    }
    DistortionGenerator generator;
    std::vector<CharacterPattern> out = DistortionGenerator::CreatePatternArray();
    CharacterPattern normalised;
};

TEST_F(DistortionGeneratorOutput, LastSlotIsTheNormalisedInput) {
    ASSERT_EQ(out.size(), 301u);
    EXPECT_EQ(AllPoints(out[300]), kNormalisedAsymmetric);
}

TEST_F(DistortionGeneratorOutput, EverySlotKeepsStrokesAndFitsTheBox) {
    for (int i = 0; i < 301; ++i) {
        ASSERT_EQ(out[i].strokes.size(), 2u) << "slot " << i;
        EXPECT_EQ(out[i].strokes[0].points.size(), 3u) << "slot " << i;
        EXPECT_EQ(out[i].strokes[1].points.size(), 3u) << "slot " << i;
        const auto box = BoxOf(out[i]);
        const int longer = std::max(box.right - box.left, box.bottom - box.top);
        EXPECT_GE(longer, 247) << "slot " << i;
        EXPECT_LE(longer, 250) << "slot " << i;
        EXPECT_GE(box.left, 24) << "slot " << i;
        EXPECT_LE(box.right, 276) << "slot " << i;
    }
}

TEST_F(DistortionGeneratorOutput, DistortionsGrowWithTheMagnitude) {
    const auto displacement = [&](const CharacterPattern& p) {
        const auto a = AllPoints(p), b = AllPoints(normalised);
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) sum += std::hypot(a[i].x - b[i].x, a[i].y - b[i].y);
        return sum;
    };
    // The rotations, shears and keystones (not the bulges, whose curve does not depend on the
    // magnitude) move the points further at 6 degrees than at 0.6.
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 26, 27, 28, 29}) {
        EXPECT_LE(displacement(out[slot]), displacement(out[270 + slot]) + 1) << "slot " << slot;
    }
    EXPECT_GT(displacement(out[270]), 20);  // a 6 degree turn moves the ends by several units
}

TEST_F(DistortionGeneratorOutput, MirroredSlotsBulgeOnTheOtherSide) {
    // Slot 14 is kind 7 (bulge and keystone, b = 0.6 degree) of the normalised input; slot 15 the
    // same of its x-mirror, mirrored back. Worked out by hand in the generator's arithmetic, e.g.
    // the top stroke's middle point (135, 31): u = 15, v = -119 in the mirrored input (165, 31),
    // B(u) = float(cos(float((u - 50) pi' / 100))) = 0.8526, x' = 150 + trunc((50 B + u) 2 / 3) = 188,
    // y' = 150 + trunc(k_b(u) (v 2 / 3)) = 71; the warped box (38..245, 69..231) normalises with
    // s = float(250 / 208), x0 = 24, y0 = 52 to (204, 54), mirrored back (96, 54).
    struct Case {
        int slot;
        std::vector<PatternPoint> points;
    };
    const Case cases[] = {
        {14, {{25, 50}, {168, 54}, {273, 61}, {39, 71}, {46, 158}, {56, 247}}},
        {15, {{28, 52}, {96, 54}, {276, 60}, {30, 73}, {33, 158}, {35, 246}}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllPoints(out[c.slot]), c.points) << "slot " << c.slot;
    // The bulge pushes the top stroke's middle right of the centre line, or left when mirrored.
    EXPECT_GT(out[14].strokes[0].points[1].x, 150);
    EXPECT_LT(out[15].strokes[0].points[1].x, 150);
}

}  // namespace
}  // namespace velmora
