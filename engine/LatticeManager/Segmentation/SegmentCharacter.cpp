/*
 * Turns a classifier's decision on each candidate gap of a text line into cut and join log
 * probabilities stored in the strokes, and separately prepares ink written in boxes. If the model
 * could not be read, both entry points return without doing anything. Each successful run
 * overwrites the size and line centre kept in the object, so they describe the latest run only.
 * Box preparation uses the cutKind values already present in the strokes and does not consult the
 * model.
 */
#include "LatticeManager/Segmentation/SegmentCharacter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/EngineException.h"
#include "LatticeManager/Segmentation/GapFeatures.h"

namespace velmora::segmentation {
namespace {

constexpr double kFirstStrokeJoin = -30.0;

// Source lines the failure record carries for an empty run, as the engine reports them.
constexpr int kEmptyBoxRunLine = 2154;
constexpr int kEmptyLineRunLine = 2270;

}  // namespace

bool IsCertainCut(double decision, const std::array<std::int32_t, kGapFeatureCount>& features) {
    return decision > kCertainCutDecision && features[kWidthSinceLastCut] > kCertainCutWidth;
}

SegmentCharacter::SegmentCharacter(const std::string& modelPath) {
    try {
        model_ = ReadGapClassifierModel(modelPath + ".mmf");
    } catch (const ModelFileError& error) {
        // Only a model file error is turned into the failed state; other exceptions leave the
        // constructor.
        loadError_ = error.what();
    }
}

SegmentCharacter::SegmentCharacter(GapClassifierModel model) : model_(std::move(model)) {}

// Callers set size_ beforehand; this sets the line centre. The box edges are inclusive, so 10 to
// 29 across and 5 to 14 down measure 20 by 10, and the character size is 20.
void SegmentCharacter::SingleStroke(Stroke& stroke) {
    const Box box = stroke.boundingBox;
    stroke.blockBox = box;
    stroke.lineTop = box.top;
    stroke.lineBottom = box.bottom;
    stroke.characterSize = std::max(box.right - box.left + 1, box.bottom - box.top + 1);
    stroke.lineCentre = (box.top + box.bottom) / 2;
    stroke.cutLogProbability = 0.0;
    lineCentre_ = stroke.lineCentre;
}

void SegmentCharacter::SegmentLine(Stroke* first, int count) {
    // Tested before the count, so a failed object does not throw even for an empty run.
    if (Failed()) return;
    if (count <= 0) throw SegmentCharacterException(kEmptyLineRunLine, "SegmentCharacter", "empty line");
    const LineGapAnalysis analysis(first, count, heavy_);
    size_ = analysis.Size();
    if (count == 1) {
        SingleStroke(first[0]);
        return;
    }
    lineCentre_ = analysis.LineCentre();
    first[0].cutLogProbability = 0.0;
    first[0].joinLogProbability = kFirstStrokeJoin;
    for (const GapFeatureVector& cut : analysis.Features()) {
        Stroke& stroke = first[cut.stroke];
        const double u = model_->DecisionValue(cut.values);
        // cutKind is only raised here; a stroke that misses the threshold keeps the kind it had.
        if (IsCertainCut(u, cut.values)) stroke.cutKind = CertainCut;
        // Two separate logistic curves, which need not add up to 1: the cut reaches one half at u
        // = 1.2, the join at u = -1. For u = 1 the logarithms are about -0.97 and -8.0.
        stroke.cutLogProbability = std::log(1.0 / (1.0 + std::exp(3.0 - 2.5 * u)));
        stroke.joinLogProbability = std::log(1.0 / (1.0 + std::exp(4.0 * u + 4.0)));
    }
}

void SegmentCharacter::PrepareBoxBlock(Stroke* first, int count) {
    if (Failed()) return;
    if (count <= 0) throw SegmentCharacterException(kEmptyBoxRunLine, "SegmentCharacter", "empty box run");
    // The boxes must be fresh before anything below, since groups, size and centre all derive from
    // them.
    for (int i = 0; i < count; ++i) first[i].ComputeBoundingBox();
    if (count == 1) {
        size_ = EstimateCharacterSize({first[0].boundingBox});
        SingleStroke(first[0]);
        return;
    }
    std::vector<int> starts;
    for (int i = 0; i < count; ++i)
        if (i == 0 || first[i].cutKind != NoCut) starts.push_back(i);
    // The end mark closes the last group: five strokes with a cut at 2 give starts 0, 2, 5, hence
    // groups 0 to 1 and 2 to 4.
    starts.push_back(count);
    std::vector<Box> groups;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        Box box;
        for (int i = starts[k]; i < starts[k + 1]; ++i) box.Unite(first[i].boundingBox);
        first[starts[k]].blockBox = box;
        groups.push_back(box);
    }
    size_ = EstimateCharacterSize(groups);
    Box line;
    for (int i = 0; i < count; ++i) line.Unite(first[i].boundingBox);
    // Needs the new size_, so it must follow the size estimate.
    lineCentre_ = LineCentreOfGroups(groups, (line.top + line.bottom) / 2, size_);
    // Only the first stroke of each group receives the block's values; the others keep theirs.
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        Stroke& stroke = first[starts[k]];
        stroke.characterSize = size_;
        stroke.lineTop = line.top;
        stroke.lineBottom = line.bottom;
        stroke.lineCentre = lineCentre_;
        stroke.cutLogProbability = 0.0;
        stroke.joinLogProbability = k == 0 ? kFirstStrokeJoin : 0.0;
    }
}

}  // namespace velmora::segmentation
