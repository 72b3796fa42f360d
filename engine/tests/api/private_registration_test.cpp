// Private-character registration through the exported interface: the ink of the context is the
// sample; the list, its entries and its count come back as records; registrations survive
// closing and initialising again; refusals give their documented results.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "ApiFixture.h"
#include "Common/ModelFileNames.h"
#include "VelmoraRecognizer.h"

namespace velmora::testing {
namespace {

constexpr int kPunctuationValue = 9;  // the user value of the punctuation category
const InkPoint kVee[] = {{20, 20}, {50, 80}, {80, 20}};
const InkPoint kBar[] = {{30, 50}, {70, 50}};

std::vector<int> GlobalCodes() {
    std::vector<int> codes;
    for (int i = 0; i < VelmoraGetPrivateCharacterRegisterCount(); ++i)
        codes.push_back(static_cast<std::uint16_t>(VelmoraGetOnePrivateCharacterRegister(i)->code));
    return codes;
}

TEST_F(InitialisedEngineTest, ARegisteredCharacterComesBackThroughTheGlobalFamilyAndAfterReinitialising) {
    ASSERT_EQ(VelmoraAddStroke(kVee, 3), 0);
    ASSERT_EQ(VelmoraAddStroke(kBar, 2), 0);
    EXPECT_EQ(VelmoraPrivateCharacterRegister(0xF041, kPunctuationValue), 1);
    VelmoraClearAll();
    ASSERT_EQ(VelmoraAddStroke(kBar, 2), 0);
    EXPECT_EQ(VelmoraPrivateCharacterRegister(0xF9FC, 3), 1);

    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(GlobalCodes(), (std::vector<int>{0xF041, 0xF9FC})) << pass;
        const PrivateCharacterList* list = VelmoraGetPrivateCharacterRegister();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 2);
        EXPECT_EQ(list->entries, VelmoraGetOnePrivateCharacterRegister(0));
        const PrivateCharacterEntry& first = list->entries[0];
        EXPECT_EQ(first.userValue, kPunctuationValue);
        ASSERT_EQ(first.strokeCount, 2);
        ASSERT_EQ(first.strokes[0].count, 3);
        EXPECT_EQ(first.strokes[0].points[1].x, 50);
        EXPECT_EQ(first.strokes[0].points[1].y, 80);
        EXPECT_EQ(first.strokes[1].count, 2);
        EXPECT_EQ(list->entries[1].userValue, 3);
        EXPECT_EQ(VelmoraGetOnePrivateCharacterRegister(2), nullptr);
        EXPECT_EQ(VelmoraGetOnePrivateCharacterRegister(-1), nullptr);
        VelmoraClose();
        ASSERT_EQ(VelmoraInitialize(), 1);
    }

    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF041), 1);
    EXPECT_EQ(GlobalCodes(), (std::vector<int>{0xF9FC}));
    VelmoraClose();
    ASSERT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(GlobalCodes(), (std::vector<int>{0xF9FC}));
}

// What a registration taught the offline models is loaded again with the engine, so the next
// registration finds the dictionaries in step with their index.
TEST_F(InitialisedEngineTest, RegistrationsAfterReinitialisingBuildOnTheEarlierOnes) {
    ASSERT_EQ(VelmoraAddStroke(kVee, 3), 0);
    ASSERT_EQ(VelmoraAddStroke(kBar, 2), 0);
    ASSERT_EQ(VelmoraPrivateCharacterRegister(0xF041, kPunctuationValue), 1);
    VelmoraClose();
    ASSERT_EQ(VelmoraInitialize(), 1);

    ASSERT_EQ(VelmoraAddStroke(kBar, 2), 0);
    EXPECT_EQ(VelmoraPrivateCharacterRegister(0xF042, 3), 1);
    EXPECT_EQ(GlobalCodes(), (std::vector<int>{0xF041, 0xF042}));
    VelmoraClose();
    ASSERT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(GlobalCodes(), (std::vector<int>{0xF041, 0xF042}));
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF041), 1);
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF042), 1);
}

