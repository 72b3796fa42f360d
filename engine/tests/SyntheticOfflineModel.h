/*
 * Builds a complete OfflineModel in memory from eight straight strokes. Each stroke goes through
 * the real feature extractor and a hand-made compression matrix, and the projected vectors become
 * the class means of one fine and three coarse tables. The fine and first coarse table share the
 * first matrix and separate features, the other two the second matrix and joined features. Class
 * numbers are the same in every table and in the index, so entry c describes the same class
 * throughout.
 */
#pragma once
// A small neutral offline model for tests: class i is a straight stroke in direction i mod 8 (the
// eight direction planes), coded as consecutive hiragana. The compression keeps each direction
// plane's average (and two shape values), so the model recognises its own strokes.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/ResourceDirectory.h"
#include "ScopedResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineModelFiles.h"

namespace velmora::testing {

constexpr int kFineDimension = 10, kCoarseDimension = 4, kCoarseCDimension = 3, kCoarseDCDimension = 6;
constexpr std::int16_t kMeanScale = 1020;  // byte means in quarter units of 10·x

inline CharacterPattern DirectionStroke(int direction) {
    static constexpr std::array<std::array<int, 2>, 8> kSteps = {
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    const auto [dx, dy] = kSteps[direction % 8];
    CharacterPattern pattern;
    // Three evenly spaced points starting at (500, 500): direction 1 gives (500, 500), (550, 550),
    // (600, 600).
    pattern.strokes.push_back({{{500, 500}, {500 + 50 * dx, 500 + 50 * dy}, {500 + 100 * dx, 500 + 100 * dy}}, {}});
    return pattern;
}

// Consecutive class indexes from the first hiragana on (0x829F has class index 584).
inline int SyntheticClassIndex(int cls) { return 584 + cls; }
inline std::uint16_t SyntheticCode(int cls) {
    // Codes run 189 to a lead byte, with trail bytes from 0x40. Class 0 has index 584 - 300 = 284,
    // which is 1 * 189 + 95, so the lead byte is 0x82 and the trail byte 0x40 + 95 = 0x9F.
    const int index = SyntheticClassIndex(cls) - 300;
    return static_cast<std::uint16_t>(((0x81 + index / 189) << 8) | (0x40 + index % 189));
}
// The UTF-8 bytes of the hiragana U+3041 + cls, packed.
inline std::int32_t SyntheticCharacter(int cls) {
    // Three UTF-8 bytes with the first one highest: class 0 is U+3041 and gives 0xE38181.
    const int cp = 0x3041 + cls;
    return ((0xE0 | (cp >> 12)) << 16) | ((0x80 | ((cp >> 6) & 0x3F)) << 8) | (0x80 | (cp & 0x3F));
}

inline CompressionMatrix PlaneAverages(int rows) {
    CompressionMatrix m;
    m.rows = rows;
    m.weights.assign(static_cast<std::size_t>(rows) * kOfflineFeatureCount, 0.0);
    for (int r = 0; r < rows; ++r) {
        if (r < 8) {
            // Row r covers the 64 features of plane r, which start at r * 64. With a weight of 1/8
            // the result is eight times the plane's mean: 64 values of 10 give 80.
            for (int j = 0; j < 64; ++j)
                m.weights[static_cast<std::size_t>(r) * kOfflineFeatureCount + r * 64 + j] = 1.0 / 8;
        } else {
            // Rows from 8 on copy one feature each from behind the 512 direction values: row 8
            // takes feature 514, row 9 feature 517.
            m.weights[static_cast<std::size_t>(r) * kOfflineFeatureCount + 512 + 2 + 3 * (r - 8)] = 1.0;
        }
    }
    return m;
}

inline std::vector<std::int16_t> Projected(int direction, const CompressionMatrix& matrix, bool joined) {
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    std::vector<std::int16_t> features(kOfflineFeatureCount, 0);
    // Each call builds its own pattern, because extraction normalises the pattern in place.
    CharacterPattern pattern = DirectionStroke(direction);
    if (joined) {
        extractor.ExtractJoinedFeatures(pattern, features.data());
    } else {
        extractor.ExtractFeatures(pattern, features.data());
    }
    std::vector<std::int16_t> out(static_cast<std::size_t>(matrix.rows));
    Project(features, matrix, out);
    return out;
}

// The projections of the eight direction strokes (class c has the stroke of direction c mod 8).
inline std::vector<std::vector<std::int16_t>> DirectionVectors(const CompressionMatrix& matrix, bool joined) {
    std::vector<std::vector<std::int16_t>> vectors;
    for (int d = 0; d < 8; ++d) vectors.push_back(Projected(d, matrix, joined));
    return vectors;
}

// The dimension must not exceed matrix.rows, since only the first entries of each projected vector
// are used. The factor 10 matches the means of the fine table.
inline MqdfTables MeanTables(int classes, const CompressionMatrix& matrix, int dimension, bool joined) {
    const auto vectors = DirectionVectors(matrix, joined);
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = classes;
    t.dimension = dimension;
    t.meanOffset = 0;
    t.meanScale = kMeanScale;
    for (int c = 0; c < classes; ++c) {
        const auto& v = vectors[c % 8];
        for (int j = 0; j < dimension; ++j)
            t.base.byteMeans.push_back(QuantizeMean(static_cast<std::int16_t>(10 * v[j]), 0, kMeanScale));
        t.indexMap.push_back(c);
    }
    return t;
}

inline OfflineModel SyntheticOfflineModel(int classes) {
    OfflineModel model;
    model.first = PlaneAverages(kFineDimension);
    model.second = PlaneAverages(kCoarseDCDimension);
    MqdfTables& fine = model.fine;
    fine.classCount = classes;
    fine.dimension = kFineDimension;
    fine.eigenvectors = 2;
    const auto vectors = DirectionVectors(model.first, false);
    for (int c = 0; c < classes; ++c) {
        // Classes repeat after eight: class 8 gets the mean and eigenvectors of class 0 and
        // differs from it only in its code and character.
        const auto& v = vectors[c % 8];
        for (int j = 0; j < kFineDimension; ++j) fine.base.means.push_back(static_cast<std::int16_t>(10 * v[j]));
        // Two unit axes scaled to 1000, on planes c mod 8 and the next one, wrapping round: class
        // 7 uses planes 7 and 0. The larger eigenvalue belongs to the first.
        for (int e = 0; e < 2; ++e)
            for (int j = 0; j < kFineDimension; ++j) fine.base.vectors.push_back(j == (c + e) % 8 ? 1000 : 0);
        fine.base.eigenvalues.insert(fine.base.eigenvalues.end(), {40000, 20000});
        fine.base.residuals.push_back(5000);
        fine.indexMap.push_back(c);
    }
    model.coarse = MeanTables(classes, model.first, kCoarseDimension, false);
    model.coarseC = MeanTables(classes, model.second, kCoarseCDimension, true);
    model.coarseDC = MeanTables(classes, model.second, kCoarseDCDimension, true);
    model.index = OfflineIndex::Empty();
    // The codes and characters are lists in class order, while the two maps lead back from a class
    // index or an offset code point to the class number.
    for (int c = 0; c < classes; ++c) {
        model.index.codes.push_back(SyntheticCode(c));
        model.index.characters.push_back(SyntheticCharacter(c));
        model.index.classIndexMap[SyntheticClassIndex(c)] = static_cast<std::int16_t>(c);
        model.index.utf8Map[0x3041 + c + 2240] = static_cast<std::int16_t>(c);
    }
    return model;
}

}  // namespace velmora::testing
