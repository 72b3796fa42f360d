// The threaded recognition context on the test model set: which context the threading mode
// creates, results equal to those of the synchronous context, strokes added while a worker is
// pending, one worker per process that serves every context asking, and closing while a worker is
// pending.
//
// A test keeps a started worker from its first pass by holding the engine lock itself; every
// other wait is for the worker's own signal, so nothing depends on timing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "HandDrawnClassifierModel.h"
#include "Recognizer/ProcessState.h"
#include "Recognizer/RecognitionContextWithThread.h"

namespace velmora {
namespace {

using testing::HandDrawnCharacter;
using testing::HandDrawnCharacters;

// What a caller reads back from a recognition, compared as a whole.
struct Outcome {
    std::string text;
    std::vector<int> strokeRanges;  // first and last stroke per character
    std::vector<std::uint16_t> codes;
    std::vector<double> scores;
    bool operator==(const Outcome&) const = default;
};

Outcome Read(const TextResult* result) {
    Outcome outcome;
    if (!result) return outcome;
    if (result->text) outcome.text = result->text;
    for (int i = 0; i < result->count; ++i) {
        const CharacterResult& character = result->first[i];
        outcome.strokeRanges.push_back(character.firstStroke);
        outcome.strokeRanges.push_back(character.lastStroke);
        for (int c = 0; c < kCandidateCount; ++c) {
            outcome.codes.push_back(character.codes[c]);
            outcome.scores.push_back(character.scores[c]);
        }
    }
    return outcome;
}

// The Shift-JIS text of one recognised character at a line end.
std::string TextOf(const HandDrawnCharacter& character) {
    return {static_cast<char>(character.code >> 8), static_cast<char>(character.code & 0xFF), '\r', '\n'};
}

const HandDrawnCharacter& Drawing(std::size_t index) { return HandDrawnCharacters().at(index); }

// The drawing scaled by three into one writing box at the origin, as a tracing task gives it.
void AddBox(RecognitionContext& context) { context.AddBoundingBox(0, 0, 299, 299); }
void AddStrokes(RecognitionContext& context, const HandDrawnCharacter& character) {
    for (const auto& stroke : character.strokes) {
        std::vector<InkPoint> points;
        for (const InkPoint& p : stroke) points.push_back({p.x * 3, p.y * 3});
        context.AddStroke(points.data(), static_cast<int>(points.size()));
    }
}
void Write(RecognitionContext& context, const HandDrawnCharacter& character) {
    context.Clear();
    AddBox(context);
    AddStrokes(context, character);
}

class ThreadedContextTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_GE(HandDrawnCharacters().size(), 2u);
        engine_ = std::make_unique<RecognitionEngine>();
        ASSERT_FALSE(engine_->Failed());
    }
    void TearDown() override { State().threadingMode = 0; }

    std::unique_ptr<RecognitionEngine> engine_;
};

TEST_F(ThreadedContextTest, OnlyThreadingModeOneCreatesTheThreadedContext) {
    const struct {
        int mode;
        bool threaded;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        State().threadingMode = c.mode;
        const std::unique_ptr<RecognitionContext> context = CreateContext(*engine_);
        EXPECT_EQ(dynamic_cast<RecognitionContextWithThread*>(context.get()) != nullptr, c.threaded) << c.mode;
        EXPECT_EQ(dynamic_cast<RecognitionContextWithoutThread*>(context.get()) != nullptr, !c.threaded) << c.mode;
    }
}

TEST_F(ThreadedContextTest, RecognitionGivesWhatTheSynchronousContextGives) {
    RecognitionEngine synchronousEngine;
    ASSERT_FALSE(synchronousEngine.Failed());
    RecognitionContextWithoutThread synchronous(synchronousEngine);
    RecognitionContextWithThread threaded(*engine_);
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        Write(synchronous, character);
        synchronous.Recognize();
        const Outcome expected = Read(synchronous.GetRecognitionResult());
        ASSERT_EQ(expected.text, TextOf(character)) << character.utf8;

        // Read once through the block call (which waits) and once through the result call alone.
        Write(threaded, character);
        EXPECT_EQ(threaded.Recognize(), 0);
        threaded.GetCharacterBlocks();
        EXPECT_FALSE(threaded.HasPendingWork());
        EXPECT_EQ(Read(threaded.GetRecognitionResult()), expected) << character.utf8;

        Write(threaded, character);
        threaded.Recognize();
        EXPECT_EQ(Read(threaded.GetRecognitionResult()), expected) << character.utf8;
        EXPECT_FALSE(RecognitionWorkerRunning());
    }
}

TEST_F(ThreadedContextTest, ARecognizeWithoutNewStrokesStillSearchesTheCurrentInk) {
    RecognitionEngine synchronousEngine;
    RecognitionContextWithoutThread synchronous(synchronousEngine);
    RecognitionContextWithThread threaded(*engine_);
    // Each step drops the ink but adds no stroke before the second Recognize.
    const struct {
        const char* name;
        void (*change)(RecognitionContext&);
        bool lastResultGoes;  // false where the engine keeps its lattice and so the last result
    } cases[] = {
        {"cleared ink", [](RecognitionContext& c) { c.Clear(); }, true},
        {"ink sets cleared", [](RecognitionContext& c) { c.ClearInkSets(); }, false},
    };
    for (const auto& c : cases) {
        std::vector<Outcome> outcomes;
        for (RecognitionContext* context :
             {static_cast<RecognitionContext*>(&synchronous), static_cast<RecognitionContext*>(&threaded)}) {
            Write(*context, Drawing(0));
            context->Recognize();
            ASSERT_EQ(Read(context->GetRecognitionResult()).text, TextOf(Drawing(0))) << c.name;
            c.change(*context);
            context->Recognize();
            outcomes.push_back(Read(context->GetRecognitionResult()));
        }
        if (c.lastResultGoes) {
            EXPECT_NE(outcomes[0].text, TextOf(Drawing(0))) << c.name << ": the first search is not what is read";
        }
        EXPECT_EQ(outcomes[1], outcomes[0]) << c.name;
    }
}

