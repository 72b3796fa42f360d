/*
 * Turns the SVG text of one KanjiVG character into ordered, flattened strokes and a component tree
 * that refers to them by index. Text from a folder and text handed in take the same route: the XML
 * is parsed, the stroke group is found by id, and its tree is walked depth first while the
 * numbered strokes gather in the reader. Group lists hold 1-based numbers until the strokes have
 * been ordered and checked, and are lowered to indexes only then. Listing a folder judges files by
 * name alone and never opens them.
 */
#include "kanjivg/KanjiVgReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmora::kanjivg {
namespace {

// Pads to at least five digits, so U+4E00 gives "04e00" and U+20B9F gives "20b9f". Group ids,
// stroke ids and file names all use this form.
std::string Hex(char32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05x", static_cast<unsigned>(codePoint));
    return buffer;
}

// The number N of a stroke id "kvg:<hex>-sN", or 0 when the id has another form.
int StrokeNumber(std::string_view id, std::string_view prefix) {
    // The whole rest of the id must be a positive number: with prefix "kvg:04e00-s", the id
    // "kvg:04e00-s12" gives 12, while endings "-s", "-s0" and "-s1a" give 0.
    if (!id.starts_with(prefix)) return 0;
    id.remove_prefix(prefix.size());
    int number = 0;
    const auto result = std::from_chars(id.data(), id.data() + id.size(), number);
    if (result.ec != std::errc() || result.ptr != id.data() + id.size() || number <= 0) return 0;
    return number;
}

// Serves one character: strokes gather in numbered_ across the recursive ReadGroup calls, and
// TakeStrokes then moves them out, so it may run only once, after the whole tree has been read.
class TreeReader {
public:
    TreeReader(char32_t codePoint, std::string source)
        : strokePrefix_("kvg:" + Hex(codePoint) + "-s"), source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw KanjiVgError(source_ + ": " + what); }

    // Reads the group and everything below it; stroke numbers are collected 1-based and turned
    // into indexes once all strokes are known.
    void ReadGroup(const pugi::xml_node& node, ComponentGroup& group) {
        group.element = node.attribute("kvg:element").value();
        group.position = node.attribute("kvg:position").value();
        group.original = node.attribute("kvg:original").value();
        if (const auto part = node.attribute("kvg:part")) group.part = part.as_int();
        for (const auto& child : node.children()) {
            const std::string_view name = child.name();
            if (name == "g") {
                group.children.emplace_back();
                ReadGroup(child, group.children.back());
                // The recursion has finished here, so the child's list already covers all its
                // descendants; copying it upward gives each group every stroke below it.
                const auto& inner = group.children.back().strokes;
                group.strokes.insert(group.strokes.end(), inner.begin(), inner.end());
            } else if (name == "path") {
                group.strokes.push_back(ReadStroke(child));
            }
        }
        // Paths may stand in the file out of writing order, while FirstStroke and LastStroke rely
        // on an ascending list.
        std::sort(group.strokes.begin(), group.strokes.end());
    }

    std::vector<Stroke> TakeStrokes() {
        std::vector<Stroke> ordered(numbered_.size());
        for (auto& [number, stroke] : numbered_) {
            // ReadStroke has already refused duplicates and numbers below 1, so n strokes with
            // none above n must be exactly 1 to n. Strokes 1 and 3 make a count of 2, and 3 > 2
            // fails. The check also keeps the index below within the vector.
            if (number > static_cast<int>(numbered_.size()))
                Fail("stroke numbers do not run from 1 to " + std::to_string(numbered_.size()));
            ordered[static_cast<std::size_t>(number - 1)] = std::move(stroke);
        }
        return ordered;
    }

