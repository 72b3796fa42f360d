// Rendered handwriting of the small model set read by several contexts on one engine: each context
// must read exactly what one context alone on an engine of its own reads, on one caller thread and
// with one caller thread per context in threading mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BlockResultDescription.h"
#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "EngineReading.h"
#include "ModelStrokes.h"
#include "TestModelSet.h"

namespace velmora::modelbuilder {
namespace {

using velmora::testing::BlockText;
using velmora::testing::DescribeBlocks;

constexpr double kMildStrength = 0.35;
constexpr std::uint64_t kSharedEngineStream = 0x7368617265ull;  // a seed no build uses

struct Reading {
    PenCharacter pen;
    std::string expected;  // the reading of one context alone
};

void Write(VelmoraContextHandle context, const PenCharacter& pen) {
    VelmoraClear(context);
    VelmoraClearBounding(context);
    VelmoraAddBounding(context, 0, 0, pen.boxSize, pen.boxSize);
    for (const auto& stroke : pen.strokes) {
        const std::vector<InkPoint> ink = testing::ToInk(stroke);
        VelmoraAddPoints(context, ink.data(), static_cast<int>(ink.size()));
    }
}

class SharedEngineReading : public ::testing::Test {
protected:
    void SetUp() override {
        VelmoraClose();
        VelmoraSetThreadingMode(0);
        ASSERT_EQ(VelmoraInitializeDirectory(testing::SharedSmallModelSet().Folder().c_str()), 0);
        engine_ = VelmoraCreateRecognizer();
        ASSERT_NE(engine_, nullptr);
        ReadEachAlone();
        ASSERT_GE(readings_.size(), 60u) << "one context alone reads most of the set";
    }
    void TearDown() override {
        VelmoraCloseRecognizer(engine_);
        VelmoraSetThreadingMode(0);
    }

    // Every class, mildly distorted; kept are the samples that a synchronous context alone on an
    // engine of its own reads as the class written.
    void ReadEachAlone() {
        VelmoraRecognizerHandle own = VelmoraCreateRecognizer();
        ASSERT_NE(own, nullptr);
        VelmoraContextHandle alone = VelmoraCreateRecognitionContext(own);
        for (const CharacterClass& k : testing::SharedSmallModelSet().Result().classes) {
            const StrokeSet strokes = LoadModelStrokes(VELMORA_KANJIVG_DIR, k);
            auto random = DeterministicRandom::ForStream(kSharedEngineStream, k.sjis);
            const StrokeSet written = AugmentStrokes(strokes, TrainingAugmentation(kMildStrength), random);
            Reading reading{RenderPenInput(written, PenSettings{}, random), {}};
            Write(alone, reading.pen);
            const RecognitionResult* result = VelmoraContextRecognize(alone);
            if (!result || result->characterCount != 1 || result->blockIds[0] < 0) continue;
            const CharacterBlock& block = result->blocks[result->blockIds[0]];
            if (block.candidates[block.selected].code != k.sjis) continue;
            reading.expected = DescribeBlocks(result);
            readings_.push_back(std::move(reading));
        }
        VelmoraCloseRecognitionContext(alone);
        VelmoraCloseRecognizer(own);
    }

    std::vector<VelmoraContextHandle> Open(int mode, int count) {
        EXPECT_EQ(VelmoraSetThreadingMode(mode), 0);
        std::vector<VelmoraContextHandle> contexts;
        for (int i = 0; i < count; ++i) contexts.push_back(VelmoraCreateRecognitionContext(engine_));
        return contexts;
    }
    // The reading that context c writes in round r; the contexts start far apart in the set.
    const Reading& ReadingFor(std::size_t r, std::size_t c, std::size_t contexts) const {
        return readings_[(r + c * (readings_.size() / contexts)) % readings_.size()];
    }

    VelmoraRecognizerHandle engine_ = nullptr;
    std::vector<Reading> readings_;
};

// One test, so that the process builds the model set once for both ways of calling.
TEST_F(SharedEngineReading, EachContextReadsWhatOneContextAloneReads) {
    std::printf("%zu samples read right by one context alone\n", readings_.size());
    // Two and three contexts take turns on one caller thread, in both threading modes.
    for (const int mode : {0, 1}) {
        for (const std::size_t count : {2u, 3u}) {
            const std::vector<VelmoraContextHandle> contexts = Open(mode, static_cast<int>(count));
            int wrong = 0;
            for (std::size_t r = 0; r < readings_.size(); ++r) {
                for (std::size_t c = 0; c < count; ++c) Write(contexts[c], ReadingFor(r, c, count).pen);
                for (VelmoraContextHandle context : contexts) VelmoraRecognizeWithoutResult(context);
                for (std::size_t c = 0; c < count; ++c)
                    if (DescribeBlocks(VelmoraGetCharacterBlock(contexts[c])) != ReadingFor(r, c, count).expected)
                        ++wrong;
            }
            EXPECT_EQ(wrong, 0) << "mode " << mode << ", " << count << " contexts, of " << count * readings_.size();
            for (VelmoraContextHandle context : contexts) VelmoraCloseRecognitionContext(context);
        }
    }

    // Threading mode with one caller thread per context.
    constexpr std::size_t kCount = 3;
    const std::vector<VelmoraContextHandle> contexts = Open(1, kCount);
    std::vector<std::vector<std::string>> wrong(kCount);
    std::vector<std::thread> callers;
    for (std::size_t c = 0; c < kCount; ++c) {
        callers.emplace_back([&, c] {
            for (std::size_t r = 0; r < readings_.size(); ++r) {
                const Reading& reading = ReadingFor(r, c, kCount);
                Write(contexts[c], reading.pen);
                VelmoraRecognizeWithoutResult(contexts[c]);
                const RecognitionResult* result = VelmoraGetCharacterBlock(contexts[c]);
                if (DescribeBlocks(result) != reading.expected) wrong[c].push_back(BlockText(result));
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    for (std::size_t c = 0; c < kCount; ++c)
        EXPECT_TRUE(wrong[c].empty()) << "context " << c << ": " << wrong[c].size() << " of " << readings_.size()
                                      << " wrong";
    for (VelmoraContextHandle context : contexts) VelmoraCloseRecognitionContext(context);
}

}  // namespace
}  // namespace velmora::modelbuilder
