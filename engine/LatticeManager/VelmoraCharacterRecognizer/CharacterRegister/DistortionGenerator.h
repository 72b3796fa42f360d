#pragma once
// Makes the training patterns of a registered character from one sample: 300 synthetic
// distortions (rotations, shears, keystones and bulges at ten magnitudes, 30 variants each) and
// the sample itself, every one normalised into the 250-unit box about (150, 150), so that only
// the shape differs between them.
#include <array>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

namespace velmora {

class DistortionGenerator {
public:
    static constexpr int kPatternCount = 301;
    static constexpr int kVariantsPerMagnitude = 30;
    static constexpr int kMagnitudeCount = 10;
    static constexpr double kCentre = 150.0;
    // The quarter turn as the generator has always used it (a float-rounded pi/2); the
    // distortions of existing registrations were made with it.
    static constexpr double kQuarterTurn = 1.570796251296997;

    using Matrix3 = std::array<double, 9>;  // row-major, applied to (x, y, 1)

    // Magnitude i (1..10) in radians: 0.6 degree steps up to 6 degrees.
    static double Magnitude(int i) { return i * 0.10471975008646647 / 10; }

    // 301 empty patterns, owned by the caller.
    static std::vector<CharacterPattern> CreatePatternArray();

    // Fills out[0..299] with the distortions and out[300] with the normalised input. False, with
    // out untouched, when the input has no stroke. out must hold kPatternCount patterns.
    bool Generate(CharacterPattern input, std::span<CharacterPattern> out) const;
    // The 30 variants of one magnitude; out must hold kVariantsPerMagnitude patterns.
    void GenerateSet(double theta, const CharacterPattern& input, std::span<CharacterPattern> out) const;
    // One distortion of kind 0..10 with rotation angle a and warp angle b about (c, d), written
    // into output (cleared first) and normalised.
    void Transform(const CharacterPattern& input, double a, double b, double c, double d, CharacterPattern& output,
                   int kind) const;

    // Fits the pattern into the 250 box about (150, 150); returns the stroke count.
    static int Normalize(CharacterPattern& pattern);
    // Sets the pattern's box over all points and its valid flag; returns right. A pattern
    // without points gets an empty box (0, 0, -1, -1) that is not marked valid.
    static int UpdateBoundingBox(CharacterPattern& pattern);
    static void MirrorX(CharacterPattern& pattern);  // x -> 300 - x
    static void MirrorY(CharacterPattern& pattern);  // y -> 300 - y
    // R = R + P Q for n x n row-major matrices.
    static void MultiplyMatrices(int n, const double* p, const double* q, double* r);
    static void ClearPattern(CharacterPattern& pattern);
};

}  // namespace velmora
