/*
 * Exercises the engine's outer layer against a set of test model files: which missing files make
 * it fail, how ink is bound and released, how committed boundaries reach the ink, and how the best
 * path becomes text. The models are read while an object is constructed, so a test removes a file
 * first and constructs afterwards. Ink lists stay with the caller; the engine and lattice manager
 * hold only their address and write into them.
 */
#include <gtest/gtest.h>

#include "Common/ModelFileNames.h"
#include "EngineFixture.h"
#include "LatticeManager/LatticeManager.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "Recognizer/RecognitionEngine.h"

namespace velmora {
namespace {

using EngineFrameTest = testing::EngineFixture;

InkSetList OneStrokeInk(std::int32_t cutKind = LineStart) {
    InkSetList list(1);
    Stroke stroke;
    stroke.points = {{0, 0}};
    stroke.cutKind = cutKind;
    stroke.characterSize = 42.5;
    list[0].strokes.push_back(stroke);
    return list;
}

TEST_F(EngineFrameTest, EngineFailsWhenAModelItNeedsIsMissing) {
    EXPECT_FALSE(RecognitionEngine().Failed());
    for (const std::string& file : {std::string(kCharacterStructureFileName), std::string(kCharacterPositionFileName),
                                    std::string(kBinaryFeatureFileName), ModelImagePath(kSegmentModelFileName)}) {
        // Writing the full set again restores the file removed in the previous round, so exactly
        // one model is missing each time.
        ASSERT_TRUE(testing::WriteTestModelSet(models_.Path()));
        RemoveModel(file);
        RecognitionEngine engine;
        EXPECT_TRUE(engine.Failed()) << file;
    }
    ASSERT_TRUE(testing::WriteTestModelSet(models_.Path()));
    RemoveModel(ModelImagePath(kContextDictionaryFileName));
    EXPECT_FALSE(RecognitionEngine().Failed()) << "the context dictionary is no engine model";
}

TEST_F(EngineFrameTest, TheEngineBindsInkEverywhere) {
    RecognitionEngine engine;
    InkSetList ink = OneStrokeInk();
    engine.SetInkSets(&ink);
    EXPECT_EQ(engine.InkSets(), &ink);
    const std::int32_t boundaries[] = {0};
    // Writing through the engine's lattice manager and reading the caller's own list shows that no
    // copy of the ink lies between them.
    engine.Lattice().SetCommittedBoundaries(0, boundaries, 1);
    EXPECT_EQ(ink[0].committedBoundaries, (std::vector<std::int32_t>{0}))
        << "the lattice manager works on the bound ink";
}

TEST_F(EngineFrameTest, AContextsInkIsReleasedOnlyByThatContext) {
    RecognitionEngine engine;
    InkSetList ink = OneStrokeInk();
    InkSetList other = OneStrokeInk();
    engine.SetInkSets(&ink);
    // Both lists hold equal ink, so only a comparison by address can tell them apart.
    engine.ReleaseInkSets(&other);
    EXPECT_EQ(engine.InkSets(), &ink) << "another list leaves the binding alone";
    engine.ReleaseInkSets(&ink);
    EXPECT_EQ(engine.InkSets(), nullptr);
}

TEST_F(EngineFrameTest, LatticeManagerGuards) {
    InkSetList ink = OneStrokeInk();
    LatticeManager unbound(nullptr);
    EXPECT_NO_THROW(unbound.Process(0));
    const std::int32_t boundaries[] = {0, 3};
    LatticeManager manager(&ink);
    manager.SetCommittedBoundaries(0, boundaries, 2);
    EXPECT_EQ(ink[0].committedBoundaries, (std::vector<std::int32_t>{0, 3}));
    // The list has one ink set, so 1 and -1 are both outside it. A call that got through would
    // replace the two boundaries by one, which the size check would show.
    manager.SetCommittedBoundaries(1, boundaries, 1);
    manager.SetCommittedBoundaries(-1, boundaries, 1);
    EXPECT_EQ(ink[0].committedBoundaries.size(), 2u);
    ink[0].strokes.clear();
    manager.SetCommittedBoundaries(0, boundaries, 1);
    EXPECT_EQ(ink[0].committedBoundaries.size(), 2u) << "an ink set without strokes is left alone";

    RemoveModel(kCharacterPositionFileName);
    InkSetList other = OneStrokeInk();
    LatticeManager failed(&other);
    EXPECT_FALSE(failed.Ok());
    // The index and boundaries are valid here; only the failed model load keeps the ink untouched.
    failed.SetCommittedBoundaries(0, boundaries, 2);
    EXPECT_TRUE(other[0].committedBoundaries.empty());
}

// Gives the search a best path, as its lattice pass would.
class PathRecognizer : public Recognizer {
public:
    using Recognizer::Recognizer;
    void SetPath(std::vector<PathCharacter> path) { bestPath_ = std::move(path); }
};

// Puts the code into the byte pair of the selected candidate: with selected 3 the bytes go to
// positions 6 and 7.
PathCharacter Character(std::uint8_t high, std::uint8_t low, bool endsLine, int selected = 0) {
    PathCharacter c;
    c.candidateBytes[2 * selected] = high;
    c.candidateBytes[2 * selected + 1] = low;
    c.selected = selected;
    c.endsLine = endsLine;
    return c;
}

TEST_F(EngineFrameTest, ResultTextOfTheBestPath) {
    InkSetList ink;
    LatticeManager manager(&ink);
    PathRecognizer search;
    ASSERT_FALSE(search.Failed());
    search.Search(manager.FirstLattice());
    ASSERT_NE(search.ResultText(), nullptr);
    EXPECT_STREQ(search.ResultText(), "") << "no lattice: an empty path";
    // A zero byte pair comes out as the full-width space 0x8140, endsLine adds \r\n, and the third
    // character must be read from candidate 3 rather than candidate 0.
    search.SetPath({Character(0x82, 0xA0, false), Character(0, 0, true), Character(0x82, 0xA2, true, 3)});
    EXPECT_STREQ(search.ResultText(), "\x82\xA0\x81\x40\r\n\x82\xA2\r\n");
    EXPECT_EQ(search.BestPathLength(), 3);
}

TEST_F(EngineFrameTest, AFailedSearchReportsNothing) {
    RemoveModel(kBinaryFeatureFileName);
    PathRecognizer search;
    ASSERT_TRUE(search.Failed());
    // The path is not empty, so the null results below come from the failed state alone.
    search.SetPath({Character(0x82, 0xA0, false)});
    EXPECT_EQ(search.ResultText(), nullptr);
    EXPECT_EQ(search.BestPath(), nullptr);
    EXPECT_EQ(search.BestPathLength(), 0);
}

TEST_F(EngineFrameTest, TheSearchCanLoadItsOwnDictionary) {
    Recognizer search;
    EXPECT_FALSE(search.OwnDictionary()->IsLoaded());
    EXPECT_EQ(search.AttachedDictionary(), search.OwnDictionary());
    ContextDictionaryTables tables;
    tables.level1Codes = {0x82A0};
    tables.level1ChildCounts = {0};
    tables.level1ChildStarts = {0};
    tables.unigrams = {-1.5f};
    tables.initialUnigrams = {-2.5f};
    ASSERT_TRUE(WriteContextDictionaryImage(models_.File("other.res.mmf"), tables));
    // The name is passed without the .mmf ending under which the image was written.
    search.LoadContextDictionary("other.res");
    EXPECT_TRUE(search.OwnDictionary()->IsLoaded());
    EXPECT_EQ(search.AttachedDictionary(), search.OwnDictionary());
    // With zeros for the two preceding arguments the initial unigram -2.5 is used, not the plain
    // unigram -1.5.
    EXPECT_DOUBLE_EQ(search.AttachedDictionary()->LogProbability(0, 0, 0x82A0), -2.5);
}

}  // namespace
}  // namespace velmora
