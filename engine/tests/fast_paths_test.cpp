// The recognizer's shortcuts (reused buffers, sparse sums, narrow integer lanes) against plain
// computations of the same values: every result must be bit for bit the long way's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionPlanes.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "PatternFixtures.h"

namespace velmora {
namespace {

using testing::MakePattern;

using testing::ExtractedFeatures;

TEST(FastPaths, AReusedExtractorGivesTheFeaturesOfAFreshOne) {
    const CharacterPattern dense = MakePattern({{{0, 0}, {300, 300}}, {{300, 0}, {0, 300}}, {{0, 150}, {300, 150}}});
    const CharacterPattern sparse = MakePattern({{{100, 0}, {100, 200}}});
    for (const bool joined : {false, true}) {
        DirectionFeatureExtractor reused(kOfflineBlockCount);
        ExtractedFeatures(reused, dense, joined);  // leaves ink in the planes if they were not cleared
        DirectionFeatureExtractor fresh(kOfflineBlockCount);
        EXPECT_EQ(ExtractedFeatures(reused, sparse, joined), ExtractedFeatures(fresh, sparse, joined)) << joined;
    }
}

TEST(FastPaths, ClearedPlanesAreEmpty) {
    DirectionPlanes planes(16);
    planes.DrawSegment(1, 1, 12, 9);
    planes.Clear();
    planes.DrawSegment(3, 2, 3, 8);
    DirectionPlanes fresh(16);
    fresh.DrawSegment(3, 2, 3, 8);
    for (int d = 0; d < kDirectionPlaneCount; ++d)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(planes.At(d, x, y), fresh.At(d, x, y)) << d << " " << x << " " << y;
}

TEST(FastPaths, ProjectionOverNonZeroFeaturesEqualsTheFullSum) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(-3.0, 3.0);
    std::uniform_int_distribution<int> value(-60, 60), zero(0, 2);
    CompressionMatrix matrix;
    matrix.rows = 12;
    for (int i = 0; i < matrix.rows * kOfflineFeatureCount; ++i) matrix.weights.push_back(weight(random));
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<std::int16_t> features(kOfflineFeatureCount);
        // Mostly zeros, as direction features are; the last trial has no ink at all.
        for (auto& f : features) f = trial == 19 || zero(random) != 0 ? 0 : static_cast<std::int16_t>(value(random));
        std::vector<std::int16_t> out(static_cast<std::size_t>(matrix.rows));
        Project(features, matrix, out);
        for (int i = 0; i < matrix.rows; ++i) {
            double sum = 0;
            for (int j = 0; j < kOfflineFeatureCount; ++j)
                sum += features[j] * matrix.weights[static_cast<std::size_t>(i) * kOfflineFeatureCount + j];
            EXPECT_EQ(out[i], static_cast<std::int16_t>(std::trunc(sum + 0.5))) << trial << " row " << i;
        }
    }
}

// Mean layout with step 1 and scale factor 1: the distance is the plain squared distance of 10·x
// to the byte means, as a float cut to int32.
TEST(FastPaths, ByteMeanDistancesAreExactForSmallAndLargeVectors) {
    constexpr int kClasses = 5, kDimension = 300;
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = kClasses;
    t.dimension = kDimension;
    t.meanOffset = 0;
    t.meanScale = 255;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < kClasses * kDimension; ++i) t.base.byteMeans.push_back(static_cast<std::uint8_t>(byte(random)));
    for (int c = 0; c < kClasses; ++c) t.indexMap.push_back(c);
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);

    // Largest components 179 (10·x = 1790, inside the narrow lanes) and 180 (outside them) and
    // a vector of extremes, for which only 64-bit sums are exact.
    for (const int largest : {179, 180, 3276}) {
        std::uniform_int_distribution<int> value(-largest, largest);
        std::vector<std::int16_t> x(kDimension);
        for (auto& v : x) v = static_cast<std::int16_t>(value(random));
        x[0] = static_cast<std::int16_t>(largest);
        x[1] = static_cast<std::int16_t>(-largest);
        const std::vector<std::int32_t> classes = {0, 1, 2, 3, 4, -1};
        std::vector<std::int32_t> prototypes(kClasses), distances(kClasses);
        int n = kClasses;
        dictionary.MatchClasses(classes.data(), x, prototypes.data(), distances.data(), n);
        ASSERT_EQ(n, kClasses);
        for (int i = 0; i < n; ++i) {
            const int e = prototypes[i];
            std::int64_t sum = 0;
            for (int j = 0; j < kDimension; ++j) {
                const std::int64_t d =
                    10 * std::int64_t{x[j]} - t.base.byteMeans[static_cast<std::size_t>(e * kDimension + j)];
                sum += d * d;
            }
            const float scaled = static_cast<float>(sum);
            const std::int32_t expected = scaled < 2147483648.0f ? static_cast<std::int32_t>(scaled) : INT32_MAX;
            EXPECT_EQ(distances[i], expected) << largest << " prototype " << e;
        }
    }
}

}  // namespace
}  // namespace velmora
