// The clean KanjiVG templates of a few hundred school kanji and the kana, each rendered as pen
// input into one writing box and read back through the exported interface: the global family's
// boxed recognition and the handle family's one-character call. The set is built in the test from
// the templates alone, with the fewest samples that still read every template back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ClassList.h"
#include "DeterministicRandom.h"
#include "EngineReading.h"
#include "ModelStrokes.h"
#include "PickerCharacters.h"
#include "TestModelSet.h"
#include "platform/core/TextEncoding.h"

namespace velmora::modelbuilder {
namespace {

// Left out of the set and of the reading, because one writing box alone cannot tell them from
// another class of the full models (the recognition report measures them, in context):
// - small kana: the shape of the large one, told apart only by its size within a line;
// - kana that hiragana and katakana draw alike: へヘ, べベ, ぺペ;
// - katakana drawn like a kanji: ロ 口, エ 工, カ 力, タ 夕, ニ 二, ハ 八, ト 卜, ー 一.
constexpr std::u32string_view kExcluded =
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"へヘべベぺペ"
    U"ロエカタニハトー";

// Kanji spread evenly over the school grades, so each grade keeps its share of the set.
constexpr std::size_t kKanjiCount = 300;

// A seed no build uses, so the pen input read is never that of a training sample.
constexpr std::uint64_t kCleanStream = 0x74656D706Cull;

bool Excluded(char32_t c) { return kExcluded.find(c) != std::u32string_view::npos; }

std::u32string SchoolKanji() {
    std::u32string kanji;
    for (std::size_t list = 1; list < modules::kPickerLists.size(); ++list) {
        kanji += platform::DecodeUtf8(modules::kPickerLists[list].characters);
    }
    std::u32string spread;
    for (std::size_t i = 0; i < kKanjiCount; ++i) spread += kanji[i * kanji.size() / kKanjiCount];
    return spread;
}

// The hiragana and katakana blocks with the long-vowel and iteration marks, less the exclusions.
std::u32string Kana() {
    std::u32string kana;
    auto add = [&](char32_t c) {
        if (!Excluded(c)) kana += c;
    };
    for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) add(c);
    for (char32_t c = U'ァ'; c <= U'ヶ'; ++c) add(c);
    for (char32_t c : std::u32string_view(U"ーゝゞヽヾ")) add(c);
    return kana;
}

// The fewest samples that read the templates back with a margin, and a smaller offline dimension
// and one online template per class, which keep the build at a few seconds (about half a minute
// under the address sanitizer). Measured on this build with 438 classes: 4 and 6 samples miss no
// template; 3 miss one in the one-character call (一 read as ノ); 2 read 99.1 % boxed (議 read as
// ほ, 謝 as か, 増 as け, 聞 as 間).
BuildSettings TemplateSetSettings() {
    BuildSettings settings;
    settings.classSet = ClassSet::Standard;
    settings.onlyCharacters = SchoolKanji() + Kana();
    settings.trainingSamples = 4;
    settings.heldOutSamples = 1;
    settings.online.trainingSamples = 4;
    settings.online.templatesPerClass = 1;
    settings.offline.fineDimension = 64;
    settings.offline.coarseDimension = 24;
    settings.offline.secondaryDimension = 48;
    settings.offline.secondaryCoarseDimension = 16;
    settings.threads = 2;
    settings.showProgress = false;
    return settings;
}

class TemplateRecognition : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        set_ = new testing::TestModelSet(TemplateSetSettings());
        std::printf("template set: %zu classes built in %.1f s\n", set_->Result().classes.size(), set_->BuildSeconds());
    }
    static void TearDownTestSuite() {
        VelmoraClose();
        delete set_;
        set_ = nullptr;
    }
    void SetUp() override {
        VelmoraClose();
        ASSERT_EQ(VelmoraInitializeDirectory(set_->Folder().c_str()), 0);
        ASSERT_EQ(VelmoraInitialize(), 1);
    }
    void TearDown() override { VelmoraClose(); }

    static const std::vector<CharacterClass>& Classes() { return set_->Result().classes; }

    static inline testing::TestModelSet* set_ = nullptr;
};

// Each miss is printed with what was read instead, so a drop below the bar names its characters.
TEST_F(TemplateRecognition, ReadsCleanTemplatesBoxedAndAsOneCharacter) {
    // The set is what it is meant to be: every school kanji picked, and none of the exclusions.
    std::u32string held;
    for (const auto& k : Classes()) held += k.codePoint;
    for (char32_t c : SchoolKanji()) EXPECT_NE(held.find(c), std::u32string::npos) << EncodeUtf8(c);
    for (char32_t c : kExcluded) EXPECT_EQ(held.find(c), std::u32string::npos) << EncodeUtf8(c);
    EXPECT_GE(Classes().size(), SchoolKanji().size() + 120);

    testing::OneCharacterReader oneCharacter;
    int boxedRight = 0;
    int oneCharacterRight = 0;
    for (const auto& k : Classes()) {
        const StrokeSet strokes = LoadModelStrokes(VELMORA_KANJIVG_DIR, k);
        auto random = DeterministicRandom::ForStream(kCleanStream, k.sjis);
        const PenCharacter pen = RenderPenInput(strokes, PenSettings{}, random);
        const std::string expected = EncodeUtf8(k.codePoint);

        const std::uint16_t boxed = testing::ReadBoxed(pen);
        if (boxed == k.sjis) {
            ++boxedRight;
        } else {
            const char sjis[3] = {static_cast<char>(boxed >> 8), static_cast<char>(boxed & 0xFF), 0};
            std::printf("boxed miss: %s read as %s\n", expected.c_str(), platform::Cp932ToUtf8(sjis).c_str());
        }
        const std::string read = oneCharacter.Read(pen);
        if (read == expected) {
            ++oneCharacterRight;
        } else {
            std::printf("one-character miss: %s read as %s\n", expected.c_str(), read.c_str());
        }
    }
    const double classes = static_cast<double>(Classes().size());
    std::printf("clean top-1 of %zu classes: boxed %.1f %%, one-character %.1f %%\n", Classes().size(),
                100 * boxedRight / classes, 100 * oneCharacterRight / classes);
    EXPECT_GE(boxedRight / classes, 0.99);
    EXPECT_GE(oneCharacterRight / classes, 0.99);
}

}  // namespace
}  // namespace velmora::modelbuilder
