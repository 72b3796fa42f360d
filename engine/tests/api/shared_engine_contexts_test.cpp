// Several contexts on one engine, through the exported interface: each context's results are those
// of its own ink, whichever context searched last, in both threading modes, from one caller thread
// and from one thread per context, also while strokes keep arriving during a search.
//
// The reference is one context on an engine of its own: only samples that it reads as the
// character written are used, and a shared engine must give each context exactly that reading.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ApiFixture.h"
#include "BlockResultDescription.h"
#include "HandDrawnClassifierModel.h"

namespace velmora::testing {
namespace {

using Strokes = std::vector<std::vector<InkPoint>>;

struct Sample {
    std::string utf8;  // the character written
    Strokes strokes;
    int left, top, right, bottom;  // its writing box
};

// Every drawing at a few sizes and places, each in a writing box of its own size.
std::vector<Sample> AllSamples() {
    std::vector<Sample> samples;
    const int scales[] = {2, 3, 4};
    const InkPoint offsets[] = {{0, 0}, {37, 21}};
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        for (const int scale : scales) {
            for (const InkPoint offset : offsets) {
                Sample sample{
                    character.utf8, {}, offset.x, offset.y, offset.x + 100 * scale - 1, offset.y + 100 * scale - 1};
                for (const auto& stroke : character.strokes) {
                    sample.strokes.emplace_back();
                    for (const InkPoint& p : stroke)
                        sample.strokes.back().push_back({offset.x + p.x * scale, offset.y + p.y * scale});
                }
                samples.push_back(std::move(sample));
            }
        }
    }
    return samples;
}

void AddStrokes(VelmoraContextHandle context, const Sample& sample, std::size_t from, std::size_t to) {
    for (std::size_t s = from; s < to; ++s)
        VelmoraAddPoints(context, sample.strokes[s].data(), static_cast<int>(sample.strokes[s].size()));
}

// A fresh request: cleared ink, the sample's box and its first `strokes` strokes.
void Begin(VelmoraContextHandle context, const Sample& sample, std::size_t strokes) {
    VelmoraClear(context);
    VelmoraAddBounding(context, sample.left, sample.top, sample.right, sample.bottom);
    AddStrokes(context, sample, 0, strokes);
}

void Write(VelmoraContextHandle context, const Sample& sample) { Begin(context, sample, sample.strokes.size()); }

class SharedEngineContextsTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        engine_ = VelmoraCreateRecognizer();
        ASSERT_NE(engine_, nullptr);
        ReadEachSampleAlone();
        ASSERT_GE(samples_.size(), 30u) << "the test needs samples that one context reads right";
    }
    void TearDown() override {
        for (VelmoraContextHandle context : contexts_) EXPECT_EQ(VelmoraCloseRecognitionContext(context), 0);
        EXPECT_EQ(VelmoraCloseRecognizer(engine_), 0);
        EngineApiTest::TearDown();
    }

    // One synchronous context alone on an engine: keeps the samples it reads as written, with
    // its full reading of each.
    void ReadEachSampleAlone() {
        VelmoraRecognizerHandle own = VelmoraCreateRecognizer();
        ASSERT_NE(own, nullptr);
        for (Sample& sample : AllSamples()) {
            VelmoraContextHandle alone = VelmoraCreateRecognitionContext(own);
            Write(alone, sample);
            const RecognitionResult* result = VelmoraContextRecognize(alone);
            if (BlockText(result) == sample.utf8) {
                expected_.push_back(DescribeBlocks(result));
                samples_.push_back(std::move(sample));
            }
            VelmoraCloseRecognitionContext(alone);
        }
        VelmoraCloseRecognizer(own);
    }

    void OpenContexts(int mode, int count) {
        ASSERT_EQ(VelmoraSetThreadingMode(mode), 0);
        for (int i = 0; i < count; ++i) {
            contexts_.push_back(VelmoraCreateRecognitionContext(engine_));
            ASSERT_NE(contexts_.back(), nullptr);
        }
    }
    // The sample that context c writes in round r: the contexts write different characters.
    std::size_t SampleFor(std::size_t r, std::size_t c) const {
        return (r + c * (samples_.size() / contexts_.size() + 1)) % samples_.size();
    }

    VelmoraRecognizerHandle engine_ = nullptr;
    std::vector<VelmoraContextHandle> contexts_;
    std::vector<Sample> samples_;
    std::vector<std::string> expected_;  // one context's reading of each sample
};

