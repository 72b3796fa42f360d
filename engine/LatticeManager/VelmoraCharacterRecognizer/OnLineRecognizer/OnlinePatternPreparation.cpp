/*
 * Prepares a handwritten pattern for matching by rewriting its points in a fixed frame, extracting
 * feature points from them and flattening all strokes into one sequence of records. The steps
 * depend on each other: feature points are taken from the scaled coordinates, and the steps
 * between records need the complete sequence.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"

#include <algorithm>

#include "LatticeManager/VelmoraCharacterRecognizer/FeaturePoints.h"

namespace velmora {
namespace {

bool HasPoints(const CharacterPattern& pattern) {
    return std::any_of(pattern.strokes.begin(), pattern.strokes.end(),
                       [](const PatternStroke& stroke) { return !stroke.points.empty(); });
}

}  // namespace

void ScaleIntoOnlineFrame(CharacterPattern& pattern) {
    if (!HasPoints(pattern)) return;
    ComputeBoundingBox(pattern);
    const Box box = pattern.box;
    // Both edges count, so a single dot has width and height 1 and the division below never meets
    // zero.
    const std::int32_t w = box.right - box.left + 1;
    const std::int32_t h = box.bottom - box.top + 1;
    // Single precision and truncation throughout: the templates were trained on these values.
    const float scale = 250.0f / static_cast<float>(std::max(w, h));
    // The halves are integer divisions. A box 100 wide and 50 high gives scale 2.5, xOffset 150 -
    // 50 * 2.5 = 25 and yOffset 87 (from 87.5), so x runs from 25 to 272.
    const auto xOffset = static_cast<std::int32_t>(150.0f - static_cast<float>(w / 2) * scale);
    const auto yOffset = static_cast<std::int32_t>(150.0f - scale * static_cast<float>(h / 2));
    for (auto& stroke : pattern.strokes) {
        for (auto& point : stroke.points) {
            point.x =
                static_cast<std::int32_t>(static_cast<float>(xOffset) + scale * static_cast<float>(point.x - box.left));
            point.y =
                static_cast<std::int32_t>(static_cast<float>(yOffset) + scale * static_cast<float>(point.y - box.top));
        }
    }
}

bool PrepareOnlinePattern(CharacterPattern& pattern) {
    // Cleared first, so that each early return leaves no sequence from a previous call behind.
    pattern.featureSequence.clear();
    if (pattern.strokes.empty()) return false;
    ScaleIntoOnlineFrame(pattern);
    ExtractFeaturePoints(pattern);

    std::vector<FeatureRecord> records;
    for (const auto& stroke : pattern.strokes) {
        if (stroke.featurePoints.size() < 2) return false;
        for (const auto& point : stroke.featurePoints) {
            FeatureRecord record;
            record.x = static_cast<std::int16_t>(point.x);
            record.y = static_cast<std::int16_t>(point.y);
            records.push_back(record);
        }
    }
    // Steps run across stroke ends too: the last point of a stroke holds the pen-up move to the
    // first point of the next. The final record has no successor and gets no step here.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        records[i].dx = static_cast<std::int16_t>(records[i + 1].x - records[i].x);
        records[i].dy = static_cast<std::int16_t>(records[i + 1].y - records[i].y);
    }
    pattern.featureSequence = std::move(records);
    return true;
}

}  // namespace velmora
