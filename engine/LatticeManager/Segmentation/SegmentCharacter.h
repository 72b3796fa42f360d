#pragma once
// The gap classifier of character segmentation. For a text line of ink without writing boxes it
// proposes candidate cuts by geometric rules, classifies every cut with the support-vector model
// of "ja_JP_w_segment.res" (a very confident boundary becomes a certain cut) and gives every cut
// the natural logarithms of the probabilities of a boundary and of no boundary. For a run of ink
// with writing boxes it only prepares the blocks that the boxes define.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora::segmentation {

// A cut whose decision value exceeds kCertainCutDecision and whose two neighbouring groups
// together span more than 1.9 character sizes (f10 above kCertainCutWidth) is a certain boundary.
inline constexpr double kCertainCutDecision = 0.98;
inline constexpr std::int32_t kCertainCutWidth = 190;
bool IsCertainCut(double decision, const std::array<std::int32_t, kGapFeatureCount>& features);

class SegmentCharacter {
public:
    // modelPath is the model's resource path; the image read is modelPath + ".mmf". A model
    // that cannot be read leaves the object failed (LoadError says why).
    explicit SegmentCharacter(const std::string& modelPath);
    explicit SegmentCharacter(GapClassifierModel model);

    bool Failed() const { return !model_.has_value(); }
    const std::string& LoadError() const { return loadError_; }
    void SetHeavy(bool heavy) { heavy_ = heavy; }
    bool Heavy() const { return heavy_; }
    std::int32_t Size() const { return size_; }
    std::int32_t LineCentre() const { return lineCentre_; }

    // count >= 1 (an empty run raises SegmentCharacterException); nothing when failed.
    void SegmentLine(Stroke* first, int count);
    void PrepareBoxBlock(Stroke* first, int count);

private:
    void SingleStroke(Stroke& stroke);

    std::optional<GapClassifierModel> model_;
    std::string loadError_;
    std::int32_t lineCentre_ = 0;
    std::int32_t size_ = 1;
    bool heavy_ = false;
};

}  // namespace velmora::segmentation