// Contexts take turns on one caller thread: all write, all recognise, then all read.
TEST_F(SharedEngineContextsTest, InterleavedOnOneThreadEachContextReadsItsOwnInk) {
    for (const int mode : {0, 1}) {
        for (const int count : {2, 3}) {
            OpenContexts(mode, count);
            for (std::size_t r = 0; r < samples_.size(); ++r) {
                for (std::size_t c = 0; c < contexts_.size(); ++c) Write(contexts_[c], samples_[SampleFor(r, c)]);
                for (VelmoraContextHandle context : contexts_) VelmoraRecognizeWithoutResult(context);
                for (std::size_t c = 0; c < contexts_.size(); ++c) {
                    const std::size_t s = SampleFor(r, c);
                    EXPECT_EQ(DescribeBlocks(VelmoraGetCharacterBlock(contexts_[c])), expected_[s])
                        << "mode " << mode << ", " << count << " contexts, context " << c << " wrote "
                        << samples_[s].utf8;
                }
                EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
            }
            for (VelmoraContextHandle context : contexts_) EXPECT_EQ(VelmoraCloseRecognitionContext(context), 0);
            contexts_.clear();
        }
    }
}

// A result handed out stays its context's when another context recognises afterwards, and each
// context's ink grows from its own strokes: the lattice of another context's ink is not reused.
TEST_F(SharedEngineContextsTest, GrowingInkAndEarlierResultsStayWithTheirContext) {
    for (const int mode : {0, 1}) {
        OpenContexts(mode, 2);
        VelmoraContextHandle a = contexts_[0];
        VelmoraContextHandle b = contexts_[1];
        for (std::size_t r = 0; r < samples_.size(); ++r) {
            const Sample& mine = samples_[SampleFor(r, 0)];
            const Sample& other = samples_[SampleFor(r, 1)];
            const std::size_t half = mine.strokes.size() / 2;
            Begin(a, mine, half);
            VelmoraContextRecognize(a);
            Write(b, other);
            const RecognitionResult* otherResult = VelmoraContextRecognize(b);
            const std::string otherReading = DescribeBlocks(otherResult);
            EXPECT_EQ(otherReading, expected_[SampleFor(r, 1)]) << "mode " << mode << ": " << other.utf8;
            AddStrokes(a, mine, half, mine.strokes.size());
            const RecognitionResult* mineResult = VelmoraContextRecognize(a);
            EXPECT_EQ(BlockText(mineResult), mine.utf8) << "mode " << mode << ": the rest of " << mine.utf8;
            EXPECT_EQ(DescribeBlocks(otherResult), otherReading)
                << "mode " << mode << ": b's result was rebuilt by a's call";
            EXPECT_EQ(DescribeBlocks(VelmoraGetCharacterBlock(b)), otherReading) << "mode " << mode;
        }
        for (VelmoraContextHandle context : contexts_) EXPECT_EQ(VelmoraCloseRecognitionContext(context), 0);
        contexts_.clear();
    }
}

// Threading mode with one caller thread per context. Each request recognises part of its strokes,
// adds the rest while that search may be running, recognises again and reads its blocks.
TEST_F(SharedEngineContextsTest, OneThreadPerContextEachReadsItsOwnInkWhileStrokesKeepArriving) {
    for (const int count : {2, 3}) {
        OpenContexts(1, count);
        std::vector<std::vector<std::string>> wrong(contexts_.size());
        std::vector<std::thread> callers;
        for (std::size_t c = 0; c < contexts_.size(); ++c) {
            callers.emplace_back([&, c] {
                VelmoraContextHandle context = contexts_[c];
                for (std::size_t r = 0; r < samples_.size(); ++r) {
                    const std::size_t s = SampleFor(r, c);
                    const Sample& sample = samples_[s];
                    const bool inTwoParts = r % 2 == 1 && sample.strokes.size() > 1;
                    const std::size_t first = inTwoParts ? 1 : sample.strokes.size();
                    Begin(context, sample, first);
                    VelmoraRecognizeWithoutResult(context);
                    if (inTwoParts) {
                        AddStrokes(context, sample, first, sample.strokes.size());
                        VelmoraRecognizeWithoutResult(context);
                    }
                    const RecognitionResult* result = VelmoraGetCharacterBlock(context);
                    // Growing ink is searched on the lattice of its first part: the text must be
                    // right, the scores may differ from a fresh search.
                    const std::string got = inTwoParts ? BlockText(result) : DescribeBlocks(result);
                    const std::string want = inTwoParts ? sample.utf8 : expected_[s];
                    if (got != want) wrong[c].push_back(sample.utf8 + " read as " + BlockText(result));
                    if (VelmoraGetErrorCode() != 0) wrong[c].push_back("error code set");
                }
            });
        }
        for (std::thread& caller : callers) caller.join();
        for (std::size_t c = 0; c < contexts_.size(); ++c) {
            EXPECT_TRUE(wrong[c].empty()) << count << " threads, context " << c << ": " << wrong[c].size()
                                          << " wrong, first " << wrong[c].front();
        }
        for (VelmoraContextHandle context : contexts_) EXPECT_EQ(VelmoraCloseRecognitionContext(context), 0);
        contexts_.clear();
    }
}

}  // namespace
}  // namespace velmora::testing