// Only the punctuation category on: the test models know no punctuation, so the registered
// characters of user value 9 are all there is to read. The first character read, 0 for none.
int ReadAsPunctuation(const std::vector<std::vector<InkPoint>>& drawing) {
    for (auto set : {VelmoraSetHiragana, VelmoraSetKatakana, VelmoraSetAlphabet, VelmoraSetJis1Kanji,
                     VelmoraSetJis2Kanji, VelmoraSetNumeric, VelmoraSetSymbol, VelmoraSetGreek})
        set(0);
    VelmoraSetPunctuation(1);
    VelmoraClearBoundingBox();
    VelmoraAddBoundingBox(0, 0, 100, 100);
    VelmoraClearAll();
    for (const auto& stroke : drawing) VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size()));
    VelmoraRecognize();
    const TextResult* result = VelmoraGetRecognitionResult();
    if (!result || result->count < 1) return 0;
    return result->first[0].codes[0];
}

// One stroke through the corners, a point every two units or so as a pen gives them (the
// lattice reads the strokes as segmentation resampled them).
std::vector<std::vector<InkPoint>> PenStroke(const std::vector<InkPoint>& corners) {
    std::vector<InkPoint> points;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        for (int k = 0; k < 30; ++k)
            points.push_back({corners[i].x + (corners[i + 1].x - corners[i].x) * k / 30,
                              corners[i].y + (corners[i + 1].y - corners[i].y) * k / 30});
    points.push_back(corners.back());
    return {points};
}

// A plain copy of the model folder gives the files new times in whatever order it copies them,
// here every image after every other file; the registrations come along and are read there.
TEST_F(EngineApiTest, RegistrationsSurviveACopyOfTheModelFolderThatDoesNotKeepTheFileTimes) {
    const auto zed = PenStroke({{20, 20}, {80, 20}, {20, 80}, {80, 80}});
    const auto vee = PenStroke({{20, 20}, {50, 80}, {80, 20}});
    const auto bar = PenStroke({{10, 50}, {90, 50}});
    ASSERT_EQ(VelmoraInitialize(), 1);
    for (const auto& [drawing, code] : {std::pair{zed, 0xF041}, std::pair{vee, 0xF042}}) {
        VelmoraClearAll();
        for (const auto& stroke : drawing) ASSERT_EQ(VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size())), 0);
        ASSERT_EQ(VelmoraPrivateCharacterRegister(code, kPunctuationValue), 1);
    }
    VelmoraClose();

    namespace fs = std::filesystem;
    TempFolder copy;
    fs::copy(models_.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    for (const auto& entry : fs::directory_iterator(copy.Path()))
        if (entry.path().extension() == kModelImageSuffix) fs::last_write_time(entry.path(), later);

    ASSERT_EQ(VelmoraInitializeDirectory(copy.Path().c_str()), 0);
    ASSERT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(GlobalCodes(), (std::vector<int>{0xF041, 0xF042}));
    EXPECT_EQ(ReadAsPunctuation(zed), 0xF041);
    EXPECT_EQ(ReadAsPunctuation(vee), 0xF042);
    // The copy takes further registrations.
    VelmoraClearAll();
    ASSERT_EQ(VelmoraAddStroke(bar[0].data(), static_cast<int>(bar[0].size())), 0);
    EXPECT_EQ(VelmoraPrivateCharacterRegister(0xF043, kPunctuationValue), 1);
    EXPECT_EQ(ReadAsPunctuation(bar), 0xF043);
    EXPECT_EQ(ReadAsPunctuation(zed), 0xF041);
    EXPECT_EQ(ReadAsPunctuation(vee), 0xF042);
}

// The first candidate of the first character read; 0 when nothing is read.
int ReadCode(const std::vector<std::vector<InkPoint>>& drawing) {
    VelmoraClearBoundingBox();
    VelmoraAddBoundingBox(0, 0, 100, 100);
    VelmoraClearAll();
    for (const auto& stroke : drawing) VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size()));
    VelmoraRecognize();
    const TextResult* result = VelmoraGetRecognitionResult();
    return result && result->count > 0 ? result->first[0].codes[0] : 0;
}