TEST_F(ThreadedContextTest, StrokesAddedBeforeThePendingWorkerRunsAreRecognised) {
    RecognitionContextWithoutThread synchronous(*engine_);
    Write(synchronous, Drawing(1));
    synchronous.Recognize();
    const Outcome expected = Read(synchronous.GetRecognitionResult());

    RecognitionContextWithThread threaded(*engine_);
    threaded.Clear();
    AddBox(threaded);
    const std::vector<std::vector<InkPoint>>& strokes = Drawing(1).strokes;
    {
        std::unique_lock holdSearches(ThreadedEngineLock());
        threaded.AddStroke(nullptr, 0);  // a stroke without points is dropped, never recognised
        threaded.Recognize();
        ASSERT_TRUE(threaded.HasPendingWork());
        // The rest comes from another caller thread while the worker waits for the engine: adding
        // strokes takes only the input lock, so it does not wait for the worker.
        std::thread caller([&] {
            for (const auto& stroke : strokes) {
                std::vector<InkPoint> points;
                for (const InkPoint& p : stroke) points.push_back({p.x * 3, p.y * 3});
                threaded.AddStroke(points.data(), static_cast<int>(points.size()));
            }
            EXPECT_EQ(threaded.RemoveLastStroke(), 1);
            EXPECT_EQ(threaded.BeginStroke(), 1);
            for (const InkPoint& p : strokes.back()) EXPECT_EQ(threaded.AddPoint(p.x * 3, p.y * 3), 1);
        });
        caller.join();
        ASSERT_TRUE(RecognitionWorkerRunning());
    }
    threaded.GetCharacterBlocks();
    EXPECT_EQ(threaded.InkSets().front().strokes.size(), strokes.size());
    EXPECT_EQ(Read(threaded.GetRecognitionResult()), expected);
}

TEST_F(ThreadedContextTest, ARecognizeWhileAnotherContextsWorkerIsPendingIsServedByThatWorker) {
    RecognitionContextWithThread first(*engine_);
    RecognitionContextWithThread second(*engine_);
    Write(first, Drawing(0));
    Write(second, Drawing(1));
    {
        std::unique_lock holdSearches(ThreadedEngineLock());
        first.Recognize();
        ASSERT_TRUE(first.HasPendingWork());
        // A context created and closed meanwhile on the same engine does not disturb the worker.
        { RecognitionContextWithThread bystander(*engine_); }
        second.Recognize();
        EXPECT_TRUE(second.HasPendingWork()) << "queued for the running worker, not dropped";
        EXPECT_TRUE(RecognitionWorkerRunning());
    }
    // Its blocks call waits for its own search, which the first context's worker makes.
    EXPECT_NE(second.GetCharacterBlocks(), nullptr);
    EXPECT_FALSE(second.HasPendingWork());
    EXPECT_TRUE(second.PendingStrokes().empty());
    EXPECT_EQ(Read(second.GetRecognitionResult()).text, TextOf(Drawing(1)));
    EXPECT_EQ(Read(first.GetRecognitionResult()).text, TextOf(Drawing(0))) << "each context reads its own search";
    EXPECT_FALSE(RecognitionWorkerRunning());
}

TEST_F(ThreadedContextTest, ClosingAContextWaitsForItsWorker) {
    auto context = std::make_unique<RecognitionContextWithThread>(*engine_);
    Write(*context, Drawing(0));
    std::unique_lock holdSearches(ThreadedEngineLock());
    context->Recognize();
    ASSERT_TRUE(RecognitionWorkerRunning());
    std::atomic<bool> workerRanBeforeClosed = false;
    std::string textAfterClose;
    std::thread closer([&] {
        context.reset();
        workerRanBeforeClosed = !RecognitionWorkerRunning();
        textAfterClose = engine_->Search().ResultText() ? engine_->Search().ResultText() : "";
    });
    holdSearches.unlock();
    closer.join();
    EXPECT_TRUE(workerRanBeforeClosed);
    EXPECT_EQ(textAfterClose, TextOf(Drawing(0))) << "the worker's search finished before the close returned";
}

TEST_F(ThreadedContextTest, OperationsThatFindNothingToDoLeaveTheLocksFree) {
    RecognitionContextWithThread context(*engine_);
    EXPECT_EQ(context.RemoveLastStroke(), 0);
    EXPECT_EQ(context.AddPoint(1, 1), 0);
    EXPECT_FALSE(context.RegisterPrivateCharacter(0xF040, 1));
    EXPECT_EQ(context.GetCharacterBlocks(), nullptr) << "no Recognize yet: nothing to wait for";
    // Another thread gets every lock: input, engine and worker.
    std::thread other([&] {
        EXPECT_EQ(context.AddStroke(nullptr, 0), 1);
        context.SetCategory(1, true);
        context.Recognize();
        context.GetCharacterBlocks();
    });
    other.join();
    EXPECT_FALSE(context.HasPendingWork());
    EXPECT_FALSE(RecognitionWorkerRunning());
}

}  // namespace
}  // namespace velmora
