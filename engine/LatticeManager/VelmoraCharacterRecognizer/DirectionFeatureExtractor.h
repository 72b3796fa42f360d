#pragma once
// The directional feature vector of a character: moment normalisation into a G x G grid, eight
// direction planes, Gaussian sampling at n x n cell centres and a square-root scaling, followed
// by the normaliser's 18 shape values: 8·n² + 18 int16 values (530 for n = 8). The offline model
// files were made from exactly these values.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionPlanes.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MomentNormalizer.h"

namespace velmora {

constexpr int kOfflineBlockCount = 8;
constexpr int kOfflineFeatureCount = 8 * kOfflineBlockCount * kOfflineBlockCount + kShapeValueCount;  // 530

// Grid size by block count: 63 for 3 or 7, 65 for 5, 66 for 6, 64 otherwise.
int GridSizeForBlocks(int blockCount);

// One sampled cell value as a feature: 57 from 23 on, else trunc(12·√value + 0.5). Values just
// below 23 round to 58; the models were made with this step.
std::int16_t CellValueToFeature(double value);

class DirectionFeatureExtractor {
public:
    // blockCount n from 1 to 32 (a coarser grid leaves the kernel without width); other values
    // raise std::invalid_argument.
    explicit DirectionFeatureExtractor(int blockCount);

    int BlockCount() const { return blockCount_; }
    int GridSize() const { return gridSize_; }
    int KernelSize() const { return kernelSize_; }
    int FeatureCount() const { return 8 * blockCount_ * blockCount_ + kShapeValueCount; }
    double Kernel(int i, int j) const { return kernel_[static_cast<std::size_t>(i) * kernelSize_ + j]; }

    void SetReferenceSize(int size);

    // Normalises the pattern in place and writes FeatureCount() values to out; nothing at all
    // (out untouched) for a pattern without strokes.
    void ExtractFeatures(CharacterPattern& pattern, std::int16_t* out);
    // JoinStrokes, then ExtractFeatures: the pen-up moves become part of the ink.
    void ExtractJoinedFeatures(CharacterPattern& pattern, std::int16_t* out);

    // The sampling step alone: the Gaussian-weighted cell sums of capped planes (8 · n² values,
    // plane by plane, row by row), the diagonal planes weighted by 1.414214. A pixel coordinate p
    // lies p - c from a centre c at or before it and c - 1 - p from one after it, so the centre
    // sits between two pixels.
    std::vector<double> SamplePlanes(const DirectionPlanes& planes) const;

private:
    struct CellHit {
        int cell;
        int distance;
    };

    int blockCount_;
    int gridSize_;
    int cellSpacing_;
    int kernelSize_;
    std::vector<double> kernel_;
    // For every grid coordinate the cells whose centre lies closer than the kernel size.
    std::vector<std::vector<CellHit>> hits_;
    std::int16_t referenceSize_ = 0;
    MomentNormalizer normalizer_;
    // The planes of the last pattern, cleared and drawn again for each one: a fresh grid per
    // character was a large allocation on every recognition.
    DirectionPlanes planes_{0};
};

}  // namespace velmora
