#pragma once
// Geometric gap analysis of one text line of ink without writing boxes: stroke boxes and path
// lengths, the gaps between everything before and everything after each stroke, crossing
// measures, rule-based candidate cuts (with the splitting of over-wide groups) and the eleven
// features of every cut. It writes its results into the strokes; the gap classifier scores the
// features, and model building tools read them through ExtractLineGapFeatures.
#include <array>
#include <cstdint>
#include <vector>

#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora::segmentation {

struct GapFeatureVector {
    int stroke = 0;  // index of the stroke after the cut, relative to the line
    std::array<std::int32_t, kGapFeatureCount> values{};
};

// A rule for a cut: the lowest crossing measure and the lowest gap measure (hundredths of the
// character size; negative gaps overlap) at which a boundary may lie.
struct CutFloors {
    std::int32_t crossing;
    std::int32_t gap;

    bool Admits(std::int32_t crossingMeasure, std::int32_t gapMeasure) const {
        return crossingMeasure >= crossing && gapMeasure >= gap;
    }
};

// Mean of the largest third of the box sizes (max of width and height), at least 1.
std::int32_t EstimateCharacterSize(const std::vector<Box>& boxes);
// The mean vertical centre of the groups whose centre lies less than size from middle, or
// middle when none does.
std::int32_t LineCentreOfGroups(const std::vector<Box>& groups, std::int32_t middle, std::int32_t size);

// For every i in 1 ... n - 1 with needed(i): the sum of penalty(p, q) over the pairs p < i <= q
// for which overlap(p, q) holds (0 elsewhere). Each pair adds its penalty to all of its i at once
// (a difference array), so the work grows with the pairs rather than with the pairs times n, and
// penalty is asked only for pairs that some needed i lies within.
template <typename Needed, typename Overlap, typename Penalty>
std::vector<std::int64_t> SumOverSpanningPairs(int n, Needed needed, Overlap overlap, Penalty penalty) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> neededUpTo(at(n) + 1, 0);  // how many of 1 ... i are needed, at i + 1
    for (int i = 1; i < n; ++i) neededUpTo[at(i) + 1] = neededUpTo[at(i)] + (needed(i) ? 1 : 0);
    std::vector<std::int64_t> sums(at(n) + 1, 0);
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q) {
            if (neededUpTo[at(q) + 1] == neededUpTo[at(p) + 1] || !overlap(p, q)) continue;
            const std::int64_t value = penalty(p, q);
            sums[at(p) + 1] += value;
            sums[at(q) + 1] -= value;
        }
    for (int i = 1; i <= n; ++i) sums[at(i)] += sums[at(i) - 1];
    sums.resize(at(n));
    for (int i = 0; i < n; ++i)
        if (i == 0 || !needed(i)) sums[at(i)] = 0;
    return sums;
}

class LineGapAnalysis {
public:
    // Runs the whole analysis on strokes [0, count): boxes, measures, cuts (cutKind becomes
    // CandidateCut where a boundary may lie), block boxes, line values. count >= 2.
    LineGapAnalysis(Stroke* strokes, int count, bool heavy);

    std::int32_t Size() const { return size_; }
    std::int32_t LineCentre() const { return lineCentre_; }
    int GroupCount() const { return groupCount_; }
    // One vector per cut (every stroke j >= 1 that starts a block), in stroke order.
    std::vector<GapFeatureVector> Features() const;

private:
    void MeasureGaps();
    std::int32_t CrossingPenalty(int before, int after) const;
    // The candidate cuts in their passes, then the groups they leave and the line centre.
    void ProposeCuts();
    void ProposeGapCuts();
    void ProposeEdgePartCuts();
    void ProposeWideSegmentCuts();
    std::vector<Box> FormAndSplitGroups();
    bool FollowsSmallMark(int i) const;
    // The position in (from, to) whose measures the floors admit with the largest gap measure
    // (the first of equals), or -1.
    int WidestAdmittedGap(int from, int to, CutFloors floors) const;
    bool IsWideGroup(int first) const;
    bool StartsBlock(int i) const { return strokes_[i].cutKind != NoCut; }
    // from, every block start after it before to, and to.
    std::vector<int> BlockStarts(int from, int to) const;
    // Stores block boxes; returns the group boxes.
    std::vector<Box> FormGroups(int from, int to);
    int SplitGroup(int from, int to);
    Box UnionOfBoxes(int from, int to) const;

    Stroke* strokes_;
    int n_;
    bool heavy_;
    std::int32_t size_ = 1;
    std::int32_t lineCentre_ = 0;
    int groupCount_ = 0;
    Box lineBox_;
    std::vector<std::int32_t> gaps_;         // gaps_[i] for i = 1 .. n - 1
    std::vector<std::int32_t> rightBefore_;  // [i]: largest right edge of strokes 0 .. i - 1
    std::vector<std::int32_t> leftFrom_;     // [i]: smallest left edge of strokes i .. n - 1
};

// The tools' entry: the cut features of one line of strokes (already resampled, as the
// segmenter leaves them), exactly as classification sees them.
std::vector<GapFeatureVector> ExtractLineGapFeatures(Stroke* strokes, int count, bool heavy);

}  // namespace velmora::segmentation
