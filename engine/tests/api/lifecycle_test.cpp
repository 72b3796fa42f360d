/*
 * Drives the exported global calls through their life cycle: refused before initialisation, usable
 * after it, refused again after closing. The calls share one library state and one stored error
 * code, so the order of steps matters and several tests first bring the code to a known value.
 * Load failures are provoked by removing or cutting files in the fixture's model folder, then
 * initialising and reading the answer, the code and the failure text. The resource directory set
 * beforehand decides where those files are looked for.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ApiFixture.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"

namespace velmora::testing {
namespace {

const std::string kContextImage = ModelImagePath(kContextDictionaryFileName);

// resize_file throws when the file is absent, so a wrong name ends the test instead of leaving the
// model set intact. A length above the file's size would extend it.
void Truncate(const std::string& path, std::size_t length) { std::filesystem::resize_file(path, length); }

TEST_F(EngineApiTest, GlobalCallsBeforeInitialisation) {
    EXPECT_EQ(VelmoraAddStroke(kSquareStroke, 4), 4);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    // The threading mode can be set before initialisation and stores success. That replaces the
    // code of the refused stroke, so the rest of this test uses the call as its reset.
    VelmoraSetThreadingMode(0);
    ASSERT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    VelmoraSetHiragana(0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS) << "category setters leave the code alone";
    EXPECT_EQ(VelmoraGetHiragana(), 0);
    EXPECT_EQ(VelmoraGetCustomFilter(), nullptr);
    // This refusal differs from the stroke's: the answer is 0, not 4, and the stored code stays at
    // success.
    EXPECT_EQ(VelmoraPrivateCharacterRegister(0xF040, 1), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    EXPECT_EQ(VelmoraSetRecognitionCode("\x82\xA0"), 4);
    EXPECT_EQ(VelmoraWriteDictionaries(models_.Path().c_str()), 4);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS) << "these two answer 4 without storing it";

    struct Case {
        const char* name;
        int (*call)();
    };
    // Lambdas without captures convert to plain function pointers, which lets calls with different
    // parameters share one loop.
    const Case intCalls[] = {
        {"AddBoundingBox", [] { return VelmoraAddBoundingBox(0, 0, 9, 9); }},
        {"ClearBoundingBox", [] { return VelmoraClearBoundingBox(); }},
        {"ClearAll", [] { return VelmoraClearAll(); }},
        {"SetOnlyOneLineRecognition", [] { return VelmoraSetOnlyOneLineRecognition(1); }},
        {"SetHeavySegment", [] { return VelmoraSetHeavySegment(1); }},
        {"RegisterWord", [] { return VelmoraRegisterWord("\x82\xA0\x82\xA2"); }},
    };
    for (const Case& c : intCalls) {
        // Without a reset in each round, the code stored by the previous row would satisfy the
        // check even if this call stored nothing.
        VelmoraSetThreadingMode(0);
        EXPECT_EQ(c.call(), 4) << c.name;
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << c.name;
    }
    VelmoraSetThreadingMode(0);
    EXPECT_EQ(VelmoraGetRecognitionResult(), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    VelmoraSetThreadingMode(0);
    VelmoraRecognize();
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
}

TEST_F(EngineApiTest, InitialisingTwiceChangesNothing) {
    ASSERT_EQ(VelmoraInitialize(), 1);
    ASSERT_EQ(VelmoraAddStroke(kSquareStroke, 4), 0);
    PresetErrorCode();
    // The preset code is VELMORA_BAD_ARGUMENT, so a repeated initialisation that stored success
    // would show up in the next check.
    EXPECT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << "not even the code";
}

TEST_F(EngineApiTest, MissingContextImageFailsUntilTheFileAppears) {
    const std::string image = ModelPath(kContextImage);
    // The bytes are kept before the removal so that the identical image can be put back later.
    const auto bytes = ReadWholeFile(image);
    ASSERT_TRUE(bytes);
    RemoveModel(kContextImage);
    EXPECT_EQ(VelmoraInitialize(), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
    EXPECT_EQ(VelmoraAddStroke(kSquareStroke, 4), 4) << "the library stays uninitialised";
    ASSERT_TRUE(WriteFileAtomically(image, *bytes));
    // A failed initialisation is not final: the next call reads the files again, with no close in
    // between.
    EXPECT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(VelmoraAddStroke(kSquareStroke, 4), 0);
}

TEST_F(EngineApiTest, CloseWithoutAndAfterInitialisation) {
    VelmoraSetThreadingMode(0);
    VelmoraClose();
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    ASSERT_EQ(VelmoraInitialize(), 1);
    VelmoraClose();
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    EXPECT_EQ(VelmoraClearAll(), 4) << "closed again";
    EXPECT_EQ(VelmoraInitialize(), 1) << "and initialised again";
}

TEST_F(EngineApiTest, ResourceDirectoryWithAndWithoutTrailingSlash) {
    EXPECT_EQ(VelmoraInitializeDirectory((models_.Path() + "/").c_str()), 0);
    EXPECT_EQ(VelmoraInitialize(), 1);
    // Closing is needed between the two spellings of the directory. Initialising an initialised
    // library changes nothing, so the second path would otherwise go untested.
    VelmoraClose();
    EXPECT_EQ(VelmoraInitializeDirectory(models_.Path().c_str()), 0);
    EXPECT_EQ(VelmoraInitialize(), 1);
    VelmoraClose();

    EXPECT_EQ(VelmoraInitializeDirectory(models_.File("missing").c_str()), 4);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    EXPECT_EQ(VelmoraInitializeDirectory(ModelPath(kContextImage).c_str()), 4) << "a file is no directory";
    EXPECT_EQ(VelmoraInitializeDirectory(nullptr), 4);
    // After three refused directories the models still load, which shows that a refusal does not
    // replace the directory set last.
    EXPECT_EQ(VelmoraInitialize(), 1) << "the old directory is kept";
}

TEST_F(EngineApiTest, ResourcePathsLongerThanTheBufferCountAsNotLoaded) {
    // A directory that fits (with its '/') but leaves no room for the model file names.
    std::string deep = models_.Path();
    while (deep.size() < 240) deep += "/dddddddddddddddddddd";
    deep.resize(245);
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    ASSERT_TRUE(WriteTestModelSet(deep));
    // Setting the directory succeeds because the path alone fits. The failure appears only once
    // file names have to be joined to it, in both the global initialisation and the creation of a
    // recognizer.
    ASSERT_EQ(VelmoraInitializeDirectory(deep.c_str()), 0);
    EXPECT_EQ(VelmoraInitialize(), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
    EXPECT_EQ(VelmoraCreateRecognizer(), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);

    // The length comes from many short components, since one name of 300 characters would exceed
    // the usual file name limit of 255 bytes.
    std::string tooLong = models_.Path();
    while (tooLong.size() < 300) tooLong += "/eeeeeeeeeeeeeeeeeeee";
    // The directory really exists, so the refusal below is due to its length and not to its
    // absence.
    ASSERT_TRUE(std::filesystem::create_directories(tooLong));
    EXPECT_EQ(VelmoraInitializeDirectory(tooLong.c_str()), 4) << "a directory that does not fit is refused";
}

TEST_F(EngineApiTest, EachMissingModelFileIsALoadFailure) {
    for (const TestModelFile& file : TestModelFiles()) {
        SCOPED_TRACE(file.fileName);
        // Each round starts from a full set, so exactly one file is missing when the library
        // initialises.
        ASSERT_TRUE(WriteTestModelSet(models_.Path()));
        RemoveModel(file.fileName);
        EXPECT_EQ(VelmoraInitialize(), 0);
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
        // A recognizer is created apart from the global initialisation. A file that not every
        // engine needs makes the global call fail but still leaves this one a usable handle.
        VelmoraRecognizerHandle engine = VelmoraCreateRecognizer();
        if (file.neededByEveryEngine) {
            EXPECT_EQ(engine, nullptr);
            EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
        } else {
            EXPECT_NE(engine, nullptr);
            EXPECT_EQ(VelmoraCloseRecognizer(engine), 0);
        }
        ASSERT_TRUE(WriteTestModelSet(models_.Path()));
        EXPECT_EQ(VelmoraInitialize(), 1) << "after the file is back";
        // Left open, the library would answer 1 in the next round without noticing the file
        // removed there.
        VelmoraClose();
    }
}

TEST_F(EngineApiTest, EachTruncatedModelFileIsALoadFailure) {
    for (const TestModelFile& file : TestModelFiles()) {
        const std::size_t size = file.contents().size();
        // A file of 1,000 bytes is cut to 0, 3, 500 and 999 bytes; the last cut demands that even
        // one lost byte is noticed. The contents must be longer than three bytes for each length
        // to be a real cut.
        for (std::size_t length : {std::size_t{0}, std::size_t{3}, size / 2, size - 1}) {
            SCOPED_TRACE(file.fileName + " cut to " + std::to_string(length));
            ASSERT_TRUE(WriteTestModelSet(models_.Path()));
            Truncate(ModelPath(file.fileName), length);
            EXPECT_EQ(VelmoraInitialize(), 0);
            EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
            VelmoraClose();
        }
    }
}

// Asks for the length with a null buffer, then fetches the text into a buffer one byte larger for
// the terminator, which the final resize drops. A length of 40 means 41 bytes passed and 40 kept.
// The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::string LoadFailureText() {
    const int length = VelmoraGetLoadFailure(nullptr, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    EXPECT_EQ(VelmoraGetLoadFailure(text.data(), static_cast<int>(text.size())), length);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

TEST_F(EngineApiTest, ALoadFailureNamesTheFileMissingOrBroken) {
    for (const TestModelFile& file : TestModelFiles()) {
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(file.fileName + (missing ? " missing" : " cut short"));
            ASSERT_TRUE(WriteTestModelSet(models_.Path()));
            if (missing) {
                RemoveModel(file.fileName);
            } else {
                Truncate(ModelPath(file.fileName), file.contents().size() / 2);
            }
            ASSERT_EQ(VelmoraInitialize(), 0);
            ASSERT_EQ(VelmoraGetErrorCode(), VELMORA_LOAD_FAILURE);
            const std::string text = LoadFailureText();
            // The full path is searched for, so naming the file without its folder would not be
            // enough.
            EXPECT_NE(text.find(ModelPath(file.fileName)), std::string::npos) << text;
            VelmoraClose();
        }
    }
}

TEST_F(EngineApiTest, TheLoadFailureIsCutBeforeACharacterAndSetsNoCode) {
    const std::string folder = models_.File("\u30E2\u30C7\u30EB");  // a folder named in Japanese
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_TRUE(WriteTestModelSet(folder));
    std::filesystem::remove(folder + "/" + kContextImage);
    ASSERT_EQ(VelmoraInitializeDirectory(folder.c_str()), 0);
    ASSERT_EQ(VelmoraInitialize(), 0);
    const std::string whole = LoadFailureText();
    // This also guarantees that the search for the folder's first character below finds a
    // position.
    ASSERT_NE(whole.find(folder + "/" + kContextImage), std::string::npos) << whole;

    PresetErrorCode();
    // Room for the text up to the folder's name and one byte of its first character.
    const std::size_t before = whole.find("\u30E2");
    char text[512];
    // The filler makes bytes the call failed to write visible in the comparison.
    std::memset(text, 'x', sizeof text);
    // If the folder's name starts at byte 10, the size passed is 12: ten bytes of text, one byte
    // of a three-byte character and the terminator. The stray byte must be dropped, leaving ten,
    // while the answer is still the length of the whole text.
    EXPECT_EQ(VelmoraGetLoadFailure(text, static_cast<int>(before + 2)), static_cast<int>(whole.size()));
    EXPECT_EQ(std::string(text), whole.substr(0, before));
    // A size of 1 has room for the terminator alone, so the text becomes empty and the full length
    // is still returned.
    EXPECT_EQ(VelmoraGetLoadFailure(text, 1), static_cast<int>(whole.size()));
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << "left as it was";
}

TEST_F(EngineApiTest, ThreadingModeOneStillInitialises) {
    // The mode is set before initialising, and a stroke and a recognition follow, so it is
    // exercised beyond the start-up.
    EXPECT_EQ(VelmoraSetThreadingMode(1), 0);
    EXPECT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(VelmoraAddStroke(kSquareStroke, 4), 0);
    VelmoraRecognize();
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

}  // namespace
}  // namespace velmora::testing
