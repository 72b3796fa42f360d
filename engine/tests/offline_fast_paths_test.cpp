// The offline classifier's vector paths (integer distance lanes, the flat prototype index, the
// reused match buffers) against plain computations from the dictionary's own tables: every
// prototype, distance and rank must be the long way's, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/BucketTopN.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CodebookDot.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionPlanes.h"
#include "LatticeManager/VelmoraCharacterRecognizer/FeatureProjection.h"
#include "DictionaryEditing.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SquaredDistanceKernels.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using Vec16 = std::vector<std::int16_t>;
using Vec32 = std::vector<std::int32_t>;

std::vector<DistanceKernel> AvailableKernels() {
    std::vector<DistanceKernel> kernels;
    for (DistanceKernel k : {DistanceKernel::Plain, DistanceKernel::Sse2, DistanceKernel::Avx2})
        if (KernelAvailable(k)) kernels.push_back(k);
    return kernels;
}

template <typename Row>
std::int64_t PlainSquaredDistance(const Vec16& target, const std::vector<Row>& row) {
    std::int64_t sum = 0;
    for (std::size_t j = 0; j < target.size(); ++j) {
        const std::int64_t d = std::int64_t{target[j]} - row[j];
        sum += d * d;
    }
    return sum;
}

// Lengths around every lane width and the models' dimensions, with targets and rows at the
// extremes the callers allow as well as random ones.
TEST(OfflineFastPaths, DistanceKernelsGiveThePlainSums) {
    std::mt19937 random(3);
    for (const int count : {0, 1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 48, 100, 160, 499, 500}) {
        for (const int pattern : {0, 1, 2}) {
            Vec16 byteTarget(static_cast<std::size_t>(count)), wordTarget(byteTarget.size());
            std::vector<std::vector<std::uint8_t>> bytes(5, std::vector<std::uint8_t>(byteTarget.size()));
            std::vector<std::vector<std::int16_t>> words(5, std::vector<std::int16_t>(byteTarget.size()));
            std::uniform_int_distribution<int> anyByte(0, 255), anyTarget(-kByteTargetLimit, kByteTargetLimit);
            std::uniform_int_distribution<int> anyWord(-16000, 16000);
            for (int j = 0; j < count; ++j) {
                // pattern 0 random; 1 the largest positive differences; 2 the largest negative ones.
                byteTarget[j] = static_cast<std::int16_t>(pattern == 0   ? anyTarget(random)
                                                          : pattern == 1 ? kByteTargetLimit
                                                                         : -kByteTargetLimit);
                wordTarget[j] = static_cast<std::int16_t>(pattern == 0   ? anyWord(random)
                                                          : pattern == 1 ? 16383
                                                                         : -16384);
                for (std::size_t r = 0; r < bytes.size(); ++r) {
                    bytes[r][j] = static_cast<std::uint8_t>(pattern == 0 ? anyByte(random) : pattern == 1 ? 0 : 255);
                    words[r][j] = static_cast<std::int16_t>(pattern == 0   ? anyWord(random)
                                                            : pattern == 1 ? -16384
                                                                           : 16383);
                }
            }
            std::vector<const std::uint8_t*> byteRows;
            std::vector<const std::int16_t*> wordRows;
            for (std::size_t r = 0; r < bytes.size(); ++r) {
                byteRows.push_back(bytes[r].data());
                wordRows.push_back(words[r].data());
            }
            for (const DistanceKernel kernel : AvailableKernels()) {
                std::vector<std::int64_t> byteOut(bytes.size(), -1), wordOut(words.size(), -1);
                SquaredDistancesToBytes(byteTarget.data(), count, byteRows.data(), static_cast<int>(byteRows.size()),
                                        byteOut.data(), kernel);
                SquaredDistancesToWords(wordTarget.data(), count, wordRows.data(), static_cast<int>(wordRows.size()),
                                        wordOut.data(), kernel);
                for (std::size_t r = 0; r < bytes.size(); ++r) {
                    EXPECT_EQ(byteOut[r], PlainSquaredDistance(byteTarget, bytes[r]))
                        << "kernel " << static_cast<int>(kernel) << " count " << count << " pattern " << pattern;
                    EXPECT_EQ(wordOut[r], PlainSquaredDistance(wordTarget, words[r]))
                        << "kernel " << static_cast<int>(kernel) << " count " << count << " pattern " << pattern;
                }
            }
        }
    }
}

