/*
 * Turns glyphs into the strokes of one line and records which strokes belong to which character,
 * either freely laid out or with one box per character.
 */
#include "LineInk.h"

namespace velmora::report {

LineInk FreeLineInk(const std::vector<const linemodels::Glyph*>& glyphs, const linemodels::LineLayout& layout,
                    modelbuilder::DeterministicRandom& random) {
    linemodels::SyntheticLine line = linemodels::ComposeLine(glyphs, layout, random);
    LineInk ink;
    ink.strokes = std::move(line.strokes);
    for (const auto& g : line.glyphs) ink.characters.emplace_back(g.firstStroke, g.strokeCount);
    return ink;
}

LineInk BoxedLineInk(const std::vector<const linemodels::Glyph*>& glyphs, const modelbuilder::PenSettings& settings,
                     modelbuilder::DeterministicRandom& random) {
    LineInk ink;
    modelbuilder::PenSettings box = settings;
    // Setting both limits to one drawn side makes the renderer use the same box size for the whole
    // line.
    box.minBox = box.maxBox = random.UniformInt(settings.minBox, settings.maxBox);
    const std::int32_t side = box.minBox;
    for (const linemodels::Glyph* glyph : glyphs) {
        // The boxes already stored give the position: with side 100 and two boxes, the third spans
        // 200 to 299.
        const std::int32_t left = static_cast<std::int32_t>(ink.boxes.size()) * side;
        ink.boxes.push_back({left, 0, left + side - 1, side - 1});
        modelbuilder::PenCharacter pen = modelbuilder::RenderPenInput(glyph->strokes, box, random);
        const int first = static_cast<int>(ink.strokes.size());
        for (auto& stroke : pen.strokes) {
            if (stroke.empty()) continue;
            for (auto& p : stroke) p.x += left;
            ink.strokes.push_back(std::move(stroke));
        }
        // Counted after empty strokes are dropped, so the range matches ink.strokes: growing from
        // 5 to 8 strokes gives (5, 3).
        ink.characters.emplace_back(first, static_cast<int>(ink.strokes.size()) - first);
    }
    return ink;
}

}  // namespace velmora::report
