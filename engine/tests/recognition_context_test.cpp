/*
 * Drives a recognition context against an engine built from the fixture's model folder, and checks
 * what moves from pending input into the ink sets, the lattice and the search. Strokes and boxes
 * wait in pending lists; recognising commits them and hands guide lines, heavy segmentation and
 * the attached dictionary to the engine. Several tests therefore look at the engine both before
 * and after Recognize. Clearing, starting a new set and detaching are checked for what they leave
 * untouched as well as for what they remove.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "EngineFixture.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "Recognizer/RecognitionContext.h"

namespace velmora {
namespace {

constexpr InkPoint kStroke[] = {{0, 0}, {10, 10}};

// Exposes the ink so that tests can give strokes the cut kinds segmentation would.
class InspectableContext : public RecognitionContext {
public:
    using RecognitionContext::RecognitionContext;
    InkSetList& Ink() { return MutableInkSets(); }
};

class RecognitionContextTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine_ = std::make_unique<RecognitionEngine>();
        // A fatal failure here makes the framework skip the test body, so no test runs while
        // context_ is still null.
        ASSERT_FALSE(engine_->Failed());
        context_ = std::make_unique<InspectableContext>(*engine_);
    }
    // A loaded dictionary whose level 1 holds あ and い.
    std::unique_ptr<ContextDictionary> SmallDictionary() {
        ContextDictionaryTables tables;
        tables.level1Codes = {0x82A0, 0x82A2};
        tables.level1ChildCounts = {0, 0};
        tables.level1ChildStarts = {0, 0};
        tables.unigrams = {-1.0f, -2.0f};
        tables.initialUnigrams = {-3.0f, -4.0f};
        const std::string base = models_.File("small");
        // A non-fatal check, because the ASSERT macros need a function returning void; a failed
        // write is reported and the load below still runs.
        EXPECT_TRUE(WriteContextDictionaryImage(ModelImagePath(base), tables));
        return std::make_unique<ContextDictionary>(base);
    }

    // Declared before context_, so it is destroyed after it and the context's reference to the
    // engine stays valid.
    std::unique_ptr<RecognitionEngine> engine_;
    std::unique_ptr<InspectableContext> context_;
};

TEST_F(RecognitionContextTest, StrokesAreBuiltPointByPoint) {
    EXPECT_EQ(context_->AddPoint(1, 2), 0) << "no stroke begun";
    EXPECT_TRUE(context_->PendingStrokes().empty());
    EXPECT_EQ(context_->RemoveLastStroke(), 0);
    EXPECT_EQ(context_->BeginStroke(), 1);
    EXPECT_EQ(context_->AddPoint(1, 2), 1);
    EXPECT_EQ(context_->AddPoint(3, 4), 1);
    ASSERT_EQ(context_->PendingStrokes().size(), 1u);
    EXPECT_EQ(context_->PendingStrokes()[0].points.size(), 2u);
    EXPECT_EQ(context_->RemoveLastStroke(), 1);
    EXPECT_TRUE(context_->PendingStrokes().empty());
}

TEST_F(RecognitionContextTest, InkAccumulatesAcrossRecognitionsUntilCleared) {
    context_->AddStroke(kStroke, 2);
    context_->Recognize();
    context_->AddStroke(kStroke, 2);
    context_->AddStroke(kStroke, 0);  // without points: never reaches the ink set
    context_->Recognize();
    ASSERT_EQ(context_->InkSets().size(), 1u);
    EXPECT_EQ(context_->InkSets()[0].strokes.size(), 2u);
    EXPECT_TRUE(context_->PendingStrokes().empty());
    context_->Clear();
    EXPECT_TRUE(context_->InkSets().empty());
    // A leading 0 is the terminator: with no strokes the result is an empty list, not a null
    // pointer.
    EXPECT_EQ(context_->GetSegmentationResult()[0], 0);
}

TEST_F(RecognitionContextTest, PendingBoxesSurviveClear) {
    context_->ClearBoundingBoxes();
    context_->AddBoundingBox(0, 0, 99, 99);
    context_->Clear();
    ASSERT_EQ(context_->PendingBoxes().size(), 1u);
    context_->AddStroke(kStroke, 2);
    context_->Recognize();
    ASSERT_EQ(context_->InkSets()[0].writingBoxes.size(), 1u);
    EXPECT_EQ(context_->InkSets()[0].writingBoxes[0], (Box{0, 0, 99, 99}));
    EXPECT_TRUE(context_->PendingBoxes().empty());
    context_->AddBoundingBox(5, 5, 6, 6);
    // By now one box is committed and another pending; a single call empties both lists.
    context_->ClearBoundingBoxes();
    EXPECT_TRUE(context_->InkSets()[0].writingBoxes.empty());
    EXPECT_TRUE(context_->PendingBoxes().empty());
}

TEST_F(RecognitionContextTest, NewInkSetDropsPendingStrokesButKeepsBoxes) {
    context_->AddStroke(kStroke, 2);
    context_->AddBoundingBox(0, 0, 9, 9);
    EXPECT_EQ(context_->NewInkSet(), 1);
    EXPECT_EQ(context_->InkSets().size(), 2u);
    EXPECT_TRUE(context_->PendingStrokes().empty());
    EXPECT_EQ(context_->PendingBoxes().size(), 1u);
    // The area goes to the newest set. Edges are inclusive, so a width of 100 gives right = 99,
    // while set 0 keeps its 0.
    EXPECT_EQ(context_->SetWritingArea(100, 50), 1);
    EXPECT_EQ(context_->InkSets()[1].writingArea.right, 99);
    EXPECT_EQ(context_->InkSets()[0].writingArea.right, 0);
}

TEST_F(RecognitionContextTest, RecognitionScalesTheInkIntoSixteenBits) {
    // 65534 does not fit a signed 16-bit value, so the ink is halved: 65534 becomes 32767, the
    // largest such value, and 1000 becomes 500. The second point shows that values already in
    // range scale by the same factor.
    const InkPoint far[] = {{65534, 0}, {1000, 1000}};
    context_->AddStroke(far, 2);
    context_->RecognizeOneCharacter();  // scales without resampling the strokes
    const auto& points = context_->InkSets()[0].strokes[0].points;
    EXPECT_EQ(points[0].x, 32767);
    EXPECT_EQ(points[1].x, 500);
}

TEST_F(RecognitionContextTest, SegmentationResultMapsCutKinds) {
    for (int i = 0; i < 4; ++i) context_->AddStroke(kStroke, 2);
    context_->Recognize();
    const std::int32_t kinds[] = {LineStart, NoCut, CertainCut, CandidateCut};
    // The kinds are set after Recognize because the strokes are not in the ink set before that.
    auto& strokes = context_->Ink()[0].strokes;
    for (int i = 0; i < 4; ++i) strokes[i].cutKind = kinds[i];
    const char* result = context_->GetSegmentationResult();
    // NoCut maps to 0, the same byte as the terminator, so five bytes are compared as a vector;
    // read as a C string they would end after the leading 3.
    EXPECT_EQ(std::vector<char>(result, result + 5), (std::vector<char>{3, 0, 2, 1, 0}));
    // Each call reads the strokes anew; a pending stroke is not among them.
    strokes[1].cutKind = CandidateCut;
    context_->AddStroke(kStroke, 2);
    result = context_->GetSegmentationResult();
    // With no NoCut left the result reads as a C string, and its length of four shows that the
    // fifth, pending stroke was left out.
    EXPECT_EQ(std::string(result), std::string({3, 1, 2, 1}));
}

TEST_F(RecognitionContextTest, InputLineAndGuideLines) {
    EXPECT_FALSE(context_->SetInputLinePosition(9, 3));
    EXPECT_TRUE(context_->SetInputLinePosition(3, 3));
    EXPECT_FALSE(context_->GuideLinesOn());
    context_->SetGuideLines(10, 40);
    EXPECT_TRUE(context_->GuideLinesOn());
    EXPECT_FALSE(engine_->Lattice().GuideLinesSet()) << "handed over when recognising";
    context_->SetHeavySegmentation(true);
    EXPECT_FALSE(engine_->Lattice().HeavySegmentation());
    context_->Recognize();
    EXPECT_TRUE(engine_->Lattice().GuideLinesSet());
    EXPECT_TRUE(engine_->Lattice().HeavySegmentation());
}

TEST_F(RecognitionContextTest, DictionaryAttachmentFallsBackToTheSearchesOwn) {
    Recognizer& search = engine_->Search();
    ContextDictionary* own = search.OwnDictionary();
    EXPECT_EQ(context_->AttachedDictionary(), own);
    auto dictionary = SmallDictionary();
    ContextDictionary other;
    EXPECT_EQ(context_->AttachDictionary(nullptr), 4);
    EXPECT_EQ(context_->AttachDictionary(dictionary.get()), 0);
    EXPECT_EQ(context_->AttachedDictionary(), dictionary.get());
    context_->Recognize();
    EXPECT_EQ(search.AttachedDictionary(), dictionary.get()) << "the search takes it when recognising";
    EXPECT_EQ(context_->DetachDictionary(&other), 0);
    EXPECT_EQ(context_->AttachedDictionary(), dictionary.get()) << "another dictionary changes nothing";
    // Detaching resets the search as well, without waiting for another recognition as attaching
    // does; otherwise the search would keep a pointer to a dictionary its owner may destroy.
    EXPECT_EQ(context_->DetachDictionary(dictionary.get()), 0);
    EXPECT_EQ(context_->AttachedDictionary(), own);
    EXPECT_EQ(search.AttachedDictionary(), own);
    EXPECT_EQ(context_->DetachDictionary(nullptr), 4);
}

TEST_F(RecognitionContextTest, WordsCodesAndWritingUseTheAttachedDictionary) {
    auto dictionary = SmallDictionary();
    context_->AttachDictionary(dictionary.get());
    // Shift-JIS bytes, two per character: lead 0x82 with trails 0xA0, 0xA2 and 0xA4. The three
    // characters yield one trigram, found when its index is not negative.
    context_->RegisterWord("\x82\xA0\x82\xA2\x82\xA4");
    EXPECT_GE(dictionary->FindTrigram(0x82A0, 0x82A2, 0x82A4), 0);
    // Narrows level 1 from the two codes of SmallDictionary to the one given, in the attached
    // dictionary itself.
    context_->SetRecognitionCodes("\x82\xA2");
    EXPECT_EQ(dictionary->Tables().level1Codes, (std::vector<std::uint16_t>{0x82A2}));

    // The call answers 0 whatever happens: what it did shows in the folder.
    testing::TempFolder out;
    context_->WriteDictionaries(out.Path().c_str());
    const auto written = ReadWholeFile(out.File(kContextDictionaryFileName));
    ASSERT_TRUE(written);
    std::int16_t level1 = 0;
    // Copied with memcpy because offset 15 is odd and a direct 16-bit read could be misaligned.
    // The expected 1 matches the single code SetRecognitionCodes left.
    std::memcpy(&level1, written->data() + 15, 2);
    EXPECT_EQ(level1, 1);
    context_->WriteDictionaries(out.File("missing").c_str());
    EXPECT_FALSE(FileExists(out.File(std::string("missing/") + kContextDictionaryFileName)));
    EXPECT_FALSE(DirectoryExists(out.File("missing")));
}

TEST_F(RecognitionContextTest, AttachedFiltersDecideTheCategories) {
    // One filter names a category and no codes, the other codes and category 0, so the category
    // and code queries can be checked apart.
    RecognitionFilter punctuation{9, {}};
    RecognitionFilter characters{0, {0x82A0, 0x82A2}};
    context_->AttachFilter(&punctuation);
    context_->AttachFilter(&punctuation);
    EXPECT_EQ(context_->Filters().size(), 1u) << "attached once";
    for (int category = 1; category <= 9; ++category)
        EXPECT_EQ(context_->GetCategory(category), category == 9 ? 1 : 0) << category;
    EXPECT_EQ(context_->GetCustomFilter(), nullptr);
    context_->AttachFilter(&characters);
    ASSERT_NE(context_->GetCustomFilter(), nullptr);
    EXPECT_STREQ(context_->GetCustomFilter(), "\x82\xA0\x82\xA2");
    context_->DetachAllFilters();
    EXPECT_TRUE(context_->Filters().empty());
    for (int category = 1; category <= 9; ++category) EXPECT_EQ(context_->GetCategory(category), 1) << category;
    EXPECT_EQ(context_->GetCustomFilter(), nullptr);
}

TEST_F(RecognitionContextTest, AFailedEngineAppliesNoFilter) {
    // The file must go before the second engine is built, as loading happens in the constructor;
    // engine_ was already built in SetUp.
    RemoveModel(kBinaryFeatureFileName);
    RecognitionEngine failed;
    ASSERT_TRUE(failed.Failed());
    RecognitionContextWithoutThread context(failed);
    RecognitionFilter punctuation{9, {}};
    context.AttachFilter(&punctuation);
    EXPECT_EQ(context.GetCategory(1), 1);
    EXPECT_EQ(context.GetRecognitionResult()->text, nullptr) << "a failed search has no text";
}

TEST_F(RecognitionContextTest, RegistrationsAndOneCharacterRecognitionCommitTheInk) {
    EXPECT_EQ(context_->RecognizeOneCharacter()->count, 0);
    EXPECT_FALSE(context_->RegisterCharacterSample(0x82A0));
    context_->AddStroke(kStroke, 2);
    // The registration is refused, yet the pending stroke is committed on the way, so the ink set
    // holds it afterwards.
    EXPECT_FALSE(context_->RegisterPrivateCharacter(0xF040, 1));
    EXPECT_EQ(context_->InkSets()[0].strokes.size(), 1u);
    context_->AddStroke(kStroke, 2);
    const TextResult* result = context_->RecognizeOneCharacter();
    EXPECT_EQ(result->text, nullptr);
    ASSERT_EQ(result->count, 1);
    EXPECT_EQ(result->first->lastStroke, 2) << "the stroke count";
    EXPECT_EQ(context_->InkSets()[0].strokes.size(), 2u);
    EXPECT_EQ(context_->GetPrivateCharacterCount(), 0);
    EXPECT_EQ(context_->GetPrivateCharacter(0), nullptr);
}

TEST_F(RecognitionContextTest, EmptyRecognitionResults) {
    context_->Recognize();  // no ink: no lattice
    const TextResult* text = context_->GetRecognitionResult();
    // No ink gives an empty string, unlike a failed search, whose text is null; callers can tell
    // the two apart.
    ASSERT_NE(text->text, nullptr);
    EXPECT_STREQ(text->text, "");
    EXPECT_EQ(text->count, 0);
    EXPECT_EQ(context_->GetCharacterBlocks(), nullptr);
    EXPECT_EQ(context_->ClearResult(), 0);
    EXPECT_EQ(context_->GetRecognitionResult()->first, nullptr);
}

}  // namespace
}  // namespace velmora