// The split sums give the one running 64-bit sum of the looked-up products, over lengths around
// the split and with codebook entries and differences at the extremes of their types.
TEST(OfflineFastPaths, CodebookDotGivesThePlainSum) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> anyIndex(0, kCodebookEntries - 1), anyEntry(-32768, 32767);
    std::uniform_int_distribution<std::int32_t> anyDifference(std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max());
    for (const int count : {0, 1, 3, 4, 5, 7, 8, 9, 31, 64, 100, 159, 160, 500}) {
        for (const int pattern : {0, 1, 2}) {
            // pattern 0 random; 1 the largest products of one sign; 2 of alternating signs.
            Vec32 codebook(kCodebookEntries);
            for (int b = 0; b < kCodebookEntries; ++b)
                codebook[b] = pattern == 0 ? anyEntry(random) : b % 2 == 0 ? -32768 : 32767;
            std::vector<std::uint8_t> indices(static_cast<std::size_t>(count));
            Vec32 d(indices.size());
            for (int j = 0; j < count; ++j) {
                indices[j] = static_cast<std::uint8_t>(pattern == 0 ? anyIndex(random) : pattern == 1 ? 0 : j % 2);
                d[j] = pattern == 0 ? anyDifference(random) : std::numeric_limits<std::int32_t>::min();
            }
            std::int64_t expected = 0;
            for (int j = 0; j < count; ++j) expected += std::int64_t{codebook[indices[j]]} * d[j];
            EXPECT_EQ(CodebookDot(indices.data(), codebook.data(), d.data(), count), expected)
                << "count " << count << " pattern " << pattern;
        }
    }
}

// The matching computed from the tables alone: 64-bit sums over each prototype's mean (bytes,
// dequantized bytes or full precision), the first minimum per class, the layout's scaling, and a
// stable ranking by rounded 10,000-wide buckets.
struct Matched {
    Vec32 prototypes, distances;
    int n = 0;
    bool operator==(const Matched&) const = default;
};

Matched ReferenceMatch(const MqdfTables& t, const Vec32& classes, const Vec16& x, int n) {
    const std::int64_t D = t.dimension;
    Matched m;
    m.n = n;
    for (int i = 0; i < n; ++i) m.distances.push_back(MQDFDictionary::kUnmatchedDistance + i);
    m.prototypes.assign(static_cast<std::size_t>(n), -7);
    auto saturate = [](double v) {
        return v >= 2147483648.0   ? std::numeric_limits<std::int32_t>::max()
               : v < -2147483648.0 ? std::numeric_limits<std::int32_t>::min()
                                   : static_cast<std::int32_t>(v);
    };
    std::vector<std::int64_t> target(static_cast<std::size_t>(D));
    const float step = static_cast<float>(255.0 / t.meanScale);
    for (std::int64_t j = 0; j < D; ++j) {
        const std::int32_t scaled = 10 * std::int32_t{x[j]};
        target[j] = t.meanLayout ? saturate(step * static_cast<float>(scaled - t.meanOffset)) : scaled;
    }
    auto mean = [&](std::int32_t e, std::int64_t j) -> std::int64_t {
        const bool base = e < t.classCount;
        const std::int64_t i = base ? e : e - t.classCount;
        if (t.meanLayout) return (base ? t.base.byteMeans : t.added.byteMeans)[i * D + j];
        if (base && t.quantized) return t.quantized->DequantizeMean(t.quantized->means[i * D + j]);
        return (base ? t.base.means : t.added.means)[i * D + j];
    };
    struct Listed {
        std::int32_t prototype, distance;
    };
    std::vector<Vec32> prototypesOf(static_cast<std::size_t>(t.classCount));
    for (std::int32_t e = 0; e < t.PrototypeCount(); ++e) prototypesOf[t.indexMap[e]].push_back(e);
    std::vector<Listed> listed;
    for (std::int32_t cls : classes) {
        if (cls < 0) break;
        if (cls >= t.classCount) continue;
        std::int64_t best = -1;
        std::int32_t bestE = -1;
        for (std::int32_t e : prototypesOf[cls]) {
            std::int64_t sum = 0;
            for (std::int64_t j = 0; j < D; ++j) sum += (target[j] - mean(e, j)) * (target[j] - mean(e, j));
            if (bestE < 0 || sum < best) {
                best = sum;
                bestE = e;
            }
        }
        if (bestE < 0) continue;
        const float factor = static_cast<float>(t.meanScale / 255.0);
        const std::int32_t distance =
            t.meanLayout ? saturate(static_cast<float>(best) * (factor * factor)) : saturate(static_cast<double>(best));
        listed.push_back({bestE, distance});
    }
    auto bucket = [](std::int32_t d) { return std::clamp(static_cast<int>(d / 10000.0 + 0.5), 0, 2198); };
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const Listed& a, const Listed& b) { return bucket(a.distance) < bucket(b.distance); });
    m.n = std::min<int>(n, static_cast<int>(listed.size()));
    for (int i = 0; i < m.n; ++i) {
        m.prototypes[i] = listed[i].prototype;
        m.distances[i] = listed[i].distance;
    }
    return m;
}

