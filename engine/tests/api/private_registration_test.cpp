// Private-character registration through the exported interface: the ink of the context is the
// sample; the list, its entries and its count come back as records; registrations survive
// closing and initialising again; refusals give their documented results.
#include <gtest/gtest.h>

#include <vector>

#include "ApiFixture.h"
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

TEST_F(InitialisedEngineTest, GlobalRefusalsAnswerZeroAndStoreNoCode) {
    ASSERT_EQ(VelmoraAddStroke(kVee, 3), 0);
    PresetErrorCode();
    for (int code : {0xF040 /* a class of the models */, 0xF07F, 0xF03F, 0xFA40, 0x88EA})
        EXPECT_EQ(VelmoraPrivateCharacterRegister(code, 1), 0) << std::hex << code;
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0x88EA), 0);
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF042), 1) << "not registered: nothing to do";
    EXPECT_EQ(VelmoraGetPrivateCharacterRegisterCount(), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), 4) << "left as it was";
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
    EXPECT_EQ(VelmoraGetErrorCode(), 5);
    ASSERT_EQ(VelmoraAddPoints(context_, kVee, 3), 0);
    EXPECT_EQ(VelmoraRegisterPrivateCharacter(context_, 0xF041, 2), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), 0);
    struct Case {
        int code;
        const char* why;
    } const refused[] = {{0xF041, "registered already"}, {0xF040, "a class of the models"}, {0xF07F, "low byte 0x7F"}};
    for (const Case& c : refused) {
        EXPECT_EQ(VelmoraRegisterPrivateCharacter(context_, c.code, 2), 5) << c.why;
        EXPECT_EQ(VelmoraGetErrorCode(), 5) << c.why;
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
