#pragma once
// Small ink and a hand-made gap classifier shared by the segmentation tests.
#include <vector>

#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "Recognizer/Ink/InkSet.h"

namespace velmora::segmentation::testing {

inline Stroke MakeStroke(std::vector<InkPoint> points) {
    Stroke stroke;
    stroke.points = std::move(points);
    return stroke;
}

// A character of two crossing strokes, 100 x 100 with its top left corner at (x, y) in screen
// coordinates: a horizontal bar through the middle, then a vertical bar.
inline void AddCharacter(InkSet& ink, int x, int y) {
    ink.strokes.push_back(MakeStroke({{x, y + 50}, {x + 100, y + 50}}));
    ink.strokes.push_back(MakeStroke({{x + 50, y}, {x + 50, y + 100}}));
}

inline void AddRow(InkSet& ink, int x, int y, int characters, int pitch) {
    for (int c = 0; c < characters; ++c) AddCharacter(ink, x + c * pitch, y);
}

// An RBF classifier that looks at the gap feature alone (the other features are scaled to
// nothing): positive for gaps above 0.2 character sizes, negative below. A support vector at a
// gap of 0.6 sizes votes for a boundary, one at -0.2 sizes against it.
inline GapClassifierModel WideGapModel() {
    GapClassifierModel model;
    model.flag = 7;
    model.mean.assign(kGapFeatureCount, 0.0);
    model.scale.assign(kGapFeatureCount, 1e6);
    model.scale[0] = 100.0;
    model.gamma = 4.0;
    model.threshold = 0.0;
    const float unused[kGapFeatureCount] = {};
    AddSupportVector(model, unused, 0.0);  // row 0 is reserved
    float wide[kGapFeatureCount] = {};
    wide[0] = 0.6f;
    AddSupportVector(model, wide, 2.0);
    float narrow[kGapFeatureCount] = {};
    narrow[0] = -0.2f;
    AddSupportVector(model, narrow, -2.0);
    return model;
}

inline std::vector<CutKind> Kinds(const InkSet& ink) {
    std::vector<CutKind> kinds;
    for (const auto& s : ink.strokes) kinds.push_back(static_cast<CutKind>(s.cutKind));
    return kinds;
}

}  // namespace velmora::segmentation::testing