// With buffers: the ones kept across calls; without: fresh ones for the call.
Matched FastMatch(const MQDFDictionary& dictionary, const Vec32& classes, const Vec16& x, int n,
                  MQDFDictionary::MatchBuffers* buffers = nullptr) {
    Matched m;
    m.n = n;
    m.prototypes.assign(static_cast<std::size_t>(n), -7);
    m.distances.assign(static_cast<std::size_t>(n), -7);
    if (buffers) {
        dictionary.MatchClasses(classes.data(), x, m.prototypes.data(), m.distances.data(), m.n, *buffers);
    } else {
        dictionary.MatchClasses(classes.data(), x, m.prototypes.data(), m.distances.data(), m.n);
    }
    return m;
}

MqdfTables MeanTables(int classes, int dimension, int added, std::mt19937& random) {
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = classes;
    t.dimension = dimension;
    t.meanOffset = -1462;
    t.meanScale = 2984;
    std::uniform_int_distribution<int> byte(0, 255), cls(0, classes - 1);
    for (int i = 0; i < classes * dimension; ++i) t.base.byteMeans.push_back(static_cast<std::uint8_t>(byte(random)));
    for (int i = 0; i < added * dimension; ++i) t.added.byteMeans.push_back(static_cast<std::uint8_t>(byte(random)));
    for (int c = 0; c < classes; ++c) t.indexMap.push_back(c);
    for (int a = 0; a < added; ++a) t.indexMap.push_back(cls(random));
    return t;
}

MqdfTables MqdfTablesWithAdded(int classes, int dimension, int eigenvectors, int added, int meanRange,
                               std::mt19937& random) {
    MqdfTables t;
    t.classCount = classes;
    t.dimension = dimension;
    t.eigenvectors = eigenvectors;
    std::uniform_int_distribution<int> mean(-meanRange, meanRange), component(-900, 900), lambda(2000, 90000),
        cls(0, classes - 1);
    auto prototype = [&](Vec16& means, Vec16& vectors, Vec32& values, Vec32& residuals) {
        for (int j = 0; j < dimension; ++j) means.push_back(static_cast<std::int16_t>(mean(random)));
        for (int j = 0; j < eigenvectors * dimension; ++j)
            vectors.push_back(static_cast<std::int16_t>(component(random)));
        for (int v = 0; v < eigenvectors; ++v) values.push_back(lambda(random));
        residuals.push_back(lambda(random));
    };
    for (int c = 0; c < classes; ++c) {
        prototype(t.base.means, t.base.vectors, t.base.eigenvalues, t.base.residuals);
        t.indexMap.push_back(c);
    }
    for (int a = 0; a < added; ++a) {
        prototype(t.added.means, t.added.vectors, t.added.eigenvalues, t.added.residuals);
        t.indexMap.push_back(cls(random));
    }
    return t;
}

// Vectors inside the 16-bit lanes, at their edges, and beyond them (the 64-bit fallback).
std::vector<Vec16> Targets(int dimension, std::mt19937& random) {
    std::vector<Vec16> targets;
    for (const int largest : {0, 40, 179, 180, 1600, 3276, 32767}) {
        std::uniform_int_distribution<int> value(-largest, largest);
        Vec16 x(static_cast<std::size_t>(dimension));
        for (auto& v : x) v = static_cast<std::int16_t>(value(random));
        x[0] = static_cast<std::int16_t>(largest);
        x[dimension - 1] = static_cast<std::int16_t>(-largest - (largest == 32767 ? 1 : 0));
        targets.push_back(x);
    }
    return targets;
}

