#pragma once
// The view of the engine's ink that segmentation works on: strokes of integer points with the
// values segmentation attaches to them, the caller's writing boxes and the state of incremental
// segmentation. This is the one place that couples segmentation to the ink model; when the
// recognizer's ink model is joined in, these declarations become aliases of its types.
#include <cstdint>
#include <vector>

namespace velmora::segmentation {

struct InkPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Both edges belong to the box; y grows downwards (screen coordinates).
struct Box {
    std::int32_t left = 999999;
    std::int32_t top = 999999;
    std::int32_t right = -999999;
    std::int32_t bottom = -999999;

    static Box Empty() { return {}; }
    void Unite(const Box& other);
    void Unite(const InkPoint& p);
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
};

enum CutKind : std::int32_t { NoCut = 0, LineStart = 1, CandidateCut = 2, CertainCut = 3 };

struct Stroke {
    std::vector<InkPoint> points;
    Box boundingBox;
    std::int32_t pathLength = 0;
    std::int32_t gapMeasure = 0;
    std::int32_t crossingMeasure = 0;
    CutKind cutKind = NoCut;
    Box blockBox;
    std::int32_t lineTop = 0;
    std::int32_t lineBottom = 0;
    double characterSize = 0.0;
    double effectiveSize = 0.0;
    double cutLogProbability = 0.0;
    double joinLogProbability = 0.0;
    std::int32_t lineCentre = 0;

    Box ComputeBoundingBox();
    // Mean of the points, each coordinate an integer division truncated toward zero.
    InkPoint Centroid() const;
};

struct WritingArea {
    std::int32_t width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
};

struct InkSet {
    std::vector<Stroke> strokes;
    std::vector<Box> writingBoxes;
    WritingArea writingArea;
    std::vector<std::int32_t> changedStrokes;
    std::int32_t committedStart = 0;
    std::vector<std::int32_t> previousCutKinds;
    std::vector<std::int32_t> committedBoundaries;

    // Moves the caller's finished strokes in. Strokes without points are dropped: segmentation
    // needs a centroid and a box for every stroke.
    void TakeStrokes(std::vector<Stroke>& pending);

    // Ink whose coordinates leave the signed 16-bit range is shrunk uniformly toward the origin
    // (each value truncated after scaling). The writing area and the writing boxes are scaled
    // with the strokes, so that box assignment still compares like with like.
    void ScaleCoordinates();

    // Cut kinds from the writing boxes: a stroke whose centroid lies in a later box than the
    // current one starts a new box (CertainCut), any other continues the current character.
    void AssignStrokesToBoxes();
};

}  // namespace velmora::segmentation
