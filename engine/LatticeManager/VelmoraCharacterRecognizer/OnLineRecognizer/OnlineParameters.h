#pragma once
// The trained tables of the online model: Gaussian position and pair terms in two parameter sets
// (set A for the classes before the kanji, set B for the kanji) and the transition rows that both
// sets share. The table sizes are fixed by the engine; the model image stores only the entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"

namespace velmora {

constexpr std::size_t kSetAPositionEntries = 1200;
constexpr std::size_t kSetAPairEntries = 1000;
constexpr std::size_t kSetBEntries = 255;
constexpr std::size_t kTransitionRows = 255;
// A step advances the alignment by 0, 1 or 2 template points.
constexpr int kStepKinds = 3;

// A position mean (x, y) or a pair mean (dx, dy).
struct MeanEntry {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Quadratic log-likelihood G(dx, dy) = f1*dy^2 + f0*dx^2 + f2*dx*dy + f3, floored at -20.7.
struct GaussianForm {
    static constexpr float kFloor = -20.7f;
    float f0 = 0, f1 = 0, f2 = 0, f3 = 0;

    float LogLikelihood(std::int16_t dx, std::int16_t dy) const {
        const float value =
            f1 * static_cast<float>(dy * dy) + f0 * static_cast<float>(dx * dx) + f2 * static_cast<float>(dx * dy) + f3;
        return value > kFloor ? value : kFloor;
    }
};

// Log-probabilities of advancing 0, 1 or 2 template points.
struct TransitionRow {
    std::array<float, kStepKinds> step{};
};

struct OnlineParameterSet {
    std::vector<MeanEntry> positionMeans;
    std::vector<GaussianForm> positionForms;
    std::vector<MeanEntry> pairMeans;
    std::vector<GaussianForm> pairForms;

    OnlineParameterSet(std::size_t positionEntries, std::size_t pairEntries)
        : positionMeans(positionEntries),
          positionForms(positionEntries),
          pairMeans(pairEntries),
          pairForms(pairEntries) {}
};

// Every table at its fixed size, zero-filled until read or filled by a model builder.
struct OnlineParameters {
    OnlineParameterSet setA{kSetAPositionEntries, kSetAPairEntries};
    std::vector<TransitionRow> transitions = std::vector<TransitionRow>(kTransitionRows);
    OnlineParameterSet setB{kSetBEntries, kSetBEntries};

    const OnlineParameterSet& SetFor(bool kanji) const { return kanji ? setB : setA; }
    OnlineParameterSet& SetFor(bool kanji) { return kanji ? setB : setA; }
};

// The parameter block of the model image: set A's four tables, the transition rows, set B's four
// tables, in that order with no gaps.
constexpr std::size_t kParameterTableCount = 9;
constexpr std::size_t kParameterBlockSize = 57260;
// Entries per table in block order (the sizes of the scratch areas of the image header).
constexpr std::array<std::size_t, kParameterTableCount> kParameterTableEntries = {
    kSetAPositionEntries, kSetAPositionEntries, kSetAPairEntries, kSetAPairEntries, kTransitionRows,
    kSetBEntries,         kSetBEntries,         kSetBEntries,     kSetBEntries};

// Reads the block at the cursor; raises ModelFileError when it runs past the data.
OnlineParameters ReadOnlineParameters(ByteCursor& cursor);
void WriteOnlineParameters(ByteWriter& writer, const OnlineParameters& parameters);

}  // namespace velmora