// All classes in order, a shuffled subset with unknown and repeated classes, and a short list.
std::vector<Vec32> ClassLists(int classes, std::mt19937& random) {
    Vec32 all;
    for (int c = 0; c < classes; ++c) all.push_back(c);
    Vec32 some = all;
    std::shuffle(some.begin(), some.end(), random);
    some.resize(static_cast<std::size_t>(classes / 3));
    some.insert(some.begin() + 1, classes + 5);
    some.push_back(some.front());
    return {all, some, {classes - 1, 0}, {}};
}

void ExpectMatchesAsPlain(const MQDFDictionary& dictionary, std::mt19937& random, const char* what) {
    MQDFDictionary::MatchBuffers buffers;
    for (const Vec32& list : ClassLists(dictionary.ClassCount(), random)) {
        Vec32 ended = list;
        ended.push_back(-1);
        for (const Vec16& x : Targets(dictionary.GetDimension(), random))
            for (const int n : {1, 7, 200}) {
                const Matched fast = FastMatch(dictionary, ended, x, n, &buffers);
                ASSERT_EQ(fast, ReferenceMatch(dictionary.Tables(), ended, x, n))
                    << what << ": list of " << list.size() << ", n " << n << ", x[0] " << x[0];
            }
    }
}

TEST(OfflineFastPaths, ByteMeanMatchingEqualsThePlainComputation) {
    std::mt19937 random(17);
    for (const int dimension : {32, 48, 100, 7}) {
        const MQDFDictionary dictionary = MQDFDictionary::FromTables(MeanTables(300, dimension, 40, random));
        ExpectMatchesAsPlain(dictionary, random, "mean layout");
    }
}

TEST(OfflineFastPaths, MqdfLayoutMatchingEqualsThePlainComputation) {
    std::mt19937 random(23);
    // Means near 0 keep 10·x inside the 16-bit lanes; means near the int16 limits push most
    // targets to the 64-bit fallback.
    for (const int meanRange : {3000, 32000}) {
        MqdfTables full = MqdfTablesWithAdded(120, 160, 4, 30, meanRange, random);
        ExpectMatchesAsPlain(MQDFDictionary::FromTables(full), random, "full precision");
        // The image quantizes the base means to bytes; scoring reads their dequantized values.
        const MQDFDictionary image = MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(full), "fine.mmf"));
        ASSERT_TRUE(image.Tables().quantized.has_value());
        ExpectMatchesAsPlain(image, random, "image");
    }
}

// Every change of the tables rebuilds the prototype index: restriction, new classes and
// prototypes (private characters) and removal, on images and on edited dictionaries.
TEST(OfflineFastPaths, MatchingAfterEditsEqualsThePlainComputation) {
    testing::TempFolder directory;
    const std::string previous = GetResourceDirectory();
    ASSERT_TRUE(SetResourceDirectory(directory.Path().c_str()));
    std::mt19937 random(29);
    MQDFDictionary mean =
        MQDFDictionary::FromTables(ReadMeanImage(WriteMeanImage(MeanTables(90, 48, 20, random)), "c"));
    MQDFDictionary fine = MQDFDictionary::FromTables(
        ReadMqdfImage(WriteMqdfImage(MqdfTablesWithAdded(90, 40, 3, 20, 3000, random)), "f"));
    Vec32 kept;
    for (int c = 0; c < 90; c += 2) kept.push_back(89 - c);
    for (MQDFDictionary* d : {&mean, &fine}) {
        ASSERT_TRUE(testing::Restrict(*d, kept.data(), static_cast<int>(kept.size())));
        ExpectMatchesAsPlain(*d, random, "restricted");
        const int D = d->GetDimension(), k = d->EigenvectorCount();
        Vec16 privateMean(static_cast<std::size_t>(D), 120), vectors(static_cast<std::size_t>(k * D), 300);
        const Vec32 lambdas(static_cast<std::size_t>(k), 5000);
        ASSERT_TRUE(testing::AddClass(*d, privateMean, lambdas, vectors, 700, "edited.res"));
        ASSERT_TRUE(testing::AddPrototype(*d, privateMean, lambdas, vectors, 700, 3, "edited.res"));
        ASSERT_TRUE(testing::AddPrototype(*d, privateMean, lambdas, vectors, 700, d->ClassCount() - 1, "edited.res"));
        ExpectMatchesAsPlain(*d, random, "private classes added");
        ASSERT_TRUE(testing::RemoveClass(*d, 4, "edited.res"));
        ExpectMatchesAsPlain(*d, random, "class removed");
    }
    SetResourceDirectory(previous.c_str());
}

