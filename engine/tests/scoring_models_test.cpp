/*
 * Checks the models that score ink against character codes: index mapping, gap, size and position
 * scores, pair scores, and their file formats. Fixtures fill tables in memory with values chosen
 * so that an expected score can be worked out by hand, and the same tables go through encoding,
 * truncation and decoding to test the files. A code maps to an index, the index to a class, and
 * classes lead to a plane Gaussian, with a fallback score where that chain breaks. The pair and
 * position models share the Gaussian record and its density but differ in the fallback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/CharacterModelIndex.h"
#include "LatticeManager/CharacterStructureModel.h"
#include "Recognizer/BinaryFeatureModel.h"
#include "TempFolder.h"

namespace velmora {
namespace {

constexpr std::uint16_t kHiraganaA = 0x82A0, kHiraganaI = 0x82A2, kHiraganaU = 0x82A4, kKanji = 0x889F;

// A lead byte takes 189 places, for trails 0x40 to 0xFC, after an offset of 300: 0x9FFC is 300 +
// 30 x 189 + 188 = 6158. Lead byte 0xE0 follows 0x9F directly, so 0xE040 is 6159. Codes outside
// those ranges give 10000, beyond the 8238 valid indexes.
TEST(CharacterModelIndex, ModelIndexRanges) {
    const std::pair<std::uint16_t, std::int32_t> cases[] = {
        {0x8140, 300},   {0x9FFC, 6158},  {0xE040, 6159},  {0xEAFC, 8237},
        {0xEB40, 10000}, {0x8100, 10000}, {0x81FD, 10000}, {0x82A0, 300 + 189 + 0x60},
    };
    for (const auto& [code, index] : cases) EXPECT_EQ(SjisToModelIndex(code), index) << std::hex << code;
}

// The layout is the same without the offset: 0x889F is 7 x 189 + 95 = 1418. Two shared entries
// catch the other cases: 20 for a lead below 0x81 or a trail below 0x40, and 8882 for leads
// between the two double-byte ranges.
TEST(CharacterModelIndex, StructureIndexAndItsFallbacks) {
    const std::pair<std::uint16_t, std::int32_t> cases[] = {
        {0x8140, 0},
        {0x8153, 19},
        {0x8000, 20},
        {0x813F, 20},
        {0xA040, 8882},
        {0xDE40, 8882},
        {0xDFFC, 8882},  // not on the indexes of lead byte 0x9F
        {0x889F, 7 * 189 + 0x5F},
        {0xE040, 5859},
    };
    for (const auto& [code, index] : cases) EXPECT_EQ(SjisToStructureIndex(code), index) << std::hex << code;
}

// Structure fixture: a gap profile whose byte v of row k is k x 11 + v for あ, the default entry
// 4397 with the same profile plus 100, a size model for あ, position classes for a few codes.
struct StructureFixture {
    CharacterStructureTables structure;
    CharacterPositionTables position;

    StructureFixture() {
        structure.gapProfiles.resize(kStructureIndexCount);
        structure.sizeModels.resize(kStructureIndexCount);
        GapProfile profile{};
        // Six rows of 11 bytes, numbered in order, so a score reveals which byte of which row was
        // read: byte 24 is value 2 of row 2.
        for (int i = 0; i < 66; ++i) profile[i] = static_cast<std::uint8_t>(i);
        structure.gapProfiles[SjisToStructureIndex(kHiraganaA)] = profile;
        // Runs after the profile of あ was stored as a copy, which therefore stays as it was. The
        // largest byte becomes 65 + 100 = 165 and does not wrap.
        for (auto& byte : profile) byte = static_cast<std::uint8_t>(byte + 100);
        structure.gapProfiles[4397] = profile;
        // The values are in thousandths: 3000 stands for the scaled size 3 that ink 30 wide gives
        // at S = 100, and 1000 for a variance of 1.
        structure.sizeModels[SjisToStructureIndex(kHiraganaA)] = SizeModel{3000, 3000, 1000, 1000, 0};
        position.positionClasses.assign(kModelIndexCount, -1);
        position.gaussians.resize(kMinimumPositionGaussianCount);
    }
    void SetClass(std::uint16_t code, std::int16_t positionClass) {
        position.positionClasses[SjisToModelIndex(code)] = positionClass;
    }
};

Stroke StrokeWithBox(Box box) {
    Stroke stroke;
    stroke.points = {{box.left, box.top}, {box.right, box.bottom}};
    stroke.ComputeBoundingBox();
    return stroke;
}

TEST(CharacterStructureModel, ExpectedClassesFollowTheBuiltInTables) {
    StructureFixture f;
    struct Case {
        std::uint16_t code;
        std::int16_t positionClass;  // -2: leave the code without a class
        int size, position;
    };
    const Case cases[] = {
        {0x8141, 0, 0, 0},   {0x8142, 4, 0, 1}, {0x8143, 5, 1, 0},
        {0x8144, 7, 2, 1},   {0x8145, 9, 1, 2}, {0x8146, -2, 1, 1},  // no class, at or below 0x8153
        {0x8260, -2, 2, 1},                                          // no class, above 0x8153
        {0x8261, 400, 2, 1},  // a class beyond the built-in tables counts as none
        {kKanji, 0, 2, 1},    // the JIS kanji area, whatever its class
        {0xEB40, -2, 2, 1},   // no model index
    };
    // -2 skips SetClass, which leaves the fixture's -1 in place. It is required for 0xEB40, whose
    // index 10000 lies outside the class table.
    for (const Case& c : cases)
        if (c.positionClass != -2) f.SetClass(c.code, c.positionClass);
    CharacterStructureModel model(f.structure, f.position);
    ASSERT_FALSE(model.Failed());
    for (const Case& c : cases) {
        EXPECT_EQ(model.ExpectedSizeClass(c.code), c.size) << std::hex << c.code;
        EXPECT_EQ(model.ExpectedPositionClass(c.code), c.position) << std::hex << c.code;
    }
}

TEST(CharacterStructureModel, GapProfileScores) {
    StructureFixture f;
    CharacterStructureModel model(f.structure, f.position);
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        int size;
        double s1;
    };
    // Rows 0 to 2 of the profile serve the three bins across, rows 3 to 5 the three bins down; s1
    // is minus the sum of one byte per row, over 10. With no gap that is -165 / 10 = -16.5. The 10
    // % gap reads value 2 in row 1, 13 in place of 11, for -16.7. At size 10 the quantised value
    // would be 11, but a row ends at 10.
    const Case cases[] = {
        {"one straight stroke: every profile value 0", {{0, 0, 0, 29}}, 100, -(0 + 11 + 22 + 33 + 44 + 55) / 10.0},
        // columns 10 ... 19 blank: g = 10 ends before offset 20 of 30, bin trunc(15 / 30 x 3) = 1,
        // quantised trunc(10 x 10 / 100 + 1) = 2
        {"a gap of exactly 10 % of the size",
         {{0, 0, 9, 29}, {20, 0, 29, 29}},
         100,
         -(0 + 13 + 22 + 33 + 44 + 55) / 10.0},
        {"a gap as wide as the size saturates at 10",
         {{0, 0, 9, 29}, {20, 0, 29, 29}},
         10,
         -(0 + 21 + 22 + 33 + 44 + 55) / 10.0},
        // rows 10 ... 14 blank: g = 5 ends before offset 15 of 25, bin trunc(13 / 25 x 3) = 1 of y
        {"a vertical gap", {{0, 0, 9, 9}, {0, 15, 9, 24}}, 50, -(0 + 11 + 22 + 33 + 46 + 55) / 10.0},
    };
    for (const Case& c : cases) {
        std::vector<Stroke> strokes;
        for (const Box& b : c.boxes) strokes.push_back(StrokeWithBox(b));
        double out[3];
        model.StructureScores(strokes.data(), static_cast<int>(strokes.size()), c.size, 0, &kHiraganaA, out, 1);
        EXPECT_DOUBLE_EQ(out[0], c.s1) << c.name;
    }
}

TEST(CharacterStructureModel, SizeAndPositionScores) {
    StructureFixture f;
    f.SetClass(kHiraganaA, 7);
    // ink 0 ... 29 in both directions with S = 100 and the line centre at 29: qw = qh = 3,
    // p0 = 0, p1 = -0.29
    f.position.gaussians[7].means[0] = 0.0f;
    f.position.gaussians[7].means[1] = static_cast<float>(-29 / 100.0);
    CharacterStructureModel model(f.structure, f.position);
    const Stroke strokes[] = {StrokeWithBox({0, 0, 29, 29})};
    const std::uint16_t codes[] = {kHiraganaA, kHiraganaI, 0xF040};
    double out[9];
    model.StructureScores(strokes, 1, 100, 29, codes, out, 3);
    // Size and position use different roundings of 2 pi. Their logarithms differ by about 8e-7,
    // far more than the tolerance, so exchanging the constants would fail the test. The position
    // score also carries log(1 / 11), about -2.4.
    EXPECT_NEAR(out[1], -std::log(6.28318), 1e-12) << "size at the mean of a unit Gaussian";
    EXPECT_NEAR(out[2], std::log(1.0 / 11) - std::log(6.2831852), 1e-12) << "position at the class mean";
    // い has no gap profile: the default entry 4397 serves s1 and s2 (no size model there).
    EXPECT_DOUBLE_EQ(out[3], -(100 + 111 + 122 + 133 + 144 + 155) / 10.0);
    EXPECT_DOUBLE_EQ(out[4], kNeutralModelScore);
    for (int i = 6; i < 9; ++i) EXPECT_DOUBLE_EQ(out[i], kNeutralModelScore) << "user-defined code";

    const Stroke wide[] = {StrokeWithBox({0, 0, 999, 29})};
    // Ink 1000 wide meets a mean that fits ink 30 wide: the log density would be far lower, and is
    // cut off at kLowestModelScore.
    model.StructureScores(wide, 1, 100, 29, codes, out, 1);
    EXPECT_DOUBLE_EQ(out[1], kLowestModelScore) << "a size far from the model";
}

TEST(CharacterStructureModel, FailsUnlessBothFilesLoad) {
    testing::TempFolder dir;
    StructureFixture f;
    const std::string structurePath = dir.File(kCharacterStructureFileName);
    const std::string positionPath = dir.File(kCharacterPositionFileName);
    EXPECT_TRUE(CharacterStructureModel(structurePath, positionPath).Failed());
    ASSERT_TRUE(WriteCharacterStructureFile(structurePath, f.structure));
    EXPECT_TRUE(CharacterStructureModel(structurePath, positionPath).Failed());
    ASSERT_TRUE(WriteCharacterPositionFile(positionPath, f.position));
    EXPECT_FALSE(CharacterStructureModel(structurePath, positionPath).Failed());
}

TEST(CharacterStructureModelFiles, RoundTripAndTruncation) {
    StructureFixture f;
    f.SetClass(kHiraganaA, 7);
    f.position.gaussians[7].eigenvalues[1] = 2.5;
    const auto structureBytes = EncodeCharacterStructureFile(f.structure);
    const auto positionBytes = EncodeCharacterPositionFile(f.position);
    const auto structure = DecodeCharacterStructureFile(structureBytes, "s");
    EXPECT_EQ(structure.gapProfiles, f.structure.gapProfiles);
    EXPECT_EQ(structure.sizeModels, f.structure.sizeModels);
    const auto position = DecodeCharacterPositionFile(positionBytes, "p");
    EXPECT_EQ(position.positionClasses, f.position.positionClasses);
    ASSERT_EQ(position.gaussians.size(), f.position.gaussians.size());
    EXPECT_EQ(position.gaussians[7].eigenvalues[1], 2.5);

    for (std::size_t length : {std::size_t{0}, structureBytes.size() / 2, structureBytes.size() - 1}) {
        std::vector<std::uint8_t> cut(structureBytes.begin(),
                                      structureBytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(DecodeCharacterStructureFile(cut, "s"), ModelFileError) << length;
    }
    // The class array of 8238 16-bit values ends at 16476, so that length cuts just before the
    // Gaussian count and 16478 cuts in the middle of it.
    for (std::size_t length : {std::size_t{0}, std::size_t{16476}, std::size_t{16478}, positionBytes.size() - 1}) {
        std::vector<std::uint8_t> cut(positionBytes.begin(),
                                      positionBytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(DecodeCharacterPositionFile(cut, "p"), ModelFileError) << length;
    }
    f.SetClass(kHiraganaU, kMinimumPositionGaussianCount);  // one past the last Gaussian
    EXPECT_THROW(DecodeCharacterPositionFile(EncodeCharacterPositionFile(f.position), "p"), ModelFileError);
}

// Pair fixture: あ class 0 → group 0, い class 1 → group 1; kanji without a class use group 3.
// Pair table (4 x 4): all Gaussian 0, except (い, あ) = -1, (あ, kanji) = 1, (kanji, kanji) = 7.
BinaryFeatureTables PairFixture() {
    BinaryFeatureTables t;
    t.classes.assign(kModelIndexCount, -1);
    t.classes[SjisToModelIndex(kHiraganaA)] = 0;
    t.classes[SjisToModelIndex(kHiraganaI)] = 1;
    t.groups = {0, 1};
    t.groupCount = 4;
    // Cells are addressed as previous group x 4 + current group. 0 names Gaussian 0, -1 means
    // none, and 7 is beyond the two that exist.
    t.pairTable.assign(16, 0);
    t.pairTable[1 * 4 + 0] = -1;
    t.pairTable[0 * 4 + 3] = 1;
    t.pairTable[3 * 4 + 3] = 7;
    t.gaussians.resize(2);
    t.gaussians[1].means[0] = 0.5f;
    t.gaussians[1].means[1] = -0.25f;
    t.gaussians[1].eigenvalues[0] = 2.0;
    t.gaussians[1].eigenvalues[1] = 0.5;
    return t;
}

TEST(BinaryFeatureModel, ScoresAndFallBacks) {
    BinaryFeatureModel model(PairFixture());
    const double atMean = -std::log(6.2831852);
    // For Gaussian 1 at features (1.5, 0.75): d = (1, 1), projections 1 and 1.
    const double offMean = -0.5 * (2 * std::log(6.2831852) + std::log(1.0) + 1 / 2.0 + 1 / 0.5);
    struct Case {
        const char* name;
        float f0, f1;
        std::uint16_t previous, current;
        double expected;
    };
    // Three fallbacks are told apart: 0 when there is no previous character, whatever the
    // features; -0.5 when either code is user-defined; and -25.5 when the classes lead to no
    // usable Gaussian.
    const Case cases[] = {
        {"first character of a line", 9, 9, 0, kHiraganaA, 0.0},
        {"user-defined previous", 0, 0, 0xF040, kHiraganaA, -0.5},
        {"user-defined current", 0, 0, kHiraganaA, 0xF9FC, -0.5},
        {"kana without a class", 0, 0, kHiraganaU, kHiraganaA, -25.5},
        {"current kana without a class", 0, 0, kHiraganaA, kHiraganaU, -25.5},
        {"pair without a Gaussian", 0, 0, kHiraganaI, kHiraganaA, -25.5},
        {"Gaussian index beyond the list", 0, 0, kKanji, kKanji, -25.5},
        {"at the mean of a unit Gaussian", 0, 0, kHiraganaA, kHiraganaI, atMean},
        {"kanji without a class joins group 3", 1.5f, 0.75f, kHiraganaA, kKanji, offMean},
    };
    for (const Case& c : cases) EXPECT_NEAR(model.Score(c.f0, c.f1, c.previous, c.current), c.expected, 1e-9) << c.name;
    EXPECT_NEAR(atMean, -1.837877, 1e-6);
}

TEST(BinaryFeatureModel, MissingTruncatedOrInconsistentFilesLeaveItNotLoaded) {
    testing::TempFolder dir;
    const std::string path = dir.File(kBinaryFeatureFileName);
    BinaryFeatureModel model;
    model.Load(path);
    EXPECT_FALSE(model.IsLoaded());
    // A model without data scores 0.0, so a missing file makes pair scores neutral instead of
    // failing the caller.
    EXPECT_EQ(model.Score(0, 0, kHiraganaA, kHiraganaI), 0.0);

    const auto bytes = EncodeBinaryFeatureFile(PairFixture());
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    model.Load(path);
    EXPECT_TRUE(model.IsLoaded());
    // 16476 cuts right behind the classes; 16482 cuts after the group count and the two one-byte
    // groups, before the side length of the pair table.
    for (std::size_t length : {std::size_t{0}, std::size_t{16476}, std::size_t{16482}, bytes.size() - 1}) {
        ASSERT_TRUE(WriteFileAtomically(path, std::span(bytes.data(), length)));
        // The same object is loaded again, so a failed load must also end the loaded state left by
        // the successful one before it.
        model.Load(path);
        EXPECT_FALSE(model.IsLoaded()) << length;
    }
    model.Load("");
    EXPECT_FALSE(model.IsLoaded());

    BinaryFeatureTables broken = PairFixture();
    broken.classes[SjisToModelIndex(kHiraganaU)] = 2;  // names no group
    EXPECT_THROW(DecodeBinaryFeatureFile(EncodeBinaryFeatureFile(broken), "b"), ModelFileError);
    broken = PairFixture();
    broken.groups[1] = 4;  // outside the 4 x 4 table
    EXPECT_THROW(DecodeBinaryFeatureFile(EncodeBinaryFeatureFile(broken), "b"), ModelFileError);
    // The encoder takes the group count from a container and cannot produce a negative one, so
    // valid bytes are patched at 16476, where that count follows the classes.
    std::vector<std::uint8_t> negative = bytes;
    const std::int32_t minusOne = -1;
    std::memcpy(negative.data() + 16476, &minusOne, 4);
    EXPECT_THROW(DecodeBinaryFeatureFile(negative, "b"), ModelFileError);
}

// One Gaussian serves the pair model and the position model: the same densities, each model with
// its own fallback for a Gaussian without one. Offsets are put on the mean, the features at 0.
TEST(PlaneGaussianScores, PairAndPositionAgreeAndFallBackOnDegenerateGaussians) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lnTwoPi = std::log(6.2831852);
    struct Case {
        const char* name;
        double e0, e1;
        float offset;                      // along the first eigenvector
        std::optional<double> logDensity;  // none: the Gaussian has no density
    };
    // The narrow Gaussian has a density above 1, so its logarithm is positive, about 1.57. Two
    // negative eigenvalues multiply to a determinant of 1, so the sign of the determinant is not
    // enough to reject them. 1e-200 squared underflows to 0 and 1e200 squared overflows to
    // infinity, though the eigenvalues themselves are positive and finite.
    const Case cases[] = {
        {"unit Gaussian at its mean", 1, 1, 0, -lnTwoPi},
        {"narrow Gaussian one deviation out", 0.01, 0.04, 0.1f,
         -lnTwoPi - 0.5 * std::log(0.01 * 0.04) - 0.5 * (static_cast<double>(0.1f) * 0.1f) / 0.01},
        {"ten deviations out", 1, 1, 10, -lnTwoPi - 50},
        {"a zero eigenvalue", 0, 1, 0, std::nullopt},
        {"a negative eigenvalue", 1, -1, 0, std::nullopt},
        {"two negative eigenvalues", -1, -1, 0, std::nullopt},
        {"a NaN eigenvalue", nan, 1, 0, std::nullopt},
        {"a determinant that underflows", 1e-200, 1e-200, 0, std::nullopt},
        {"a determinant that overflows", 1e200, 1e200, 0, std::nullopt},
        {"a NaN mean", 1, 1, std::numeric_limits<float>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        PlaneGaussian g;
        g.eigenvalues[0] = c.e0;
        g.eigenvalues[1] = c.e1;
        g.means[0] = -c.offset;

        BinaryFeatureTables pairTables = PairFixture();
        // Copies g while its second mean is still at its default; the mean set below for the
        // position model must not reach the pair score.
        pairTables.gaussians[1] = g;
        const double pair = BinaryFeatureModel(pairTables).Score(0, 0, kHiraganaA, kKanji);
        EXPECT_NEAR(pair, c.logDensity.value_or(-25.5), 1e-9) << c.name;

        // ink 0 ... 29 with S = 100 and the line centre at 29: p0 = 0, p1 = -0.29
        StructureFixture f;
        f.SetClass(kHiraganaA, 7);
        g.means[1] = static_cast<float>(-29 / 100.0);
        f.position.gaussians[7] = g;
        CharacterStructureModel model(f.structure, f.position);
        const Stroke strokes[] = {StrokeWithBox({0, 0, 29, 29})};
        double out[3];
        model.StructureScores(strokes, 1, 100, 29, &kHiraganaA, out, 1);
        // The position model adds log(1 / 11) to the log density and does not go below
        // kLowestModelScore, which is also its whole answer when there is no density. The pair
        // model answers -25.5 there.
        const double position =
            c.logDensity ? std::max(std::log(1.0 / 11) + *c.logDensity, kLowestModelScore) : kLowestModelScore;
        EXPECT_NEAR(out[2], position, 1e-9) << c.name;
    }
}

// The record both files store: two float32 means, two float64 eigenvalues, the four float64
// eigenvector components row by row, little-endian.
std::vector<std::uint8_t> RecordBytes(const float (&means)[2], const double (&values)[6]) {
    // The record is 2 x 4 + 6 x 8 = 56 bytes without padding. memcpy takes the host's byte order,
    // so comparing with the little-endian files assumes a little-endian host.
    std::vector<std::uint8_t> bytes(2 * 4 + 6 * 8);
    std::memcpy(bytes.data(), means, sizeof means);
    std::memcpy(bytes.data() + sizeof means, values, sizeof values);
    return bytes;
}

TEST(PlaneGaussianRecords, BothFilesStoreTheRecordInTheSameLayout) {
    const float means[2] = {0.25f, -1.5f};
    // The off-diagonal components 0.8 and -0.8 differ in sign, so storing the matrix column by
    // column would be noticed.
    const double values[6] = {2.5, 0.125, 0.6, 0.8, -0.8, 0.6};
    PlaneGaussian g;
    std::memcpy(g.means, means, sizeof means);
    g.eigenvalues[0] = values[0];
    g.eigenvalues[1] = values[1];
    g.eigenvectors[0][0] = values[2];
    g.eigenvectors[0][1] = values[3];
    g.eigenvectors[1][0] = values[4];
    g.eigenvectors[1][1] = values[5];
    const std::vector<std::uint8_t> expected = RecordBytes(means, values);

    StructureFixture f;
    f.position.gaussians[7] = g;
    // 8238 int16 classes, int32 K, then the records.
    const auto positionBytes = EncodeCharacterPositionFile(f.position);
    const std::size_t positionAt = 16476 + 4 + 7 * expected.size();
    ASSERT_EQ(positionBytes.size(), 16476 + 4 + f.position.gaussians.size() * expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), positionBytes.begin() + positionAt));

    BinaryFeatureTables t = PairFixture();
    t.gaussians[1] = g;
    // classes, n and the 2 groups, m and the 4 x 4 pair table, K, then the records.
    const auto pairBytes = EncodeBinaryFeatureFile(t);
    // Groups and pair table cells take one byte each. Gaussian 1 is the last of two, so it starts
    // at 16562 and ends with the file at 16618.
    const std::size_t pairAt = 16476 + 4 + 2 + 4 + 16 + 4 + expected.size();
    ASSERT_EQ(pairBytes.size(), pairAt + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pairBytes.begin() + pairAt));

    // The braced list holds copies of the two Gaussians, so they outlive the decoded tables. Exact
    // comparison works because the values are stored at full width and nothing is computed from
    // them.
    for (const PlaneGaussian& read : {DecodeCharacterPositionFile(positionBytes, "p").gaussians[7],
                                      DecodeBinaryFeatureFile(pairBytes, "b").gaussians[1]}) {
        EXPECT_EQ(read.means[0], means[0]);
        EXPECT_EQ(read.means[1], means[1]);
        EXPECT_EQ(read.eigenvalues[0], values[0]);
        EXPECT_EQ(read.eigenvalues[1], values[1]);
        EXPECT_EQ(read.eigenvectors[0][0], values[2]);
        EXPECT_EQ(read.eigenvectors[0][1], values[3]);
        EXPECT_EQ(read.eigenvectors[1][0], values[4]);
        EXPECT_EQ(read.eigenvectors[1][1], values[5]);
    }
}

}  // namespace
}  // namespace velmora
