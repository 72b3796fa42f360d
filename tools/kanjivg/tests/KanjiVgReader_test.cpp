/*
 * Tests the character reader on small SVG texts built here for U+4E00 and on the real data set in
 * the folder VELMORA_KANJIVG_DIR. The built texts pin down stroke ordering, group nesting and the
 * error for each kind of broken input. The real files check known characters in detail and then
 * the whole set for consistency. Listing is tried on a temporary folder, so its result does not
 * depend on the data set.
 */
#include "kanjivg/KanjiVgReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace velmora::kanjivg {
namespace {

// A character file cut down to what the reader looks at, for code point U+4E00.
std::string Svg(const std::string& body) {
    // The "svg" delimiter is needed because the text holds a parenthesis followed by a quote, in
    // the transform attribute, which would end a plain raw string. The second group stands beside
    // the stroke group and must not be read. The ids hold 04e00, so tests must parse the result as
    // 0x4E00.
    return R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.0//EN" "http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd" [
<!ATTLIST g xmlns:kvg CDATA #FIXED "http://kanjivg.tagaini.net" kvg:element CDATA #IMPLIED >
]>
<svg xmlns="http://www.w3.org/2000/svg" width="109" height="109" viewBox="0 0 109 109">
<g id="kvg:StrokePaths_04e00" style="fill:none">)svg" +
           body + R"svg(</g>
<g id="kvg:StrokeNumbers_04e00"><text transform="matrix(1 0 0 1 1 1)">1</text></g>
</svg>)svg";
}

// The attribute values go in unescaped, so d and type must not contain quotes or XML special
// characters.
std::string Path(int number, const std::string& d, const std::string& type = "㇐") {
    return "<path id=\"kvg:04e00-s" + std::to_string(number) + "\" kvg:type=\"" + type + "\" d=\"" + d + "\"/>";
}

TEST(KanjiVgParse, OrdersStrokesByTheirNumbersAndBuildsTheGroupTree) {
    // Stroke 2 stands before stroke 1 in the file, so reading in document order would fail the
    // checks below. Group B has no path of its own and gets stroke 3 only through its child C.
    const std::string body = R"(<g id="kvg:04e00" kvg:element="X">
  <g id="kvg:04e00-g1" kvg:element="A" kvg:position="left" kvg:part="1">)" +
                             Path(2, "M0,0L10,0", "㇑") + Path(1, "M5,5L5,50") + R"(</g>
  <g id="kvg:04e00-g2" kvg:element="B"><g id="kvg:04e00-g3" kvg:element="C">)" +
                             Path(3, "M1,1c1,1,2,2,3,3") + R"(</g></g>
</g>)";
    const Character character = ParseCharacter(Svg(body), 0x4E00);
    ASSERT_EQ(character.strokes.size(), 3u);
    EXPECT_EQ(character.strokes[0].points.front(), (PenPoint{5, 5}));
    EXPECT_EQ(character.strokes[0].type, "㇐");
    EXPECT_EQ(character.strokes[1].points.front(), (PenPoint{0, 0}));
    EXPECT_EQ(character.strokes[1].type, "㇑");
    // The root is the group X, not the wrapper from Svg, because X is the wrapper's only child and
    // holds all three strokes.
    EXPECT_EQ(character.root.element, "X");
    EXPECT_EQ(character.root.strokes, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(character.root.children.size(), 2u);
    const ComponentGroup& a = character.root.children[0];
    EXPECT_EQ(a.element, "A");
    EXPECT_EQ(a.position, "left");
    EXPECT_EQ(a.part, 1);
    EXPECT_EQ(a.strokes, (std::vector<int>{0, 1}));
    const ComponentGroup& b = character.root.children[1];
    // B has no kvg:part attribute, so the default of 0 stays.
    EXPECT_EQ(b.part, 0);
    EXPECT_EQ(b.FirstStroke(), 2);
    EXPECT_EQ(b.LastStroke(), 2);
    ASSERT_EQ(b.children.size(), 1u);
    EXPECT_EQ(b.children[0].element, "C");
    EXPECT_EQ(b.children[0].strokes, (std::vector<int>{2}));
}