// The image's prototypes (dequantized means kept at load, codebook projections) against the same
// prototypes expanded to full precision: every MQDF distance and the fine ranking must agree
// exactly, for small and large differences alike.
TEST(OfflineFastPaths, CodebookProjectionsEqualTheExpandedPrototypes) {
    std::mt19937 random(47);
    for (const int dimension : {160, 37}) {
        const MqdfTables image =
            ReadMqdfImage(WriteMqdfImage(MqdfTablesWithAdded(60, dimension, 10, 12, 3000, random)), "f");
        MqdfTables expanded = image;
        ExpandQuantizedBase(expanded);
        ASSERT_FALSE(expanded.quantized.has_value());
        MQDFDictionary gathered = MQDFDictionary::FromTables(image);
        MQDFDictionary plain = MQDFDictionary::FromTables(expanded);
        Vec32 candidates;
        for (int c = 0; c < 60; ++c) candidates.push_back(c);
        for (const Vec16& x : Targets(dimension, random)) {
            for (std::int32_t e = 0; e < gathered.PrototypeCount(); ++e) {
                ASSERT_EQ(gathered.Distance(x, e), plain.Distance(x, e))
                    << dimension << " prototype " << e << " x[0] " << x[0];
                ASSERT_EQ(gathered.FullDistance(x, e), plain.FullDistance(x, e)) << dimension << " prototype " << e;
            }
            for (std::int32_t c = 0; c < 60; ++c) ASSERT_EQ(gathered.ClassDistance(x, c), plain.ClassDistance(x, c));
            std::vector<std::uint32_t> gatheredClasses(35), plainClasses(35);
            std::vector<double> gatheredDistances(35), plainDistances(35);
            ASSERT_EQ(
                gathered.ClassifyFine(gatheredClasses.data(), 60, 35, x, candidates.data(), gatheredDistances.data()),
                plain.ClassifyFine(plainClasses.data(), 60, 35, x, candidates.data(), plainDistances.data()));
            EXPECT_EQ(gatheredClasses, plainClasses);
            EXPECT_EQ(gatheredDistances, plainDistances);
        }
    }
}

// One buffer set serves many calls and both layouts: a long list after a short one, a narrow
// target after a wide one and the other way round give what fresh buffers give.
TEST(OfflineFastPaths, ReusedMatchBuffersDoNotCarryOver) {
    std::mt19937 random(31);
    const MQDFDictionary mean = MQDFDictionary::FromTables(MeanTables(200, 48, 10, random));
    const MQDFDictionary fine = MQDFDictionary::FromTables(MqdfTablesWithAdded(200, 48, 2, 10, 3000, random));
    const std::vector<Vec32> lists = {{5, 9, -1}, ClassLists(200, random).front(), {199, -1}, {-1}};
    MQDFDictionary::MatchBuffers reused;
    for (const Vec16& x : Targets(48, random))
        for (Vec32 list : lists) {
            if (list.back() != -1) list.push_back(-1);
            for (const MQDFDictionary* d : {&mean, &fine})
                EXPECT_EQ(FastMatch(*d, list, x, 50, &reused), FastMatch(*d, list, x, 50));
        }
}