// After a restriction to an empty text nothing is admitted until a filter changes; a refused
// registration is no such change.
TEST_F(InitialisedEngineTest, ARefusedRegistrationLeavesTheFilterAsItWas) {
    const auto one = PenStroke({{10, 50}, {90, 50}});  // a character of the test models
    ASSERT_EQ(ReadCode(one), 0x88EA);
    ASSERT_EQ(VelmoraSetRecognitionCode(""), 0);
    ASSERT_EQ(ReadCode(one), 0) << "nothing admitted";
    struct Case {
        int code;
        const char* why;
    } const refused[] = {{0xF07F, "low byte 0x7F"}, {0xF040, "a class of the models"}, {0x88EA, "not a private code"}};
    for (const Case& c : refused) {
        VelmoraClearAll();
        VelmoraAddStroke(one[0].data(), static_cast<int>(one[0].size()));
        EXPECT_EQ(VelmoraPrivateCharacterRegister(c.code, 1), 0) << c.why;
        EXPECT_EQ(ReadCode(one), 0) << c.why;
    }
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0x88EA), 0);
    EXPECT_EQ(ReadCode(one), 0) << "a refused removal";
    VelmoraSetHiragana(1);  // a filter change admits again
    VelmoraSetJis1Kanji(1);
    EXPECT_EQ(ReadCode(one), 0x88EA);
}

TEST_F(InitialisedEngineTest, GlobalRefusalsAnswerZeroAndStoreNoCode) {
    ASSERT_EQ(VelmoraAddStroke(kVee, 3), 0);
    PresetErrorCode();
    for (int code : {0xF040 /* a class of the models */, 0xF07F, 0xF03F, 0xFA40, 0x88EA})
        EXPECT_EQ(VelmoraPrivateCharacterRegister(code, 1), 0) << std::hex << code;
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0x88EA), 0);
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF042), 1) << "not registered: nothing to do";
    EXPECT_EQ(VelmoraGetPrivateCharacterRegisterCount(), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << "left as it was";
}

TEST_F(EngineApiTest, WithoutADefaultContextTheGlobalRowsDoNothing) {
    EXPECT_EQ(VelmoraPrivateCharacterRegister(0xF041, 1), 0);
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF041), 0);
    EXPECT_EQ(VelmoraGetPrivateCharacterRegisterCount(), 0);
    EXPECT_EQ(VelmoraGetOnePrivateCharacterRegister(0), nullptr);
    EXPECT_EQ(VelmoraGetPrivateCharacterRegister(), nullptr);
}

using PrivateRegistrationHandleTest = HandleContextTest;

TEST_F(PrivateRegistrationHandleTest, RegistrationAndRemovalWithTheirCodes) {
    EXPECT_EQ(VelmoraRegisterPrivateCharacter(context_, 0xF041, 2), 5) << "no ink";
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_REFUSED);
    ASSERT_EQ(VelmoraAddPoints(context_, kVee, 3), 0);
    EXPECT_EQ(VelmoraRegisterPrivateCharacter(context_, 0xF041, 2), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    struct Case {
        int code;
        const char* why;
    } const refused[] = {{0xF041, "registered already"}, {0xF040, "a class of the models"}, {0xF07F, "low byte 0x7F"}};
    for (const Case& c : refused) {
        EXPECT_EQ(VelmoraRegisterPrivateCharacter(context_, c.code, 2), 5) << c.why;
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_REFUSED) << c.why;
    }
    EXPECT_EQ(VelmoraGetPrivateCharacterCount(context_), 1);
    const PrivateCharacterEntry* entry = VelmoraGetOnePrivateCharacter(context_, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(static_cast<std::uint16_t>(entry->code), 0xF041);
    EXPECT_EQ(VelmoraGetOnePrivateCharacter(context_, 1), nullptr);
    EXPECT_EQ(VelmoraGetPrivateCharacter(context_)->entries, entry);

    // A second context on the same engine sees the same register.
    VelmoraContextHandle other = VelmoraCreateRecognitionContext(engine_);
    EXPECT_EQ(VelmoraGetPrivateCharacterCount(other), 1);
    VelmoraCloseRecognitionContext(other);

    EXPECT_EQ(VelmoraUnregisterPrivateCharacter(context_, 0x88EA), 5) << "not a private code";
    EXPECT_EQ(VelmoraUnregisterPrivateCharacter(context_, 0xF041), 0);
    EXPECT_EQ(VelmoraUnregisterPrivateCharacter(context_, 0xF041), 0) << "gone already";
    EXPECT_EQ(VelmoraGetPrivateCharacterCount(context_), 0);
    EXPECT_EQ(VelmoraGetOnePrivateCharacter(context_, 0), nullptr);
}

}  // namespace
}  // namespace velmora::testing
