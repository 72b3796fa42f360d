/*
 * Makes distorted copies of one handwritten sample in a fixed frame centred on (150, 150).
 * Generate normalises the sample, then has GenerateSet run the slot table once per magnitude; each
 * slot selects a kind, the signs of its two angles and an optional mirroring. Transform moves the
 * points one by one, through a matrix for kinds 0 to 2 and through Warp for the others, and
 * normalises the result again, so a shift or change of size caused by a distortion does not
 * survive. Strokes and points keep their number and order throughout.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/DistortionGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

using Matrix3 = DistortionGenerator::Matrix3;
std::int32_t Trunc(double v) { return static_cast<std::int32_t>(v); }

// The keystone factor: 1 at the centre line, growing or shrinking linearly across the box.
double Keystone(double b, double t) { return std::sin(DistortionGenerator::kQuarterTurn - b) - std::sin(b) * t / 100; }

// The bulge profile: a half cosine over the box, in single precision as it has always been.
double Bulge(double t) {
    return static_cast<float>(std::cos(static_cast<float>((t - 50) * DistortionGenerator::kQuarterTurn / 100)));
}

// The third column moves the centre back to its place: the product equals c + cos a (x - c) - sin
// a (y - d) for x, and correspondingly for y, so (c, d) itself stays fixed.
Matrix3 Rotation(double a, double c, double d) {
    const double ca = std::cos(a), sa = std::sin(a);
    return {ca, -sa, c - c * ca + d * sa, sa, ca, d - c * sa - d * ca, 0, 0, 1};
}

// The shear matrices are scaled by L = 1 / (tan b + 1) on their first two rows.
Matrix3 Shear(double b, bool horizontal) {
    // The scale needs tan b to differ from -1. The generator's angles stay within 6 degrees, where
    // tan b is about 0.105 at most in size and the scale lies between about 0.90 and 1.12.
    const double t = std::tan(b), l = 1 / (t + 1);
    const Matrix3 scale{l, 0, 0, 0, l, 0, 0, 0, 1};
    const Matrix3 shear = horizontal ? Matrix3{1, t, 0, 0, 1, 0, 0, 0, 1} : Matrix3{1, 0, 0, t, 1, 0, 0, 0, 1};
    // Must start at zero, because MultiplyMatrices adds the product to what the result already
    // holds.
    Matrix3 result{};
    DistortionGenerator::MultiplyMatrices(3, scale.data(), shear.data(), result.data());
    return result;
}

PatternPoint ApplyMatrix(const Matrix3& m, PatternPoint p) {
    const std::int32_t x = Trunc(m[0] * p.x + m[1] * p.y + m[2]);
    const std::int32_t y = Trunc(m[3] * p.x + m[4] * p.y + m[5]);
    const std::int32_t w = Trunc(m[6] * p.x + m[7] * p.y + m[8]);
    if (w == 0) return {x, y};  // the affine matrices used here always give w = 1
    return {x / w, y / w};
}

// Rotates an already warped point; both rows read the warped coordinates.
PatternPoint RotateWarped(double a, double c, double d, double x, double y) {
    const double ca = std::cos(a), sa = std::sin(a);
    return {Trunc(ca * x - sa * y + c - c * ca + d * sa), Trunc(sa * x + ca * y + d - c * sa - d * ca)};
}

// Kinds 3 and 4 are keystones along x and y, 7 and 8 combine a bulge on one axis with a keystone
// on the other, and 6, 5, 9 and 10 are these same four followed by a rotation. Angle a matters
// only for the rotating kinds. Example for kind 3 with b at 6 degrees and a point 100 right of and
// 100 below the centre at 150: the factor is 0.9945 - 0.1045 = 0.89, the offset 88.999 truncates
// to 88 and x becomes 238.
PatternPoint Warp(int kind, double a, double b, double c, double d, PatternPoint p) {
    // Both offsets are taken from the original point, so the new y does not depend on the new x.
    const double u = p.x - c, v = p.y - d;
    double x = p.x, y = p.y;
    switch (kind) {
        case 3:
        case 6:
            x = c + Trunc(Keystone(b, v) * u);
            break;
        case 4:
        case 5:
            y = d + Trunc(Keystone(b, u) * v);
            break;
        case 7:
        case 9:
            // Two thirds in real arithmetic: an integer 2/3 would flatten the whole character.
            x = c + Trunc((Bulge(u) * 50 + u) * 2.0 / 3.0);
            y = d + Trunc(Keystone(b, u) * (v * 2.0 / 3.0));
            break;
        case 8:
        case 10:
            x = c + Trunc(Keystone(b, v) * (u * 2.0 / 3.0));
            y = d + Trunc((Bulge(v) * 50 + v) * 2.0 / 3.0);
            break;
        default:
            break;
    }
    if (kind == 5 || kind == 6 || kind == 9 || kind == 10) return RotateWarped(a, c, d, x, y);
    return {Trunc(x), Trunc(y)};
}

struct Slot {
    int kind;
    int aSign;    // a = aSign * theta
    int bSign;    // b = bSign * theta
    char mirror;  // 'x' or 'y': mirrored source and output; 0: none
};

// The row number fixes the place in the output: magnitude i and row r give out[(i - 1) * 30 + r].
// Row 14 at magnitude 3, for instance, is out[74], kind 7 with b at 1.8 degrees. Reordering rows
// therefore reorders the generated patterns.
constexpr Slot kSlots[DistortionGenerator::kVariantsPerMagnitude] = {
    {0, 1, 0, 0},    {0, -1, 0, 0},    {1, 0, 1, 0},  {1, 0, -1, 0},  {2, 0, 1, 0},    {2, 0, -1, 0},
    {4, 1, 1, 0},    {4, 1, -1, 0},    {3, 1, 1, 0},  {3, 1, -1, 0},  {5, -1, 1, 0},   {5, 1, 1, 0},
    {6, -1, -1, 0},  {6, 1, -1, 0},    {7, 0, 1, 0},  {7, 0, 1, 'x'}, {8, 0, 1, 0},    {8, 0, 1, 'y'},
    {9, -1, 1, 0},   {9, 1, 1, 0},     {10, 1, 1, 0}, {10, -1, 1, 0}, {9, -1, 1, 'x'}, {9, 1, 1, 'x'},
    {10, 1, 1, 'y'}, {10, -1, 1, 'y'}, {5, 1, -1, 0}, {6, 1, 1, 0},   {5, -1, -1, 0},  {6, -1, 1, 0},
};

}  // namespace

std::vector<CharacterPattern> DistortionGenerator::CreatePatternArray() {
    return std::vector<CharacterPattern>(kPatternCount);
}

// The input is taken by value because it is normalised in place. That has to come first: the warps
// and mirrorings assume a character centred on 150.
bool DistortionGenerator::Generate(CharacterPattern input, std::span<CharacterPattern> out) const {
    if (input.strokes.empty() || out.size() < static_cast<std::size_t>(kPatternCount)) return false;
    Normalize(input);
    for (int i = 1; i <= kMagnitudeCount; ++i) {
        GenerateSet(Magnitude(i), input, out.subspan((i - 1) * kVariantsPerMagnitude, kVariantsPerMagnitude));
    }
    out[kPatternCount - 1] = input;
    return true;
}

void DistortionGenerator::GenerateSet(double theta, const CharacterPattern& input,
                                      std::span<CharacterPattern> out) const {
    CharacterPattern mirroredX = input;
    MirrorX(mirroredX);
    CharacterPattern mirroredY = input;
    MirrorY(mirroredY);
    for (int i = 0; i < kVariantsPerMagnitude && i < static_cast<int>(out.size()); ++i) {
        const Slot& slot = kSlots[i];
        // Mirroring the source and then mirroring the result back applies the distortion from the
        // opposite side while the character keeps its reading direction. The mirrored copies are
        // made once per set and shared by the slots.
        const CharacterPattern& source = slot.mirror == 'x' ? mirroredX : slot.mirror == 'y' ? mirroredY : input;
        Transform(source, slot.aSign * theta, slot.bSign * theta, kCentre, kCentre, out[i], slot.kind);
        if (slot.mirror == 'x') MirrorX(out[i]);
        if (slot.mirror == 'y') MirrorY(out[i]);
    }
}

void DistortionGenerator::Transform(const CharacterPattern& input, double a, double b, double c, double d,
                                    CharacterPattern& output, int kind) const {
    // The output is emptied before the input is read, so the two must not be the same pattern.
    ClearPattern(output);
    Matrix3 matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (kind == 0) matrix = Rotation(a, c, d);
    if (kind == 1 || kind == 2) matrix = Shear(b, kind == 1);
    output.strokes.reserve(input.strokes.size());
    for (const auto& stroke : input.strokes) {
        PatternStroke& target = output.strokes.emplace_back();
        target.points.reserve(stroke.points.size());
        for (const auto& p : stroke.points) {
            target.points.push_back(kind <= 2 ? ApplyMatrix(matrix, p) : Warp(kind, a, b, c, d, p));
        }
    }
    Normalize(output);
}

// Unlike ComputeBoundingBox, this leaves a pattern without points marked invalid, and Normalize
// relies on that flag to return before scaling.
int DistortionGenerator::UpdateBoundingBox(CharacterPattern& pattern) {
    bool any = false;
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;
    for (const auto& stroke : pattern.strokes) {
        for (const auto& p : stroke.points) {
            if (!any) {
                left = right = p.x;
                top = bottom = p.y;
                any = true;
                continue;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    pattern.box = {left, top, right, bottom};
    pattern.boxValid = any;
    return right;
}

int DistortionGenerator::Normalize(CharacterPattern& pattern) {
    UpdateBoundingBox(pattern);
    if (!pattern.boxValid) return static_cast<int>(pattern.strokes.size());
    const std::int32_t left = pattern.box.left, top = pattern.box.top;
    // Counting both end units keeps the size at 1 or more, so the division below never meets zero
    // for a single point or a straight line.
    const std::int32_t w = pattern.box.right - left + 1;
    const std::int32_t h = pattern.box.bottom - top + 1;
    // Real division: an integer 250 / max(w, h) would leave any character wider than 125 units
    // at scale 1 and one wider than 250 at scale 0.
    const float s = 250.0f / static_cast<float>(std::max(w, h));
    // Half the size is an integer division. For x from 0 to 99, w is 100 and, if h is no larger, s
    // is 2.5 and x0 is 150 - 50 * 2.5 = 25, so the points land between 25 and 272. A single point
    // lands on (150, 150).
    const std::int32_t x0 = Trunc(150 - (w / 2) * s);
    const std::int32_t y0 = Trunc(150 - s * (h / 2));
    for (auto& stroke : pattern.strokes) {
        for (auto& p : stroke.points) {
            p.x = Trunc(static_cast<float>(x0) + s * static_cast<float>(p.x - left));
            p.y = Trunc(static_cast<float>(y0) + s * static_cast<float>(p.y - top));
        }
    }
    return static_cast<int>(pattern.strokes.size());
}

void DistortionGenerator::MirrorX(CharacterPattern& pattern) {
    for (auto& stroke : pattern.strokes)
        for (auto& p : stroke.points) p.x = 300 - p.x;
}

void DistortionGenerator::MirrorY(CharacterPattern& pattern) {
    for (auto& stroke : pattern.strokes)
        for (auto& p : stroke.points) p.y = 300 - p.y;
}

void DistortionGenerator::MultiplyMatrices(int n, const double* p, const double* q, double* r) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) r[i * n + j] += p[i * n + k] * q[k * n + j];
}

void DistortionGenerator::ClearPattern(CharacterPattern& pattern) {
    pattern.strokes.clear();
    pattern.featureSequence.clear();
    pattern.hasFeaturePoints = false;
    pattern.boxValid = false;
}

}  // namespace velmora