// The rows gathered for a list are kept for the same list of the same dictionary; an edit that
// gives a listed class another prototype, or takes a class away, must be seen by the next call
// with the same buffers and the same list.
TEST(OfflineFastPaths, ReusedMatchBuffersFollowAnEditedDictionary) {
    testing::TempFolder directory;
    const std::string previous = GetResourceDirectory();
    ASSERT_TRUE(SetResourceDirectory(directory.Path().c_str()));
    std::mt19937 random(37);
    MQDFDictionary mean = MQDFDictionary::FromTables(ReadMeanImage(WriteMeanImage(MeanTables(60, 48, 0, random)), "c"));
    MQDFDictionary fine =
        MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(MqdfTablesWithAdded(60, 40, 3, 0, 3000, random)), "f"));
    const Vec32 list = {3, 7, 20, 41, 59, -1};
    for (MQDFDictionary* d : {&mean, &fine}) {
        MQDFDictionary::MatchBuffers kept;
        const Vec16 x = Targets(d->GetDimension(), random)[1];
        const auto expectPlain = [&](const char* what) {
            ASSERT_EQ(FastMatch(*d, list, x, 5, &kept), ReferenceMatch(d->Tables(), list, x, 5)) << what;
            // Twice: the second call takes the kept rows.
            ASSERT_EQ(FastMatch(*d, list, x, 5, &kept), ReferenceMatch(d->Tables(), list, x, 5)) << what;
        };
        expectPlain("as loaded");
        const int D = d->GetDimension(), k = d->EigenvectorCount();
        // A prototype at the target itself moves class 20 up the ranking.
        Vec16 atTarget(x.begin(), x.end());
        for (auto& v : atTarget) v = static_cast<std::int16_t>(10 * v);
        const Vec16 vectors(static_cast<std::size_t>(k * D), 300);
        const Vec32 lambdas(static_cast<std::size_t>(k), 5000);
        const std::size_t before = d->PrototypesOf(20).size();
        ASSERT_TRUE(testing::AddPrototype(*d, atTarget, lambdas, vectors, 700, 20, "edited.res"));
        ASSERT_EQ(d->PrototypesOf(20).size(), before + 1);
        expectPlain("prototype added");
        ASSERT_TRUE(testing::RemoveClass(*d, 7, "edited.res"));
        expectPlain("class removed");
    }
    SetResourceDirectory(previous.c_str());
}

// Integer buckets against the rounding of the real quotient they replace, at every boundary and
// the ends of the range; then the ranking against a stable sort by those buckets.
TEST(OfflineFastPaths, IntegerBucketsAndTheirRankingEqualTheRealQuotient) {
    const auto realBucket = [](std::int32_t score) {
        return std::clamp(static_cast<int>(score / 10000.0 + 0.5), 0, kScoreBucketCount - 1);
    };
    std::vector<std::int32_t> scores = {std::numeric_limits<std::int32_t>::min(),
                                        -15001,
                                        -5000,
                                        -4999,
                                        -1,
                                        0,
                                        1,
                                        4999,
                                        5000,
                                        5001,
                                        14999,
                                        15000,
                                        21975000,
                                        21985000,
                                        21984999,
                                        std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t k = 0; k < 2300; k += 7)
        for (std::int32_t delta : {-1, 0, 1}) scores.push_back(k * 10000 + 5000 + delta);
    std::mt19937 random(43);
    std::uniform_int_distribution<std::int32_t> any(-100000, 30000000);
    for (int i = 0; i < 2000; ++i) scores.push_back(any(random));
    for (std::int32_t score : scores) ASSERT_EQ(ScoreBucket(score), realBucket(score)) << score;

    std::vector<std::int32_t> order(scores.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return realBucket(scores[a]) < realBucket(scores[b]); });
    for (const int n : {1, 17, 200, static_cast<int>(scores.size())}) {
        std::vector<std::int32_t> ids(static_cast<std::size_t>(n), -1);
        ASSERT_EQ(BucketTopN(ids, scores, n), n);
        EXPECT_EQ(ids, std::vector<std::int32_t>(order.begin(), order.begin() + n)) << n;
    }
}

