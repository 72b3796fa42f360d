// Private characters registered on a built model set: the register and the models the
// registration rewrote are loaded again after a restart, further registrations are accepted
// after it, and a removal lasts. A registered shape written again is read as its code while its
// category is on, before and after a restart, and no longer once it is removed.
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
constexpr int kUserValue = 9;      // a category that the default engine keeps on
constexpr int kHiraganaValue = 1;  // admitted with the hiragana category, which the tracing task keeps on

// Shapes no kana or kanji of the set looks like, in a box of kBox pixels, with a point every few
// pixels as a pen gives them.
PenCharacter Star() {
    constexpr int kPointsPerEdge = 16;
    PenCharacter pen{kBox, {{}}};
    auto corner = [](int i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        return std::pair{100 + 80 * std::cos(angle), 100 + 80 * std::sin(angle)};
    };
    for (int i = 0; i < 5; ++i) {
        const auto [x0, y0] = corner(i);
        const auto [x1, y1] = corner(i + 1);
        for (int k = 0; k < kPointsPerEdge; ++k) {
            const double t = static_cast<double>(k) / kPointsPerEdge;
            pen.strokes[0].push_back({static_cast<int>(x0 + t * (x1 - x0)), static_cast<int>(y0 + t * (y1 - y0))});
        }
    }
    const auto [x, y] = corner(5);
    pen.strokes[0].push_back({static_cast<int>(x), static_cast<int>(y)});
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

// The shape written again by hand: a little larger or smaller, turned, moved, and unsteady.
PenCharacter Rewritten(const PenCharacter& pen, DeterministicRandom& random) {
    const double scale = random.Uniform(0.85, 1.15), angle = random.Uniform(-0.1, 0.1);
    const double shiftX = random.Uniform(-8, 8), shiftY = random.Uniform(-8, 8);
    PenCharacter out{pen.boxSize, {}};
    for (const auto& stroke : pen.strokes) {
        auto& written = out.strokes.emplace_back();
        for (const PenPoint& p : stroke) {
            const double x = p.x - kBox / 2.0, y = p.y - kBox / 2.0;
            const double turnedX = scale * (x * std::cos(angle) - y * std::sin(angle));
            const double turnedY = scale * (x * std::sin(angle) + y * std::cos(angle));
            written.push_back({static_cast<int>(std::lround(kBox / 2.0 + shiftX + turnedX + random.Normal(0, 1.5))),
                               static_cast<int>(std::lround(kBox / 2.0 + shiftY + turnedY + random.Normal(0, 1.5)))});
        }
    }
    return out;
}

// The pen character as the context's ink (no writing box), then registered under `code`.
bool Register(const PenCharacter& pen, int code, int userValue = kUserValue) {
    VelmoraClearAll();
    VelmoraClearBoundingBox();
    for (const auto& stroke : pen.strokes) {
        const std::vector<InkPoint> ink = testing::ToInk(stroke);
        VelmoraAddStroke(ink.data(), static_cast<int>(ink.size()));
    }
    return VelmoraPrivateCharacterRegister(code, userValue) == 1;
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

struct Shape {
    const char* name;
    PenCharacter pen;
    int code;
};

constexpr int kRewrites = 6;

// What the tracing check's boxed call reads for copies of the shape written again.
std::vector<int> ReadsOfRewrites(const Shape& shape) {
    auto random = DeterministicRandom::ForStream(0x7772697465ull, static_cast<std::uint64_t>(shape.code));
    std::vector<int> reads;
    for (int i = 0; i < kRewrites; ++i) reads.push_back(testing::ReadBoxed(Rewritten(shape.pen, random)));
    return reads;
}

// Characters of the set, one per script the tracing task keeps: what the boxed call reads for
// each, and its own code.
struct OwnReads {
    std::vector<int> read, own;
};

OwnReads ReadsOfOwnCharacters() {
    const auto& classes = testing::SharedSmallModelSet().Result().classes;
    OwnReads reads;
    for (char32_t codePoint : {U'山', U'あ', U'ね', U'カ'}) {
        const auto k =
            std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.codePoint == codePoint; });
        if (k == classes.end()) continue;
        auto random = DeterministicRandom::ForStream(0x6f776eull, k->sjis);
        reads.read.push_back(
            testing::ReadBoxed(RenderPenInput(LoadModelStrokes(VELMORA_KANJIVG_DIR, *k), PenSettings{}, random)));
        reads.own.push_back(k->sjis);
    }
    return reads;
}

// The categories the tracing task keeps: hiragana, katakana and JIS level-1 kanji. (The level-2
// category would admit every character of the user-defined area whatever its user value.)
void TracingTaskCategories() {
    VelmoraSetAlphabet(0);
    VelmoraSetJis2Kanji(0);
    VelmoraSetNumeric(0);
    VelmoraSetSymbol(0);
    VelmoraSetGreek(0);
    VelmoraSetPunctuation(0);
}

TEST_F(PrivateCharacterRestart, RegisteredShapesWrittenAgainAreReadAsTheirCodeWhileTheirCategoryIsOn) {
    TracingTaskCategories();
    const OwnReads ownBefore = ReadsOfOwnCharacters();
    ASSERT_GE(ownBefore.own.size(), 3u);
    ASSERT_EQ(ownBefore.read, ownBefore.own) << "the set reads its own characters before any registration";
    const Shape shapes[] = {{"star", Star(), 0xF040}, {"spiral", Spiral(), 0xF041}};
    for (const Shape& shape : shapes) ASSERT_TRUE(Register(shape.pen, shape.code, kHiraganaValue)) << shape.name;

    for (int pass = 0; pass < 2; ++pass) {
        TracingTaskCategories();
        for (const Shape& shape : shapes)
            EXPECT_EQ(ReadsOfRewrites(shape), std::vector<int>(kRewrites, shape.code)) << shape.name << ", pass " << pass;
        VelmoraSetHiragana(0);
        for (const Shape& shape : shapes) {
            const std::vector<int> reads = ReadsOfRewrites(shape);
            EXPECT_EQ(std::count(reads.begin(), reads.end(), shape.code), 0) << shape.name << " with hiragana off";
        }
        VelmoraSetHiragana(1);
        Restart();
    }

    ASSERT_EQ(VelmoraPrivateCharacterUnregister(0xF040), 1);
    for (int pass = 0; pass < 2; ++pass) {
        TracingTaskCategories();
        const std::vector<int> stars = ReadsOfRewrites(shapes[0]);
        EXPECT_EQ(std::count(stars.begin(), stars.end(), 0xF040), 0) << "removed, pass " << pass;
        EXPECT_EQ(ReadsOfRewrites(shapes[1]), std::vector<int>(kRewrites, 0xF041)) << "kept, pass " << pass;
        const OwnReads own = ReadsOfOwnCharacters();
        EXPECT_EQ(own.read, own.own) << pass;
        Restart();
    }
    ASSERT_EQ(VelmoraPrivateCharacterUnregister(0xF041), 1);
    TracingTaskCategories();
    const OwnReads own = ReadsOfOwnCharacters();
    EXPECT_EQ(own.read, own.own);
}

}  // namespace
}  // namespace velmora::modelbuilder