TEST(KanjiVgParse, BrokenFilesAreClearErrors) {
    // Each case breaks one rule and expects a fragment of the message that tells it apart. In
    // "gap" the numbers are 1 and 3, so the count is 2 and the text says "1 to 2". In "bad path"
    // the Q command is refused by the path parser, and the reader must pass that on as its own
    // error type with the stroke number in front.
    const struct {
        const char* name;
        std::string svg;
        const char* message;  // part of the error text
    } cases[] = {
        {"not xml", "<svg><g>", "not well-formed"},
        {"no stroke group", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "kvg:StrokePaths_04e00"},
        {"no strokes", Svg("<g id=\"kvg:04e00\"/>"), "no strokes"},
        {"gap", Svg(Path(1, "M0,0L1,1") + Path(3, "M0,0L1,1")), "do not run from 1 to 2"},
        {"twice", Svg(Path(1, "M0,0L1,1") + Path(1, "M0,0L2,2")), "appears twice"},
        {"foreign id", Svg("<path id=\"kvg:04e01-s1\" d=\"M0,0L1,1\"/>"), "kvg:04e00-sN"},
        {"bad path", Svg(Path(1, "M0,0Q1,1,2,2")), "stroke 1"},
        {"point only", Svg(Path(1, "M3,3")), "no drawn segment"},
    };
    // A case that raises nothing is recorded without stopping the loop, so the remaining cases
    // still run.
    for (const auto& c : cases) {
        try {
            ParseCharacter(c.svg, 0x4E00);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const KanjiVgError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(KanjiVgFiles, ReadsARealKanjiWithItsComponents) {
    // The two components split the six strokes without overlap: 0 and 1 on the left, 2 to 5 for
    // the rest.
    const Character yasumu = LoadCharacter(VELMORA_KANJIVG_DIR, U'休');
    ASSERT_EQ(yasumu.strokes.size(), 6u);
    EXPECT_EQ(yasumu.root.element, "休");
    ASSERT_EQ(yasumu.root.children.size(), 2u);
    EXPECT_EQ(yasumu.root.children[0].element, "亻");
    EXPECT_EQ(yasumu.root.children[0].position, "left");
    EXPECT_EQ(yasumu.root.children[0].strokes, (std::vector<int>{0, 1}));
    EXPECT_EQ(yasumu.root.children[1].element, "木");
    EXPECT_EQ(yasumu.root.children[1].strokes, (std::vector<int>{2, 3, 4, 5}));
    const std::vector<std::string> types{"㇒", "㇑", "㇐", "㇑", "㇒", "㇏"};
    for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(yasumu.strokes[i].type, types[i]) << i;
    // Stroke 1 is "M35,16.5c...-0.88,6.8C28.91,35.01,22.37,46.02,10.5,60.29".
    EXPECT_EQ(yasumu.strokes[0].points.front(), (PenPoint{35, 16.5}));
    // Flattening puts out each segment's end point itself, so the last point must match far more
    // closely than the 0.02 curve tolerance.
    EXPECT_NEAR(yasumu.strokes[0].points.back().x, 10.5, 1e-9);
    EXPECT_NEAR(yasumu.strokes[0].points.back().y, 60.29, 1e-9);
}

TEST(KanjiVgFiles, SplitComponentsKeepTheirParts) {
    // The enclosure is written in two parts around the inner component: strokes 0 and 1, then the
    // inner 2 to 6, then stroke 7 to close it. Each part stays a separate child, and the
    // children's strokes add up as 2 + 5 + 1 = 8.
    const Character kuni = LoadCharacter(VELMORA_KANJIVG_DIR, U'国');
    ASSERT_EQ(kuni.strokes.size(), 8u);
    ASSERT_EQ(kuni.root.children.size(), 3u);
    EXPECT_EQ(kuni.root.children[0].element, "囗");
    EXPECT_EQ(kuni.root.children[0].part, 1);
    EXPECT_EQ(kuni.root.children[0].strokes, (std::vector<int>{0, 1}));
    EXPECT_EQ(kuni.root.children[1].element, "玉");
    EXPECT_EQ(kuni.root.children[1].strokes, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(kuni.root.children[2].part, 2);
    EXPECT_EQ(kuni.root.children[2].strokes, (std::vector<int>{7}));
}

TEST(KanjiVgFiles, KanaHaveStrokesWithoutTypes) {
    // An absent kvg:type reads as an empty string and is no error. The range check holds every
    // flattened point to the design square.
    const Character a = LoadCharacter(VELMORA_KANJIVG_DIR, U'あ');
    ASSERT_EQ(a.strokes.size(), 3u);
    EXPECT_TRUE(a.root.children.empty());
    for (const auto& stroke : a.strokes) {
        EXPECT_TRUE(stroke.type.empty());
        EXPECT_GE(stroke.points.size(), 2u);
        for (const auto& p : stroke.points) {
            EXPECT_TRUE(p.x >= 0 && p.x <= kDesignSize && p.y >= 0 && p.y <= kDesignSize);
        }
    }
}

TEST(KanjiVgFiles, MissingCharacterNamesTheFile) {
    try {
        // U+E000 is a private use code point, so no character file is expected for it. The name in
        // the message also shows the padding to five digits.
        LoadCharacter(VELMORA_KANJIVG_DIR, 0xE000);
        FAIL() << "no error";
    } catch (const KanjiVgError& error) {
        EXPECT_NE(std::string(error.what()).find("kanji/0e000.svg"), std::string::npos) << error.what();
    }
    EXPECT_THROW(LoadCharacter("/nonexistent", U'休'), KanjiVgError);
}

TEST(KanjiVgFiles, ListsBaseFilesOnly) {
    const velmora::testing::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    std::filesystem::create_directories(folder / "kanji");
    // The names are not in ascending order, so the result also proves the sorting. "0xyz1.svg" is
    // long enough but not hex, and "04f11-Kaisho.svg" fails on its dash. The content "x" is not
    // XML, which does not matter because listing goes by names.
    for (const char* name : {"04f11.svg", "03042.svg", "04f11-Kaisho.svg", "notes.txt", "0xyz1.svg", "20b9f.svg"})
        std::ofstream(folder / "kanji" / name) << "x";
    const auto listed = ListCodePoints(folder.string());
    EXPECT_EQ(listed, (std::vector<char32_t>{0x3042, 0x4F11, 0x20B9F}));
    EXPECT_THROW(ListCodePoints("/nonexistent"), KanjiVgError);
}

TEST(KanjiVgFiles, TheWholeDataSetParses) {
    const auto codePoints = ListCodePoints(VELMORA_KANJIVG_DIR);
    ASSERT_GT(codePoints.size(), 6000u);
    // The binary searches rely on the list being ascending.
    EXPECT_TRUE(std::binary_search(codePoints.begin(), codePoints.end(), U'休'));
    EXPECT_TRUE(std::binary_search(codePoints.begin(), codePoints.end(), U'ん'));
    std::size_t strokes = 0;
    for (const char32_t codePoint : codePoints) {
        const Character character = LoadCharacter(VELMORA_KANJIVG_DIR, codePoint);
        strokes += character.strokes.size();
        // A root with fewer strokes than the character would mean that a path outside the chosen
        // root was lost from the tree. The code point is printed in hex to match the file name.
        ASSERT_EQ(character.root.strokes.size(), character.strokes.size())
            << std::hex << static_cast<unsigned>(codePoint);
    }
    EXPECT_GT(strokes, 50000u);
}

}  // namespace
}  // namespace velmora::kanjivg
