#pragma once
// Character segmentation of an ink set: decides the cut kind of every stroke (line starts,
// certain and candidate character boundaries) and attaches to the strokes that start a block the
// geometry and the boundary log-probabilities the lattice needs. Incremental: strokes before the
// ink set's committedStart keep their kinds, and boundaries committed by earlier recognitions
// become certain cuts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "LatticeManager/Segmentation/GapFeatures.h"
#include "LatticeManager/Segmentation/SegmentCharacter.h"
#include "LatticeManager/Segmentation/TextLineAdapter.h"
#include "Recognizer/Ink/InkSet.h"

namespace velmora::segmentation {

// The cut features of one proposed cut of an ink set, with the stroke (index in the ink set)
// that the cut precedes.
struct InkGapFeatures {
    int stroke = 0;
    std::array<std::int32_t, kGapFeatureCount> values{};
};

class CharacterSegmenter {
public:
    static constexpr int kMaxResampledPoints = 1001;

    // modelPath: the resource path of "ja_JP_w_segment.res" (".mmf" is appended when reading).
    explicit CharacterSegmenter(const std::string& modelPath);
    explicit CharacterSegmenter(GapClassifierModel model);

    bool ModelFailed() const { return modelFailed_; }
    const std::string& ModelLoadError() const { return segmentModel_.LoadError(); }
    bool Error() const { return error_; }
    std::int32_t Size() const { return size_; }
    void SetOneLineRecognition(bool oneLine) { oneLine_ = oneLine; }
    void SetHeavySegmentation(bool heavy) { segmentModel_.SetHeavy(heavy); }

    void Segment(InkSet& ink);

    // For model building: the whole segmentation up to the gap classification (size, lines,
    // resampling, candidate cuts) on a fresh copy of the ink's strokes, and the features of
    // every proposed cut, as the classifier would see them. Ink with writing boxes has none.
    std::vector<InkGapFeatures> ExtractGapFeatures(const InkSet& ink);

    // The even resampling of one stroke with step sigma (units of ink coordinates).
    static void Resample(Stroke& stroke, double sigma);
    // The stroke-based character size of count strokes: the mean of max(width, height) over the
    // larger half of them (integer division), 0 for no strokes. Stores each stroke's bounding box;
    // sizes is scratch space, grown to count (std::bad_alloc when it cannot grow).
    static std::int32_t EstimateSize(Stroke* strokes, int count, std::vector<std::int32_t>& sizes);
    // The resampling step of ink whose character size is size.
    static double ResampleStep(std::int32_t size);
    // The strokes as a segmentation run over exactly these strokes hands them to the character
    // recognizer: measured as one ink set and every stroke resampled with its step. For tools
    // that train the recognizer on the ink it sees in lines and boxes.
    static void ResampleCharacter(std::vector<Stroke>& strokes);

private:
    // Steps shared by Segment and ExtractGapFeatures: kinds reset, size, lines, resampling.
    // False (and the error flag) when the scratch sizes cannot be allocated.
    bool Prepare(InkSet& ink, int start);
    void SeparateLines(Stroke* first, int count, std::int32_t size);
    template <typename LineFunction>
    void ForEachLine(InkSet& ink, int start, LineFunction run);

    std::int32_t size_ = 0;
    TextLineAdapter lineAdapter_;
    std::vector<std::int32_t> strokeSizes_;
    SegmentCharacter segmentModel_;
    bool modelFailed_ = false;
    bool error_ = false;
    bool oneLine_ = false;
};

}  // namespace velmora::segmentation
