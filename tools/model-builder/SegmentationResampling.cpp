/*
 * Copies the pen strokes into the engine's stroke type, has the segmenter resample them, and
 * copies the result back beside the unchanged box size.
 */
#include "SegmentationResampling.h"

#include "LatticeManager/Segmentation/CharacterSegmenter.h"

namespace velmora::modelbuilder {

PenCharacter ResampleAsSegmentation(const PenCharacter& pen) {
    std::vector<Stroke> strokes;
    strokes.reserve(pen.strokes.size());
    for (const auto& points : pen.strokes) {
        Stroke stroke;
        stroke.points.reserve(points.size());
        for (const auto& p : points) stroke.points.push_back({p.x, p.y});
        strokes.push_back(std::move(stroke));
    }
    // All strokes go in with one call, as one character. It changes the local copy, which the loop
    // below reads, so `pen` stays as it was.
    segmentation::CharacterSegmenter::ResampleCharacter(strokes);

    PenCharacter out;
    out.boxSize = pen.boxSize;
    out.strokes.reserve(strokes.size());
    for (const Stroke& stroke : strokes) {
        std::vector<PenPoint> points;
        points.reserve(stroke.points.size());
        for (const InkPoint& p : stroke.points) points.push_back({p.x, p.y});
        out.strokes.push_back(std::move(points));
    }
    return out;
}

}  // namespace velmora::modelbuilder
