#pragma once
// Joins character segmentation, which works on its own view of the ink, to the engine's ink
// model: each run copies the ink set into that view, segments it and copies every value that
// segmentation writes back into the engine's strokes and ink set.
#include <string>

#include "LatticeManager/InkSegmenter.h"
#include "LatticeManager/Segmentation/CharacterSegmenter.h"

namespace velmora {

class CharacterSegmenterAdapter final : public InkSegmenter {
public:
    // modelPath: the resource path of "ja_JP_w_segment.res".
    explicit CharacterSegmenterAdapter(const std::string& modelPath) : segmenter_(modelPath) {}
    explicit CharacterSegmenterAdapter(segmentation::GapClassifierModel model) : segmenter_(std::move(model)) {}

    bool Failed() const override { return segmenter_.ModelFailed(); }
    void SetOneLineRecognition(bool on) override { segmenter_.SetOneLineRecognition(on); }
    void SetHeavySegmentation(bool on) override { segmenter_.SetHeavySegmentation(on); }
    void Segment(InkSet& inkSet) override;

private:
    segmentation::CharacterSegmenter segmenter_;
};

}  // namespace velmora
