/*
 * Loads the strokes of each listed class and keeps, in list order, the characters that have any.
 */
#include "LineGlyphs.h"

#include "ModelStrokes.h"
#include "kanjivg/KanjiVgReader.h"

namespace velmora::linemodels {

std::vector<Glyph> LoadGlyphs(const std::string& kanjivgDir, modelbuilder::ClassSet set) {
    std::vector<Glyph> glyphs;
    // The listing runs outside the try block, so its errors reach the caller and are not swallowed
    // below.
    for (const auto& characterClass : modelbuilder::ListClasses(kanjivgDir, set)) {
        try {
            auto strokes = modelbuilder::LoadModelStrokes(kanjivgDir, characterClass);
            if (strokes.empty()) continue;
            glyphs.push_back({characterClass.sjis, characterClass.codePoint, std::move(strokes)});
        } catch (const kanjivg::KanjiVgError&) {
            // A broken drawing only costs its own character.
        }
    }
    return glyphs;
}

}  // namespace velmora::linemodels
