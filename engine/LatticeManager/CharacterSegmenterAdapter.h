#pragma once
// Joins character segmentation to the lattice manager: segmentation works on the engine's ink
// set in place, writing its cut kinds, block values and incremental state into it.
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
    std::string LoadFailure() const override { return segmenter_.ModelLoadError(); }
    void SetOneLineRecognition(bool on) override { segmenter_.SetOneLineRecognition(on); }
    void SetHeavySegmentation(bool on) override { segmenter_.SetHeavySegmentation(on); }
    void Segment(InkSet& inkSet) override { segmenter_.Segment(inkSet); }

private:
    segmentation::CharacterSegmenter segmenter_;
};

}  // namespace velmora
