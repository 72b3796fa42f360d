/*
 * Checks the binary image of the online templates in both directions: the builder lays out
 * classes, templates and parameter tables as bytes, and the parser turns them back into a model.
 * Most tests start from the three-class SampleModel, and the helpers find places in its image by
 * following the offsets stored there. Those offsets count from the end of the 92-byte header, so
 * the header size is added at every hop. Damaged or cut images have to end in ModelFileError,
 * while a model that breaks the same index limits has to be refused by the writer with
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "Common/EngineException.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using namespace testing_online;
using Bytes = std::vector<std::uint8_t>;

// The code decides how a class is stored: kanji points use 8-bit indices into set B, the others
// 16-bit indices into set A.
constexpr std::uint16_t kHiraganaA = 0x82A0;
constexpr std::uint16_t kFirstKanji = 0x889F;
constexpr std::uint16_t kIdeographicComma = 0x8141;

// Copies the bytes because the position need not be aligned for a 32-bit read. There is no bounds
// check, so at + 4 must not exceed the size.
std::int32_t Word(const Bytes& bytes, std::size_t at) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
void SetWord(Bytes& bytes, std::size_t at, std::int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// File positions inside a built image.
std::size_t ClassEntry(const Bytes& image, int c) {
    // Within an entry, the tests below use the template count at byte 2, the offset of the
    // template offset list at byte 4 and that of the point counts at byte 8.
    return online_image::kHeaderSize + Word(image, online_image::kClassTableField) + online_image::kClassEntrySize * c;
}
std::size_t FirstTemplatePoints(const Bytes& image, int c) {
    // Follows two offsets: the class entry leads to its template offset list, and the first word
    // of that list leads to the points of template 0. The class must therefore have a template.
    return online_image::kHeaderSize + Word(image, online_image::kHeaderSize + Word(image, ClassEntry(image, c) + 4));
}

// Class 0: hiragana (16-bit points) with two templates; class 1: a kanji (8-bit points);
// class 2: a symbol without templates.
OnlineModelBuilder SampleModel() {
    OnlineModelBuilder builder;
    const int kana = builder.AddClass(kHiraganaA);
    builder.AddTemplate(kana, FeaturesOf({{{0, 0}, {40, 0}, {40, 40}}, {{10, 60}}}));
    builder.AddPlainTemplate(kana, 4);
    const int kanji = builder.AddClass(kFirstKanji);
    builder.AddTemplate(kanji, FeaturesOf({{{0, 0}, {0, 50}}}));
    builder.AddPlainTemplate(kanji, 3);
    builder.AddClass(kIdeographicComma);
    // Marks the last entries of some tables, far from the low entries the templates use, so that a
    // wrong table length or start shows up when they are read back.
    builder.Parameters().setA.pairForms[kSetAPairEntries - 1] = {1, 2, 3, 4};
    builder.Parameters().setB.positionMeans[kSetBEntries - 1] = {-7, 9};
    builder.Parameters().transitions[kTransitionRows - 1].step = {-1, -2, -3};
    return builder;
}

TEST(OnlineTemplateImage, ReadsBackWhatTheWriterLaidOut) {
    OnlineModelBuilder builder = SampleModel();
    const Bytes bytes = builder.Image();
    EXPECT_EQ(Word(bytes, online_image::kClassCountField), 3);
    // The stored body size leaves out the 92 header bytes.
    EXPECT_EQ(static_cast<std::size_t>(Word(bytes, online_image::kBodySizeField)), bytes.size() - 92);

    const OnlineTemplateImage model = ParseOnlineTemplateImage(bytes, "image");
    ASSERT_EQ(model.classes.size(), builder.Classes().size());
    for (std::size_t c = 0; c < model.classes.size(); ++c) {
        const OnlineClass& read = model.classes[c];
        const OnlineClassTemplates& written = builder.Classes()[c];
        EXPECT_EQ(read.code, written.code);
        ASSERT_EQ(read.templates.size(), written.templates.size()) << c;
        for (std::size_t t = 0; t < read.templates.size(); ++t) {
            // Stops the test on a mismatch, since the loop below indexes the written points with
            // the count that was read.
            ASSERT_EQ(static_cast<std::size_t>(read.templates[t].pointCount), written.templates[t].size());
            for (int p = 0; p < read.templates[t].pointCount; ++p)
                EXPECT_EQ(ReadTemplatePoint(read.templates[t], read.IsKanji(), p), written.templates[t][p])
                    << "class " << c << " template " << t << " point " << p;
        }
    }
    // The templates point into the image: a kanji's points are 9 bytes wide, a hiragana's 18.
    for (const auto& [c, width] : {std::pair{0, 18u}, std::pair{1, 9u}}) {
        const auto& templates = model.classes[c].templates;
        // Compares addresses, not contents: the parser must not copy the points, so templates are
        // usable only while the model's image exists.
        EXPECT_EQ(templates[0].points, model.image->Data() + FirstTemplatePoints(bytes, c));
        // A point has nine indices: position mean and form, three pair means, three pair forms and
        // the transition row. That makes 9 bytes or 18, and the second template follows the first
        // without a gap.
        EXPECT_EQ(static_cast<std::size_t>(templates[1].points - templates[0].points), width * templates[0].pointCount);
    }

    const OnlineParameters& p = model.parameters;
    EXPECT_EQ(p.setA.pairForms[kSetAPairEntries - 1].f3, 4.0f);
    EXPECT_EQ(p.setB.positionMeans[kSetBEntries - 1].x, -7);
    EXPECT_EQ(p.setB.positionMeans[kSetBEntries - 1].y, 9);
    EXPECT_EQ(p.transitions[kTransitionRows - 1].step[2], -3.0f);
    EXPECT_EQ(p.transitions[0].step[1], kStepNext);
    // Entry 1 is the first one AddTemplate fills, here from the first record of the hiragana
    // pattern.
    EXPECT_EQ(p.setA.positionMeans[1].x, builder.Parameters().setA.positionMeans[1].x);
}

TEST(OnlineTemplateImage, ProvidesAScratchAreaForEveryParameterTable) {
    const Bytes bytes = SampleModel().Image();
    const std::int32_t bodySize = Word(bytes, online_image::kBodySizeField);
    std::vector<std::pair<std::int32_t, std::int32_t>> areas;
    for (std::size_t table = 0; table < kParameterTableCount; ++table) {
        const std::int32_t offset = Word(bytes, online_image::kScratchAreaFields + 4 * table);
        // An area has four bytes for each entry of its table.
        const auto size = static_cast<std::int32_t>(4 * kParameterTableEntries[table]);
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset + size, bodySize);
        // Areas are half open, so one may begin where another ends. Comparing with the earlier
        // areas covers every pair once.
        for (const auto& [start, end] : areas) EXPECT_TRUE(offset >= end || offset + size <= start) << table;
        areas.push_back({offset, offset + size});
    }
}

TEST(OnlineTemplateImage, RejectsTruncatedFiles) {
    const Bytes bytes = SampleModel().Image();
    // The sizes cut inside the header (12, 91), right after it (92), inside the body, and just
    // before the last byte.
    for (std::size_t size : {std::size_t{0}, std::size_t{12}, std::size_t{91}, std::size_t{92}, std::size_t{1000},
                             bytes.size() / 2, bytes.size() - 1}) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(ParseOnlineTemplateImage(cut, "image"), ModelFileError) << size;
    }
}

TEST(OnlineTemplateImage, RejectsInconsistentImages) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> corrupt;
    };
    const Case cases[] = {
        {"negative class count", [](Bytes& b) { SetWord(b, online_image::kClassCountField, -1); }},
        {"class count beyond int16 class numbers", [](Bytes& b) { SetWord(b, online_image::kClassCountField, 40000); }},
        {"class table past the body", [](Bytes& b) { SetWord(b, online_image::kClassCountField, 30000); }},
        {"class table offset outside", [](Bytes& b) { SetWord(b, online_image::kClassTableField, 1 << 30); }},
        {"negative class table offset", [](Bytes& b) { SetWord(b, online_image::kClassTableField, -12); }},
        {"parameter block past the body",
         [](Bytes& b) {
             // The tables take 57260 bytes: 44000 for set A, 10200 for set B and 3060 for 255
             // transition rows. Starting 57259 bytes before the end leaves the block one byte
             // short.
             SetWord(b, online_image::kParameterBlockField, Word(b, online_image::kBodySizeField) - 57259);
         }},
        {"negative template count",
         [](Bytes& b) {
             // Sets both bytes of the 16-bit count, which then reads as -1.
             b[ClassEntry(b, 0) + 2] = 0xFF;
             b[ClassEntry(b, 0) + 3] = 0xFF;
         }},
        {"template offset list outside", [](Bytes& b) { SetWord(b, ClassEntry(b, 0) + 4, 1 << 30); }},
        {"point counts outside", [](Bytes& b) { SetWord(b, ClassEntry(b, 0) + 8, -1); }},
        {"template points outside",
         [](Bytes& b) { SetWord(b, 92 + Word(b, ClassEntry(b, 1) + 4), Word(b, online_image::kBodySizeField) - 8); }},
        {"kanji index 255 on a 255-entry table", [](Bytes& b) { b[FirstTemplatePoints(b, 1) + 9 * 1 + 0] = 255; }},
        {"kanji transition row 255", [](Bytes& b) { b[FirstTemplatePoints(b, 1) + 9 * 2 + 8] = 255; }},
        {"kanji pair form 255", [](Bytes& b) { b[FirstTemplatePoints(b, 1) + 9 * 0 + 7] = 255; }},
        {"position mean 1200 in set A",
         [](Bytes& b) {
             // Byte 18 begins point 1, whose first index is the position mean. The low byte goes
             // first: 1200 is 0x04B0, stored as B0 04. Set A has 1200 positions, so 1199 is the
             // last valid index.
             b[FirstTemplatePoints(b, 0) + 18] = 1200 & 0xFF;
             b[FirstTemplatePoints(b, 0) + 19] = 1200 >> 8;
         }},
        {"pair mean 1000 in set A",
         [](Bytes& b) {
             // Bytes 4 and 5 of point 0 hold its first pair mean, after the position mean and
             // form. Set A has 1000 pair entries, so 1000 is one too many.
             b[FirstTemplatePoints(b, 0) + 4] = 1000 & 0xFF;
             b[FirstTemplatePoints(b, 0) + 5] = 1000 >> 8;
         }},
    };
    const Bytes good = SampleModel().Image();
    // Shows that the undamaged image parses, so a throw below comes from the damage.
    ASSERT_NO_THROW(ParseOnlineTemplateImage(good, "image"));
    for (const Case& c : cases) {
        // Starts from a fresh copy, so that damage from one case cannot cause the throw in the
        // next.
        Bytes bytes = good;
        c.corrupt(bytes);
        EXPECT_THROW(ParseOnlineTemplateImage(bytes, "image"), ModelFileError) << c.name;
    }
}

TEST(OnlineTemplateImage, AcceptsTheLastEntryOfEveryTable) {
    OnlineModelBuilder builder;
    // The highest valid indices: set A has 1200 position and 1000 pair entries, set B has 255 of
    // both, and there are 255 transition rows.
    TemplatePoint lastOfA{1199, 1199, {999, 999, 999}, {999, 999, 999}, 254};
    TemplatePoint lastOfB{254, 254, {254, 254, 254}, {254, 254, 254}, 254};
    // Goes past AddClass, so the class map has no entry for the code; the image is built from
    // classes and parameters alone.
    builder.Classes().push_back({kHiraganaA, {{lastOfA}}});
    builder.Classes().push_back({kFirstKanji, {{lastOfB}}});
    const OnlineTemplateImage model = ParseOnlineTemplateImage(builder.Image(), "image");
    EXPECT_EQ(ReadTemplatePoint(model.classes[0].templates[0], false, 0), lastOfA);
    EXPECT_EQ(ReadTemplatePoint(model.classes[1].templates[0], true, 0), lastOfB);
}

TEST(OnlineTemplateImage, ClassWithoutTemplatesMayCarryAnyOffsets) {
    Bytes bytes = SampleModel().Image();
    // The same kinds of values are rejected for class 0 above. With a template count of zero the
    // offsets lead to nothing and must not be checked.
    SetWord(bytes, ClassEntry(bytes, 2) + 4, -1);
    SetWord(bytes, ClassEntry(bytes, 2) + 8, 1 << 30);
    const OnlineTemplateImage model = ParseOnlineTemplateImage(bytes, "image");
    EXPECT_EQ(model.classes[2].code, kIdeographicComma);
    EXPECT_TRUE(model.classes[2].templates.empty());
}

TEST(OnlineTemplateImage, WriterRefusesModelsTheReaderWouldReject) {
    struct Case {
        const char* name;
        std::function<void(OnlineModelBuilder&)> spoil;
    };
    const Case cases[] = {
        {"kanji index 255",
         [](OnlineModelBuilder& b) {
             // 255 would fit in the byte of a kanji point, but the set B tables end at 254, so the
             // writer has to check against the table and not the byte width.
             b.Classes().push_back({kFirstKanji, {{{255, 0, {}, {}, 0}}}});
         }},
        {"set A pair form 1000",
         [](OnlineModelBuilder& b) {
             b.Classes().push_back({kHiraganaA, {{{0, 0, {}, {0, 1000, 0}, 0}}}});
         }},
        {"transition 255",
         [](OnlineModelBuilder& b) {
             b.Classes().push_back({kHiraganaA, {{{0, 0, {}, {}, 255}}}});
         }},
        {"256 points",
         [](OnlineModelBuilder& b) {
             // The points are all default ones, so only their number can be the reason for
             // refusal.
             b.Classes().push_back({kHiraganaA, {std::vector<TemplatePoint>(256)}});
         }},
        {"resized table", [](OnlineModelBuilder& b) { b.Parameters().setB.pairForms.pop_back(); }},
    };
    for (const Case& c : cases) {
        OnlineModelBuilder builder;
        c.spoil(builder);
        // Spoiling the builder does not throw by itself; the checks run when the image is built.
        EXPECT_THROW(builder.Image(), std::invalid_argument) << c.name;
    }
}

}  // namespace
}  // namespace velmora
