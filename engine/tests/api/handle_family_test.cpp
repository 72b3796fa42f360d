/*
 * These tests pass explicit engine, context, dictionary and filter handles to the calls and check
 * both the answer and the error code stored beside it. The fixture supplies the open engine and
 * context; further handles are made from that engine and closed by the test that made them. Ink
 * collects in a context until it is cleared, and recognition turns it into blocks that the result
 * links by id. Refusals show up as 4 or as a null or zero answer, so the stored code is what tells
 * a refusal from an empty outcome.
 */
#include <filesystem>

#include "ApiFixture.h"
#include "Common/ModelFileNames.h"

namespace velmora::testing {
namespace {

using HandleFamilyTest = HandleContextTest;

TEST_F(HandleFamilyTest, NullHandlesAreRefusedWithCodeFour) {
    struct Case {
        const char* name;
        // One function type has to fit calls that return a status, a count or a pointer, so the
        // lambdas widen the answer to long long. Pointer results are first compared with nullptr:
        // an expected 0 there means that null came back, while 4 is a status the call returned
        // itself.
        long long (*call)();
        long long expected;
    };
    const Case cases[] = {
        {"CloseRecognizer", [] { return (long long)VelmoraCloseRecognizer(nullptr); }, 4},
        {"CreateRecognitionContext", [] { return (long long)(VelmoraCreateRecognitionContext(nullptr) != nullptr); },
         0},
        {"CloseRecognitionContext", [] { return (long long)VelmoraCloseRecognitionContext(nullptr); }, 4},
        {"CloseDictionary", [] { return (long long)VelmoraCloseDictionary(nullptr); }, 4},
        {"CloseRecognitionFilter", [] { return (long long)VelmoraCloseRecognitionFilter(nullptr); }, 4},
        {"AttachDictionary", [] { return (long long)VelmoraAttachDictionary(nullptr, nullptr); }, 4},
        {"DetachDictionary", [] { return (long long)VelmoraDetachDictionary(nullptr, nullptr); }, 4},
        {"AttachFilter", [] { return (long long)VelmoraAttachFilter(nullptr, nullptr); }, 4},
        {"DetachFilter", [] { return (long long)VelmoraDetachFilter(nullptr); }, 4},
        {"AddBounding", [] { return (long long)VelmoraAddBounding(nullptr, 0, 0, 1, 1); }, 4},
        {"ClearBounding", [] { return (long long)VelmoraClearBounding(nullptr); }, 4},
        {"AddPoints", [] { return (long long)VelmoraAddPoints(nullptr, kSquareStroke, 4); }, 4},
        {"Clear", [] { return (long long)VelmoraClear(nullptr); }, 4},
        {"SetOneLineRecognition", [] { return (long long)VelmoraSetOneLineRecognition(nullptr, 1); }, 4},
        {"SetHeavySegmentation", [] { return (long long)VelmoraSetHeavySegmentation(nullptr, 1); }, 4},
        {"SetRecognitionCodes", [] { return (long long)VelmoraSetRecognitionCodes(nullptr, ""); }, 4},
        {"SetInputLinePosition", [] { return (long long)VelmoraSetInputLinePosition(nullptr, 1, 2); }, 4},
        {"SetGuideLines", [] { return (long long)VelmoraSetGuideLines(nullptr, 1, 2); }, 4},
        {"ContextRecognize", [] { return (long long)(VelmoraContextRecognize(nullptr) != nullptr); }, 0},
        {"GetCharacterBlock", [] { return (long long)(VelmoraGetCharacterBlock(nullptr) != nullptr); }, 0},
        {"RegisterPrivateCharacter", [] { return (long long)VelmoraRegisterPrivateCharacter(nullptr, 1, 1); }, 4},
        {"UnregisterPrivateCharacter", [] { return (long long)VelmoraUnregisterPrivateCharacter(nullptr, 1); }, 4},
        {"GetPrivateCharacterCount", [] { return (long long)VelmoraGetPrivateCharacterCount(nullptr); }, 0},
        {"GetOnePrivateCharacter", [] { return (long long)(VelmoraGetOnePrivateCharacter(nullptr, 0) != nullptr); }, 0},
        {"GetPrivateCharacter", [] { return (long long)(VelmoraGetPrivateCharacter(nullptr) != nullptr); }, 0},
        {"CharacterRegister", [] { return (long long)VelmoraCharacterRegister(nullptr, nullptr, 1); }, 4},
        {"NewCharacterRegister", [] { return (long long)VelmoraNewCharacterRegister(nullptr); }, 4},
        {"RegisterString", [] { return (long long)VelmoraRegisterString(nullptr, nullptr, 1); }, 4},
        {"CreateFilterWithCategory",
         [] { return (long long)(VelmoraCreateRecognitionFilterWithCategory(nullptr, 1) != nullptr); }, 0},
        {"CreateDictionary", [] { return (long long)(VelmoraCreateDictionary(nullptr, "x") != nullptr); }, 0},
    };
    for (const Case& c : cases) {
        // This call leaves the error code at success, so the bad-argument code checked afterwards
        // must come from the call under test. Without it, a call that stored nothing would pass on
        // the code left by the case before it.
        VelmoraSetThreadingMode(0);
        EXPECT_EQ(c.call(), c.expected) << c.name;
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << c.name;
    }
    VelmoraSetThreadingMode(0);
    VelmoraRecognizeWithoutResult(nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    // The reset matters here too: the code is still bad argument from the call above, and success
    // can be expected only after it has been overwritten.
    VelmoraSetThreadingMode(0);
    EXPECT_EQ(VelmoraGetSegmentationResult(nullptr), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS) << "the segmentation result stores no code";
}

TEST_F(HandleFamilyTest, GuideLinesAndInputLineNeedAnIncreasingPair) {
    // The second value must be strictly greater than the first: 5,5 is refused just like 9,3. The
    // sign does not matter, as -10,-9 is accepted. The expected value serves twice, since the
    // returned status and the stored error code agree.
    const struct {
        int16_t a, b;
        int expected;
    } cases[] = {{5, 5, 4}, {9, 3, 4}, {3, 9, 0}, {-10, -9, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(VelmoraSetGuideLines(context_, c.a, c.b), c.expected) << c.a << "," << c.b;
        EXPECT_EQ(VelmoraGetErrorCode(), c.expected);
        EXPECT_EQ(VelmoraSetInputLinePosition(context_, c.a, c.b), c.expected) << c.a << "," << c.b;
        EXPECT_EQ(VelmoraGetErrorCode(), c.expected);
    }
}

TEST_F(HandleFamilyTest, ABoxedStrokeGivesOneBlockOnThePath) {
    EXPECT_EQ(VelmoraClear(context_), 0);
    EXPECT_EQ(VelmoraAddBounding(context_, 0, 0, 99, 99), 0);
    EXPECT_EQ(VelmoraAddPoints(context_, kSquareStroke, 4), 0);
    EXPECT_EQ(VelmoraAddPoints(context_, nullptr, 0), 0) << "an empty stroke";
    EXPECT_EQ(VelmoraAddPoints(context_, nullptr, 2), 4);
    const RecognitionResult* result = VelmoraContextRecognize(context_);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->characterCount, 1);
    ASSERT_EQ(result->blockCount, 1) << "one box, one stroke: one hypothesis";
    EXPECT_EQ(result->blockIds[0], 0);
    EXPECT_EQ(result->blocks[0].firstStroke, 0);
    EXPECT_EQ(result->blocks[0].lastStroke, 0);
    // The entry after the last block is readable and marked by a first stroke of -1, so a caller
    // can walk the list without the count.
    EXPECT_EQ(result->blocks[1].firstStroke, -1);
    // Fetching the blocks does not recognise again or make a copy; it hands back the very pointer
    // that the recognition returned.
    EXPECT_EQ(VelmoraGetCharacterBlock(context_), result);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    VelmoraRecognizeWithoutResult(context_);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    const char* segmentation = VelmoraGetSegmentationResult(context_);
    ASSERT_NE(segmentation, nullptr);
    EXPECT_EQ(VelmoraClear(context_), 0);
    // The text is fetched again because the pointer from before the clear may no longer describe
    // the context. With no ink the answer is an empty string, not null.
    segmentation = VelmoraGetSegmentationResult(context_);
    ASSERT_NE(segmentation, nullptr);
    EXPECT_EQ(segmentation[0], 0) << "no stroke after Clear";
}

TEST_F(HandleFamilyTest, OneCharacterRecognitionNeedsRoomForTwentyFiveCandidates) {
    char storage[25][8] = {};
    char* texts[25];
    // The call writes through an array of pointers, so each entry has to point at its own 8-byte
    // row of storage before the call.
    for (int i = 0; i < 25; ++i) texts[i] = storage[i];
    double scores[25] = {};
    ASSERT_EQ(VelmoraAddPoints(context_, kSquareStroke, 4), 0);
    // Room for 24 is refused outright instead of being filled with fewer candidates. The count
    // returned is 0 in both refusals, so the error code has to be checked as well.
    EXPECT_EQ(VelmoraOneCharacterRecognize(context_, texts, scores, 24), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    EXPECT_EQ(VelmoraOneCharacterRecognize(context_, nullptr, scores, 25), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    EXPECT_GT(VelmoraOneCharacterRecognize(context_, texts, scores, 25), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

TEST_F(HandleFamilyTest, CharacterFiltersNeedEveryCharacterToHaveACode) {
    // Characters of the test models; the conversion goes through the offline model's index.
    const char* known[] = {"く", "し"};
    const char* withUnknown[] = {"く", "\xF0\x9F\x98\x80", "し"};
    const char* withNull[] = {"く", nullptr};
    VelmoraFilterHandle filter = VelmoraCreateRecognitionFilterWithCharacters(engine_, known, 2);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    // One character without a code, even between two that have one, makes the whole call fail; no
    // filter of the remaining characters is built. A null entry, a zero count and a null engine
    // also give no filter.
    EXPECT_EQ(VelmoraCreateRecognitionFilterWithCharacters(engine_, withUnknown, 3), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    EXPECT_EQ(VelmoraCreateRecognitionFilterWithCharacters(engine_, withNull, 2), nullptr);
    EXPECT_EQ(VelmoraCreateRecognitionFilterWithCharacters(engine_, known, 0), nullptr);
    EXPECT_EQ(VelmoraCreateRecognitionFilterWithCharacters(nullptr, known, 2), nullptr);

    VelmoraFilterHandle category = VelmoraCreateRecognitionFilterWithCategory(engine_, 42);
    ASSERT_NE(category, nullptr) << "any category value makes a filter";
    EXPECT_EQ(VelmoraAttachFilter(context_, filter), 0);
    // Attaching the same filter again and then a different one needs no detach in between. A null
    // filter is refused with 4, so it cannot be used to detach. A single detach follows before
    // both filters are closed.
    EXPECT_EQ(VelmoraAttachFilter(context_, filter), 0);
    EXPECT_EQ(VelmoraAttachFilter(context_, category), 0);
    EXPECT_EQ(VelmoraAttachFilter(context_, nullptr), 4);
    EXPECT_EQ(VelmoraDetachFilter(context_), 0);
    EXPECT_EQ(VelmoraCloseRecognitionFilter(filter), 0);
    EXPECT_EQ(VelmoraCloseRecognitionFilter(category), 0);
}

TEST_F(HandleFamilyTest, DictionariesLoadByPathAndAttach) {
    const std::string path = ModelPath(kContextDictionaryFileName);
    EXPECT_EQ(VelmoraCreateDictionary(nullptr, path.c_str()), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << "a null engine wins over an existing file";
    EXPECT_EQ(VelmoraCreateDictionary(engine_, ModelPath("absent").c_str()), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
    // The folder is created under the image file name that belongs to "folder", so loading by that
    // name finds a directory where it expects a file. This gives the same load failure as a name
    // with nothing behind it.
    std::filesystem::create_directory(ModelPath(ModelImagePath("folder")));
    EXPECT_EQ(VelmoraCreateDictionary(engine_, ModelPath("folder").c_str()), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE) << "a folder in place of the image cannot be loaded either";
    VelmoraDictionaryHandle dictionary = VelmoraCreateDictionary(engine_, path.c_str());
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    EXPECT_EQ(VelmoraAttachDictionary(context_, dictionary), 0);
    EXPECT_EQ(VelmoraAttachDictionary(context_, nullptr), 4);
    EXPECT_EQ(VelmoraSetRecognitionCodes(context_, "\x82\xA0"), 0);
    // The dictionary is detached before it is closed, so the context holds no handle to a closed
    // dictionary when it recognises below.
    EXPECT_EQ(VelmoraDetachDictionary(context_, dictionary), 0);
    EXPECT_EQ(VelmoraCloseDictionary(dictionary), 0);
    EXPECT_EQ(VelmoraAddPoints(context_, kSquareStroke, 4), 0);
    VelmoraRecognizeWithoutResult(context_);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS) << "the context went back to the search's own dictionary";
}

TEST_F(HandleFamilyTest, CharacterRegistrationsNeedACodeForEveryCharacter) {
    const char* known[] = {"く", "し", "一"};
    const char* secondUnknown[] = {"く", "\xF0\x9F\x98\x80", "一"};
    ASSERT_EQ(VelmoraAddPoints(context_, kSquareStroke, 4), 0);
    // The first and third characters are known, yet the one in the middle makes the call answer 4.
    // The same list without it is accepted, which shows that the refusal is not about the ink or
    // the context.
    EXPECT_EQ(VelmoraCharacterRegister(context_, secondUnknown, 3), 4);
    EXPECT_EQ(VelmoraCharacterRegister(context_, known, 3), 0) << "one more sample of each";
    EXPECT_EQ(VelmoraNewCharacterRegister(context_), 0);
    EXPECT_EQ(VelmoraRegisterString(context_, secondUnknown, 3), 4);
    // An empty string of characters is refused even though the pointer itself is valid.
    EXPECT_EQ(VelmoraRegisterString(context_, known, 0), 4);
    EXPECT_EQ(VelmoraRegisterString(context_, known, 3), 0);
}

TEST_F(HandleFamilyTest, RecognisingAfterAnotherContextOfTheEngineClosed) {
    VelmoraContextHandle second = VelmoraCreateRecognitionContext(engine_);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(VelmoraAddPoints(second, kSquareStroke, 4), 0);
    VelmoraRecognizeWithoutResult(second);
    // The second context is closed after it has recognised, while the engine stays open. Whatever
    // the two contexts share through the engine must outlive that close, or the recognition on the
    // first context below would fail.
    EXPECT_EQ(VelmoraCloseRecognitionContext(second), 0);
    EXPECT_EQ(VelmoraAddPoints(context_, kSquareStroke, 4), 0);
    const RecognitionResult* result = VelmoraContextRecognize(context_);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->characterCount, 1);
}

}  // namespace
}  // namespace velmora::testing