// Eight rows side by side in vector lanes against the plain row-by-row sums: row counts around
// the block width, sparse and dense features, sums that saturate and weights of both signs.
TEST(OfflineFastPaths, ProjectionByFeatureEqualsThePlainProjection) {
    std::mt19937 random(41);
    std::uniform_real_distribution<double> weight(-0.3, 0.3), huge(-400.0, 400.0);
    std::uniform_int_distribution<int> feature(-60, 60), zero(0, 3);
    for (const int rows : {1, 7, 8, 9, 12, 100, 160}) {
        CompressionMatrix matrix;
        matrix.rows = rows;
        for (int i = 0; i < rows * kOfflineFeatureCount; ++i)
            matrix.weights.push_back(i % 97 == 0 ? huge(random) : weight(random));
        const FeatureProjection projection(matrix);
        ASSERT_EQ(projection.Rows(), rows);
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<std::int16_t> features(kOfflineFeatureCount, 0);
            // Trial 0 has no ink; odd trials are dense, even ones mostly zeros as direction features are.
            if (trial > 0)
                for (auto& f : features)
                    if (trial % 2 == 1 || zero(random) == 0) f = static_cast<std::int16_t>(feature(random));
            // One output more than the rows: only the rows are written.
            std::vector<std::int16_t> plain(static_cast<std::size_t>(rows) + 1, -5), fast(plain);
            Project(features, matrix, plain);
            projection.Apply(features, fast);
            EXPECT_EQ(fast, plain) << rows << " rows, trial " << trial;
            // Fewer outputs than rows.
            std::vector<std::int16_t> shortPlain(static_cast<std::size_t>((rows + 1) / 2)), shortFast(shortPlain);
            Project(features, matrix, shortPlain);
            projection.Apply(features, shortFast);
            EXPECT_EQ(shortFast, shortPlain) << rows << " rows, trial " << trial;
        }
    }
}

// Sampling over the drawn pixels only against a scan of the whole grid in plane and raster
// order, the order in which the cell sums must add their terms; capping likewise.
TEST(OfflineFastPaths, SamplingTheInkedPixelsEqualsAScanOfTheGrid) {
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    const int G = extractor.GridSize(), n = extractor.BlockCount(), spacing = G / n;
    std::mt19937 random(37);
    // Ends off the grid as well: those pixels are dropped, the rest of the segment is drawn.
    std::uniform_int_distribution<int> coordinate(-8, G + 8), segments(1, 40);
    DirectionPlanes reused(G);
    for (int trial = 0; trial < 12; ++trial) {
        reused.Clear();
        DirectionPlanes fresh(G);
        const int count = trial == 0 ? 0 : segments(random);
        for (int s = 0; s < count; ++s) {
            const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random),
                      y1 = coordinate(random);
            reused.DrawSegment(x0, y0, x1, y1);
            fresh.DrawSegment(x0, y0, x1, y1);
        }
        std::vector<std::int32_t> before;
        for (int d = 0; d < kDirectionPlaneCount; ++d)
            for (int y = 0; y < G; ++y)
                for (int x = 0; x < G; ++x) before.push_back(fresh.At(d, x, y));
        reused.Cap();
        std::vector<double> expected(static_cast<std::size_t>(kDirectionPlaneCount) * n * n, 0.0);
        std::size_t i = 0;
        for (int d = 0; d < kDirectionPlaneCount; ++d)
            for (int y = 0; y < G; ++y)
                for (int x = 0; x < G; ++x, ++i) {
                    const std::int32_t value = std::min(before[i], kPlaneCap);
                    ASSERT_EQ(reused.At(d, x, y), value) << trial << ": plane " << d << " (" << x << ", " << y << ")";
                    if (value == 0) continue;
                    const float strength = static_cast<float>(value) / 100.0f;
                    for (int row = 0; row < n; ++row) {
                        const int cy = spacing / 2 + row * spacing, dy = y >= cy ? y - cy : cy - 1 - y;
                        if (dy >= extractor.KernelSize()) continue;
                        for (int column = 0; column < n; ++column) {
                            const int cx = spacing / 2 + column * spacing, dx = x >= cx ? x - cx : cx - 1 - x;
                            if (dx >= extractor.KernelSize()) continue;
                            expected[(static_cast<std::size_t>(d) * n + row) * n + column] +=
                                strength * extractor.Kernel(dy, dx);
                        }
                    }
                }
        for (int d = 1; d < kDirectionPlaneCount; d += 2)
            for (int c = 0; c < n * n; ++c) expected[static_cast<std::size_t>(d) * n * n + c] *= 1.414214;
        const std::vector<double> sampled = extractor.SamplePlanes(reused);
        ASSERT_EQ(sampled.size(), expected.size());
        for (std::size_t c = 0; c < expected.size(); ++c)
            ASSERT_EQ(sampled[c], expected[c]) << trial << ": cell " << c;  // bit for bit, not nearly
    }
}

}  // namespace
}  // namespace velmora
