/*
 * Checks the gap classifier from its arithmetic to its file. A small model with known vectors
 * gives decision values that can be worked out by hand; the same model is then serialized, parsed
 * and compared, and its image is damaged one field at a time to see the parser refuse it. Last,
 * SegmentCharacter loads such an image from a temporary folder, where a failed load shows in its
 * state instead of as an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "LatticeManager/Segmentation/SegmentCharacter.h"
#include "TempFolder.h"
#include "SegmentationFixtures.h"

namespace velmora::segmentation {
namespace {

using testing::WideGapModel;

// Everything but the gap is held constant, so differences between decision values come from f[0]
// alone. The gap is in hundredths of a size: 60 stands for 0.6.
std::array<std::int32_t, kGapFeatureCount> GapOnly(std::int32_t gap) {
    std::array<std::int32_t, kGapFeatureCount> f{};
    f[0] = gap;
    f[10] = 250;
    return f;
}

TEST(GapModel, DecisionValueIsTheKernelSumMinusTheThreshold) {
    GapClassifierModel model = WideGapModel();
    // At a gap of 0.6 sizes: 2 exp(0) - 2 exp(-4 * 0.8^2).
    EXPECT_NEAR(model.DecisionValue(GapOnly(60)), 2.0 - 2.0 * std::exp(-4.0 * 0.64), 1e-6);
    // The vectors lie at 0.6 and -0.2, so 0.2 is 0.4 from both and the two kernel terms cancel. A
    // gap of 0.05 is nearer to -0.2, and the negative term wins.
    EXPECT_NEAR(model.DecisionValue(GapOnly(20)), 0.0, 1e-6);  // halfway between the vectors
    EXPECT_LT(model.DecisionValue(GapOnly(5)), 0.0);
    model.threshold = 0.5;
    EXPECT_NEAR(model.DecisionValue(GapOnly(20)), -0.5, 1e-6);
}

TEST(GapModel, WrittenImageReadsBackIdentically) {
    const GapClassifierModel model = WideGapModel();
    const auto bytes = SerializeGapClassifierModel(model);
    ASSERT_GT(bytes.size(), kSegmentModelHeaderSize);
    const GapClassifierModel read = ParseGapClassifierModel(bytes, "memory");
    EXPECT_EQ(read.flag, 7);
    EXPECT_EQ(read.mean, model.mean);
    EXPECT_EQ(read.scale, model.scale);
    EXPECT_EQ(read.rows, model.rows);
    EXPECT_EQ(read.coefficients, model.coefficients);
    EXPECT_EQ(read.gamma, 4.0);
    // Exact equality is intended: the tables must survive the image bit for bit, and a negative
    // gap is tried as well.
    for (std::int32_t gap : {-30, 0, 15, 45, 90})
        EXPECT_EQ(read.DecisionValue(GapOnly(gap)), model.DecisionValue(GapOnly(gap)));
}

TEST(GapModel, WriterRefusesInconsistentTables) {
    GapClassifierModel model = WideGapModel();
    model.coefficients.pop_back();
    EXPECT_THROW(SerializeGapClassifierModel(model), std::invalid_argument);
    // A fresh model restores the coefficients, so the second refusal can come only from the short
    // mean table.
    model = WideGapModel();
    model.mean.pop_back();
    EXPECT_THROW(SerializeGapClassifierModel(model), std::invalid_argument);
}

void PutInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    // Copying bytes avoids an unaligned write. The caller must keep at + 4 within the buffer, as
    // nothing is checked here.
    std::memcpy(bytes.data() + at, &value, 4);
}

struct CorruptionCase {
    const char* name;
    void (*corrupt)(std::vector<std::uint8_t>&);
};

TEST(GapModel, ReaderRejectsEveryInconsistency) {
    // The numbers passed to PutInt are byte positions in the header. A row count of 0x7fffffff
    // tests the size calculation too, because multiplied by 11 values per row it would wrap in 32
    // bits.
    const CorruptionCase cases[] = {
        {"shorter than the header", [](std::vector<std::uint8_t>& b) { b.resize(500); }},
        {"body shorter than its size", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 8); }},
        {"dimension not 11", [](std::vector<std::uint8_t>& b) { PutInt(b, 16, 10); }},
        {"mean table outside the body", [](std::vector<std::uint8_t>& b) { PutInt(b, 32, 1 << 20); }},
        {"negative scale offset", [](std::vector<std::uint8_t>& b) { PutInt(b, 48, -8); }},
        {"rows run past the end", [](std::vector<std::uint8_t>& b) { PutInt(b, 80, 1000); }},
        {"huge row count", [](std::vector<std::uint8_t>& b) { PutInt(b, 80, 0x7fffffff); }},
        {"no rows", [](std::vector<std::uint8_t>& b) { PutInt(b, 80, 0); }},
        {"coefficients outside",
         [](std::vector<std::uint8_t>& b) { PutInt(b, 72, static_cast<std::int32_t>(b.size())); }},
        {"zero scale",
         [](std::vector<std::uint8_t>& b) {
             // The table's position is read from the image and counted from the end of the header,
             // so the zero lands in the first scale. Offsets and sizes stay valid here; only a
             // check of the values can catch it.
             std::int32_t scaleOffset;
             std::memcpy(&scaleOffset, b.data() + 48, 4);
             const double zero = 0.0;
             std::memcpy(b.data() + kSegmentModelHeaderSize + scaleOffset, &zero, 8);
         }},
    };
    for (const auto& c : cases) {
        // Each case damages its own new image, so no corruption carries over to the next.
        auto bytes = SerializeGapClassifierModel(WideGapModel());
        c.corrupt(bytes);
        EXPECT_THROW(ParseGapClassifierModel(bytes, c.name), ModelFileError) << c.name;
    }
}

TEST(GapModel, SegmentCharacterLoadsTheImageBesideTheModelPath) {
    const velmora::testing::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    const std::string modelPath = (dir / kSegmentModelFileName).string();

    const SegmentCharacter missing(modelPath);
    EXPECT_TRUE(missing.Failed());
    EXPECT_NE(missing.LoadError().find("cannot be opened"), std::string::npos);

    ASSERT_TRUE(WriteGapClassifierModel(ModelImagePath(modelPath), WideGapModel()));
    const SegmentCharacter loaded(modelPath);
    EXPECT_FALSE(loaded.Failed());
    EXPECT_FALSE(loaded.Heavy());

    // A dimension of 12 is patched into the bytes and written directly over the good image, so the
    // file opens but its content is refused.
    auto bytes = SerializeGapClassifierModel(WideGapModel());
    PutInt(bytes, 16, 12);
    ASSERT_TRUE(WriteFileAtomically(ModelImagePath(modelPath), bytes));
    EXPECT_TRUE(SegmentCharacter(modelPath).Failed());
}

}  // namespace
}  // namespace velmora::segmentation
