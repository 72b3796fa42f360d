#pragma once
// How plausible the vertical placement of a character is relative to the character before it: one
// two-dimensional Gaussian per (previous group, current group) over the differences of the two
// characters' tops and bottoms, both divided by the line height.
#include <cstdint>
#include <string>

#include "Recognizer/BinaryFeatureModelFile.h"

namespace velmora {

class BinaryFeatureModel {
public:
    BinaryFeatureModel() = default;
    explicit BinaryFeatureModel(BinaryFeatureTables tables) : tables_(std::move(tables)), loaded_(true) {}

    // Reads the file; the model stays not loaded when it is missing, truncated or inconsistent
    // (an empty path, as for a path too long for the resource buffer, counts as missing).
    void Load(const std::string& path);
    bool IsLoaded() const { return loaded_; }
    // Why the last Load did not load the file, when it was found broken; empty otherwise.
    const std::string& LoadFailure() const { return loadFailure_; }

    // A log density, 0 or negative in practice: 0 when not loaded or when previous is 0 (the first
    // character of a line); -0.5 for a user-defined code on either side; -25.5 for a pair without
    // a model.
    double Score(float f0, float f1, std::uint16_t previous, std::uint16_t current) const;

private:
    BinaryFeatureTables tables_;
    bool loaded_ = false;
    std::string loadFailure_;
};

}  // namespace velmora
