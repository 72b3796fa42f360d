/*
 * Copies the strokes of a class's KanjiVG drawing into polylines, keeping the order of strokes and
 * points.
 */
#include "ModelStrokes.h"

#include "kanjivg/KanjiVgReader.h"

namespace velmora::modelbuilder {

StrokeSet LoadModelStrokes(const std::string& kanjivgDir, const CharacterClass& characterClass) {
    // The drawing is looked up by drawingCodePoint, not by the class's packed character or its
    // SJIS code.
    const auto character = kanjivg::LoadCharacter(kanjivgDir, characterClass.drawingCodePoint);
    StrokeSet strokes;
    strokes.reserve(character.strokes.size());
    for (const auto& stroke : character.strokes) {
        Polyline line;
        line.reserve(stroke.points.size());
        for (const auto& p : stroke.points) line.push_back({p.x, p.y});
        // A stroke without points still adds an empty line, so stroke numbers match the drawing.
        strokes.push_back(std::move(line));
    }
    return strokes;
}

}  // namespace velmora::modelbuilder
