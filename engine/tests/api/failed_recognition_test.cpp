// A recognition that fails part-way (here: memory runs out) or ink that was cleared must never hand
// back the reading of the ink before it: the tracing task would judge the child's next item against
// the last one's character.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "ApiFixture.h"

namespace {

// While set, every allocation of this thread fails as on exhausted memory. The replacement
// operators below serve the whole test program and the engine library it loads.
thread_local bool g_memoryExhausted = false;

}  // namespace

void* operator new(std::size_t size) {
    if (g_memoryExhausted) throw std::bad_alloc();
    if (void* block = std::malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace velmora::testing {
namespace {

class ExhaustedMemory {
public:
    ExhaustedMemory() { g_memoryExhausted = true; }
    ~ExhaustedMemory() { g_memoryExhausted = false; }
    ExhaustedMemory(const ExhaustedMemory&) = delete;
    ExhaustedMemory& operator=(const ExhaustedMemory&) = delete;
};

const InkPoint kBar[] = {{10, 25}, {20, 25}, {30, 25}, {40, 25}};

// One item as the tracing task sends it: the writing area as the one box, the ink, recognition.
void SendItem(const InkPoint* points, int count) {
    VelmoraClearBoundingBox();
    VelmoraAddBoundingBox(0, 0, 100, 100);
    VelmoraClearAll();
    VelmoraAddStroke(points, count);
}

// The text of a first item, recognised as usual; the tests check that it never comes back.
std::string RecogniseFirstItem() {
    SendItem(kSquareStroke, 4);
    VelmoraRecognize();
    const TextResult* result = VelmoraGetRecognitionResult();
    if (result == nullptr || result->text == nullptr) return {};
    return result->text;
}

TEST_F(InitialisedEngineTest, ClearingTheInkDropsItsReading) {
    const std::string first = RecogniseFirstItem();
    ASSERT_FALSE(first.empty());

    EXPECT_EQ(VelmoraClearAll(), 0);
    const TextResult* result = VelmoraGetRecognitionResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    ASSERT_NE(result->text, nullptr) << "nothing to read is an empty text, not a failure";
    EXPECT_STREQ(result->text, "");
    EXPECT_EQ(result->count, 0);
    EXPECT_EQ(result->first, nullptr);
}

TEST_F(InitialisedEngineTest, ARecognitionThatRunsOutOfMemoryAnswersNoText) {
    const std::string first = RecogniseFirstItem();
    ASSERT_FALSE(first.empty());

    SendItem(kBar, 4);
    {
        const ExhaustedMemory exhausted;
        VelmoraRecognize();
    }
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    const TextResult* result = VelmoraGetRecognitionResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text, nullptr) << "the failed item read as " << result->text << ", the first as " << first;
    EXPECT_EQ(result->count, 0);
    EXPECT_EQ(result->first, nullptr);

    // The same ink recognised again once memory is back gets a reading of its own.
    VelmoraRecognize();
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    result = VelmoraGetRecognitionResult();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->text, nullptr);
    EXPECT_EQ(result->count, 1);
    EXPECT_EQ(std::strlen(result->text), 4u) << "one character and CR LF";
}

// Growing ink without a clear: a failed second recognition does not answer with the first one's.
TEST_F(InitialisedEngineTest, AFailedRecognitionOfGrowingInkAnswersNoText) {
    ASSERT_FALSE(RecogniseFirstItem().empty());
    VelmoraAddStroke(kBar, 4);
    {
        const ExhaustedMemory exhausted;
        VelmoraRecognize();
    }
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    const TextResult* result = VelmoraGetRecognitionResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text, nullptr);
    EXPECT_EQ(result->count, 0);
}

}  // namespace
}  // namespace velmora::testing
