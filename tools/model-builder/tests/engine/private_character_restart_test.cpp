// Private characters registered on a built model set: the register and the models the
// registration rewrote are loaded again after a restart, further registrations are accepted
// after it, and a removal lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DeterministicRandom.h"
#include "EngineReading.h"
#include "ModelStrokes.h"
#include "TempFolder.h"
#include "TestModelSet.h"

namespace velmora::modelbuilder {
namespace {

constexpr int kBox = 200;
constexpr int kUserValue = 9;  // a category that the default engine keeps on

// Shapes no kana or kanji of the set looks like, in a box of kBox pixels.
PenCharacter Star() {
    PenCharacter pen{kBox, {{}}};
    for (int i = 0; i <= 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        pen.strokes[0].push_back(
            {static_cast<int>(100 + 80 * std::cos(angle)), static_cast<int>(100 + 80 * std::sin(angle))});
    }
    return pen;
}

PenCharacter Spiral() {
    PenCharacter pen{kBox, {{}}};
    for (int i = 0; i <= 60; ++i) {
        const double angle = i * 0.35, radius = 10 + i * 1.3;
        pen.strokes[0].push_back(
            {static_cast<int>(100 + radius * std::cos(angle)), static_cast<int>(100 + radius * std::sin(angle))});
    }
    return pen;
}

PenCharacter Circle() {
    PenCharacter pen{kBox, {{}}};
    for (int i = 0; i <= 40; ++i) {
        const double angle = i * 2 * M_PI / 40;
        pen.strokes[0].push_back(
            {static_cast<int>(100 + 70 * std::cos(angle)), static_cast<int>(100 + 70 * std::sin(angle))});
    }
    return pen;
}

// The pen character as the context's ink (no writing box), then registered under `code`.
bool Register(const PenCharacter& pen, int code) {
    VelmoraClearAll();
    VelmoraClearBoundingBox();
    for (const auto& stroke : pen.strokes) {
        const std::vector<InkPoint> ink = testing::ToInk(stroke);
        VelmoraAddStroke(ink.data(), static_cast<int>(ink.size()));
    }
    return VelmoraPrivateCharacterRegister(code, kUserValue) == 1;
}

class PrivateCharacterRestart : public ::testing::Test {
protected:
    void SetUp() override {
        VelmoraClose();
        // Registration rewrites model files: a copy of the shared set, so other tests keep theirs.
        testing::SharedSmallModelSet().CopyInto(folder_.Path());
        ASSERT_EQ(VelmoraInitializeDirectory(folder_.Path().c_str()), 0);
        ASSERT_EQ(VelmoraInitialize(), 1);
    }
    void TearDown() override { VelmoraClose(); }

    static void Restart() {
        VelmoraClose();
        ASSERT_EQ(VelmoraInitialize(), 1);
    }

private:
    velmora::testing::TempFolder folder_;
};

std::vector<int> RegisteredCodes() {
    std::vector<int> codes;
    for (int i = 0; i < VelmoraGetPrivateCharacterRegisterCount(); ++i)
        codes.push_back(static_cast<std::uint16_t>(VelmoraGetOnePrivateCharacterRegister(i)->code));
    return codes;
}

TEST_F(PrivateCharacterRestart, RegistrationsLastAcrossRestartsAndMoreAreAcceptedAfterThem) {
    ASSERT_TRUE(Register(Star(), 0xF040));
    ASSERT_TRUE(Register(Spiral(), 0xF041));

    Restart();
    EXPECT_EQ(RegisteredCodes(), (std::vector<int>{0xF040, 0xF041}));
    EXPECT_TRUE(Register(Circle(), 0xF042)) << "a registration after the restart";
    EXPECT_FALSE(Register(Circle(), 0xF041)) << "a code registered before the restart is still taken";

    Restart();
    EXPECT_EQ(RegisteredCodes(), (std::vector<int>{0xF040, 0xF041, 0xF042}));
    EXPECT_EQ(VelmoraPrivateCharacterUnregister(0xF041), 1);
    Restart();
    EXPECT_EQ(RegisteredCodes(), (std::vector<int>{0xF040, 0xF042}));
    EXPECT_TRUE(Register(Spiral(), 0xF041)) << "a removed code can be registered again";
    Restart();
    EXPECT_EQ(RegisteredCodes(), (std::vector<int>{0xF040, 0xF042, 0xF041}));
    // The set still reads its own characters after all these edits of its model files.
    const auto& classes = testing::SharedSmallModelSet().Result().classes;
    const auto mountain =
        std::find_if(classes.begin(), classes.end(), [](const auto& k) { return k.codePoint == U'山'; });
    ASSERT_NE(mountain, classes.end());
    auto random = DeterministicRandom::ForStream(0x72657374ull, mountain->sjis);
    EXPECT_EQ(
        testing::ReadBoxed(RenderPenInput(LoadModelStrokes(VELMORA_KANJIVG_DIR, *mountain), PenSettings{}, random)),
        mountain->sjis);
}

}  // namespace
}  // namespace velmora::modelbuilder
