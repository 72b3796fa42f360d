#include "PenInputRenderer.h"

#include <algorithm>
#include <cmath>

namespace velmora::modelbuilder {

PenCharacter RenderPenInput(const StrokeSet& strokes, const PenSettings& settings, DeterministicRandom& random) {
    PenCharacter out;
    out.boxSize = random.UniformInt(settings.minBox, settings.maxBox);
    const double box = out.boxSize;
    const double scale = box * random.Uniform(settings.minFill, settings.maxFill) / 109.0;
    const double margin = (box - 109.0 * scale) / 2;
    const double offsetX = margin + random.Uniform(-settings.maxOffset, settings.maxOffset) * box;
    const double offsetY = margin + random.Uniform(-settings.maxOffset, settings.maxOffset) * box;
    const double shake = random.Uniform(0, settings.maxShake) * box;
    for (const auto& stroke : strokes) {
        if (stroke.empty()) continue;
        const double spacing = random.Uniform(settings.minSpacing, settings.maxSpacing) * box / scale;
        std::vector<PenPoint> points;
        for (const auto& p : ResampleByLength(stroke, spacing)) {
            const double x = offsetX + p.x * scale + random.Normal() * shake;
            const double y = offsetY + p.y * scale + random.Normal() * shake;
            const PenPoint q{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
            if (points.empty() || !(points.back() == q)) points.push_back(q);
        }
        out.strokes.push_back(std::move(points));
    }
    return out;
}

}  // namespace velmora::modelbuilder
