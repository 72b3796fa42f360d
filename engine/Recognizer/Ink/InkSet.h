#pragma once
// The ink of one writing area: strokes, the writing boxes the caller declared, and the state that
// lets segmentation and the lattice work incrementally on growing ink.
#include <cstdint>
#include <vector>

#include "Recognizer/Ink/Box.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora {

struct WritingArea {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct InkSet {
    std::vector<Stroke> strokes;
    std::vector<Box> writingBoxes;
    WritingArea writingArea;
    // Incremental segmentation state.
    std::vector<std::int32_t> changedStrokes;
    std::int32_t committedStart = 0;
    std::vector<std::int32_t> previousCutKinds;
    std::vector<std::int32_t> committedBoundaries;

    void SetWritingArea(std::int32_t width, std::int32_t height);
    // The classifiers keep coordinates in 16 bits: ink that leaves the signed 16-bit range is
    // shrunk uniformly toward the origin (conversion truncates toward zero), its writing boxes
    // with it; stroke boxes are recomputed by segmentation.
    void ScaleCoordinates();
    // Gives every stroke the cut kind that its writing box implies: a stroke entering a later box
    // than the current one starts a character; one that returns to an earlier box joins it.
    // Strokes outside every box form one more box after all others.
    void AssignStrokesToBoxes();
    // The first writing box that holds the stroke's centroid, or null when none does.
    const Box* WritingBoxOf(const Stroke& stroke) const;
};

using InkSetList = std::vector<InkSet>;

}  // namespace velmora
