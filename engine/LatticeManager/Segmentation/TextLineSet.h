#pragma once
// CTxtLnSet divides strokes given in writing order into text lines. The constructor runs the
// whole segmentation: strokes are resampled evenly, joined into stroke groups by distance, the
// groups chained into provisional lines, and every provisional line is cut into final lines by a
// beam search over the ways of cutting its group sequence into runs, scored by a linear
// discriminant over six line features. Coordinates are floats with y pointing up.
#include <string>
#include <vector>

#include "LatticeManager/Segmentation/GeometryShapes.h"

namespace velmora {

class CTxtLnSet {
public:
    // points: all strokes' points one stroke after the other. types: one character per stroke
    // ('0' text, '1' ruling stroke that may act as a barrier, others grouped but never placed in
    // a line), or null for all '0'. method: "BS_LDF" (null means it), "BS_LR" or "DP".
    // Nothing of the caller's arrays is kept.
    CTxtLnSet(int strokeCount, const int* pointCounts, const CPoint2D* points, const char* types = nullptr,
              const char* method = nullptr);

    int GetLineCount() const { return static_cast<int>(lines_.size()); }
    // The smallest first stroke and the largest last stroke over the line's groups.
    void GetLineStrokeRange(int line, int& first, int& last) const;
    const CPolygon& GetLineRect(int line) const;

    // Read-outs of the intermediate stages, for tools and tests.
    float AverageStrokeSize() const { return averageSize_; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    int ProvisionalLineCount() const { return provisionalLineCount_; }

    // Fit of a run of consecutive groups (public for the split's helper).
    struct RunFit {
        float residual = 0;
        CPoint2D direction, normal, centre;
        float largestEigenvalue = 0, smallestEigenvalue = 0;
        float length = 0, thickness = 0;
        CPolygon rectangle;
        CPoint2D firstPoint;  // first resampled point of the run's first stroke
        CSegment startSide, endSide;
    };

private:
    struct TxtStroke {
        CBox box;
        int firstPoint = 0;
        int pointCount = 0;
        char type = '0';
    };
    struct TxtGroup {
        int first = 0, last = 0;
        std::vector<CPoint2D> hull;  // hull vertices (not closed)
        CBox box;
        char type = '0';
    };
    struct TxtLine {
        std::vector<int> groups;
        RunFit fit;
    };
    friend class TextLineSplitter;

    void Resample(int strokeCount, const int* pointCounts, const CPoint2D* points);
    void BuildStrokeTable(const char* types);
    void CollectBarriers();
    void GroupStrokes(std::vector<std::vector<int>>& provisional);
    void ComputeGroupHulls();
    bool CrossesBarrier(int stroke, const TxtGroup& group) const;
    CCurve StrokeCurve(int stroke) const;
    RunFit FitRun(const int* groups, int count) const;
    void SplitLine(const std::vector<int>& groups);

    std::string method_;
    std::vector<CPoint2D> points_;  // resampled points of all strokes
    std::vector<TxtStroke> strokes_;
    float averageSize_ = -1.0f;
    std::vector<CCurve> barriers_;
    std::vector<TxtGroup> groups_;
    std::vector<TxtLine> lines_;
    int provisionalLineCount_ = 0;
};

}  // namespace velmora