    // Each group holds its own copy of the numbers, so every level is lowered separately. Run it
    // once per tree; a second pass would turn index 0 into -1.
    static void ToIndexes(ComponentGroup& group) {
        for (auto& number : group.strokes) --number;
        for (auto& child : group.children) ToIndexes(child);
    }

private:
    int ReadStroke(const pugi::xml_node& path) {
        const std::string id = path.attribute("id").value();
        const int number = StrokeNumber(id, strokePrefix_);
        if (number == 0) Fail("stroke id \"" + id + "\" is not " + strokePrefix_ + "N");
        const bool duplicate =
            std::any_of(numbered_.begin(), numbered_.end(), [&](const auto& entry) { return entry.first == number; });
        if (duplicate) Fail("stroke " + std::to_string(number) + " appears twice");
        Stroke stroke;
        stroke.type = path.attribute("kvg:type").value();
        try {
            // Points of all subpaths are joined in path order into one polyline.
            for (const auto& subpath : ParseSvgPath(path.attribute("d").value())) {
                auto points = FlattenSubpath(subpath, kFlatteningTolerance);
                stroke.points.insert(stroke.points.end(), points.begin(), points.end());
            }
        } catch (const SvgPathError& error) {
            Fail("stroke " + std::to_string(number) + ": " + error.what());
        }
        // A lone moveto such as "M3,3" flattens to its start point only, which would break the
        // rule that a stroke has at least two points.
        if (stroke.points.size() < 2) Fail("stroke " + std::to_string(number) + " has no drawn segment");
        numbered_.emplace_back(number, std::move(stroke));
        return number;
    }

    std::string strokePrefix_;
    std::string source_;
    std::vector<std::pair<int, Stroke>> numbered_;
};

Character ParseFrom(std::string_view svg, char32_t codePoint, const std::string& source) {
    pugi::xml_document document;
    const auto parsed = document.load_buffer(svg.data(), svg.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) throw KanjiVgError(source + ": not well-formed XML (" + parsed.description() + ")");
    const std::string pathsId = "kvg:StrokePaths_" + Hex(codePoint);
    const auto paths = document.find_node([&](const pugi::xml_node& node) {
        return std::string_view(node.name()) == "g" && pathsId == node.attribute("id").value();
    });
    if (!paths) throw KanjiVgError(source + ": no group \"" + pathsId + "\"");

    TreeReader reader(codePoint, source);
    Character character;
    character.codePoint = codePoint;
    // The stroke group holds one group for the whole character; read the stroke group itself so
    // that paths lying directly in it are not lost, then step into that single child.
    ComponentGroup outer;
    reader.ReadGroup(paths, outer);
    character.strokes = reader.TakeStrokes();
    if (character.strokes.empty()) throw KanjiVgError(source + ": no strokes");
    TreeReader::ToIndexes(outer);
    // Stepping in is right only when the child covers every stroke. If the outer group has 3
    // strokes and its child 2, one path lies outside the child, and the outer group stays the
    // root.
    if (outer.children.size() == 1 && outer.children.front().strokes.size() == outer.strokes.size()) {
        character.root = std::move(outer.children.front());
    } else {
        character.root = std::move(outer);
    }
    return character;
}

}  // namespace

std::string CharacterFileName(char32_t codePoint) { return "kanji/" + Hex(codePoint) + ".svg"; }

Character ParseCharacter(std::string_view svg, char32_t codePoint) {
    return ParseFrom(svg, codePoint, "character U+" + Hex(codePoint));
}

Character LoadCharacter(const std::string& folder, char32_t codePoint) {
    const std::string path = folder + "/" + CharacterFileName(codePoint);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KanjiVgError(path + ": cannot open the file");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw KanjiVgError(path + ": cannot read the file");
    return ParseFrom(svg, codePoint, path);
}

std::vector<char32_t> ListCodePoints(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(folder) / "kanji", error);
    if (error) throw KanjiVgError(folder + "/kanji: cannot list the folder (" + error.message() + ")");
    std::vector<char32_t> codePoints;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Nine characters are five digits plus ".svg". The digit test that follows takes only
        // lower-case hex, the form Hex writes, so each listed name can be rebuilt from its code
        // point.
        if (!name.ends_with(".svg") || name.size() < 9) continue;
        const std::string_view digits(name.data(), name.size() - 4);
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
            continue;
        unsigned value = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (parsed.ec == std::errc() && value <= 0x10FFFF) codePoints.push_back(static_cast<char32_t>(value));
    }
    std::sort(codePoints.begin(), codePoints.end());
    return codePoints;
}

}  // namespace velmora::kanjivg
