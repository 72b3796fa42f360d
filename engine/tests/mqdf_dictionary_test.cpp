/*
 * Tests the MQDF dictionary from its tables up: small table sets are built by hand or from a fixed
 * seed, turned into a dictionary with FromTables, and its distances, matching and fine
 * classification are compared with values worked out from the formula. The file tests send the
 * same tables through the image and streamed forms and back, and the edit tests compare the
 * dictionary in memory with the file it rewrote. Throughout, prototypes are numbered with the base
 * set first and the added set after it, and indexMap gives the class of each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <vector>

#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ResourceDirectory.h"
#include "DictionaryEditing.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"
#include "ScopedResourceDirectory.h"

namespace velmora {
namespace {

using Vec16 = std::vector<std::int16_t>;
using Vec32 = std::vector<std::int32_t>;

// A full-precision MQDF-layout table set; base prototype i belongs to class i.
MqdfTables Mqdf(int classes, int dimension, int eigenvectors) {
    // Eigenvalues are in units where 100 has logarithm 0, so these defaults add nothing to the log
    // determinant, and a test overwrites only the tables it is about. The vectors are laid out by
    // class, then eigenvector, then dimension.
    MqdfTables t;
    t.classCount = classes;
    t.dimension = dimension;
    t.eigenvectors = eigenvectors;
    t.base.means.assign(static_cast<std::size_t>(classes * dimension), 0);
    t.base.vectors.assign(static_cast<std::size_t>(classes * eigenvectors * dimension), 0);
    t.base.eigenvalues.assign(static_cast<std::size_t>(classes * eigenvectors), 100);
    t.base.residuals.assign(static_cast<std::size_t>(classes), 100);
    for (int i = 0; i < classes; ++i) t.indexMap.push_back(i);
    return t;
}

// Orthonormal eigenvectors (coordinate axes ×1000) with descending eigenvalues above the common
// residual variance: a proper MQDF, for which the early exit is a true lower bound.
MqdfTables RandomMqdf(int classes, int dimension, int eigenvectors, unsigned seed, int added = 0) {
    // The generator is seeded and the base prototypes are drawn before the added ones, so two
    // calls that differ only in `added` share the same base tables.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> mean(-3000, 3000), lambda(5000, 90000), residual(10, 1000);
    MqdfTables t = Mqdf(classes, dimension, eigenvectors);
    // Appends one prototype to the four tables given. They must grow together, since a prototype's
    // position is the same in each of them.
    auto prototype = [&](std::vector<std::int16_t>& means, std::vector<std::int16_t>& vectors,
                         std::vector<std::int32_t>& values, std::vector<std::int32_t>& residuals) {
        for (int j = 0; j < dimension; ++j) means.push_back(static_cast<std::int16_t>(mean(random)));
        // Taking the first entries of a shuffled list of axes gives distinct axes, hence
        // orthogonal vectors. It needs eigenvectors <= dimension, because axes[v] is read for each
        // v.
        std::vector<int> axes(static_cast<std::size_t>(dimension));
        std::iota(axes.begin(), axes.end(), 0);
        std::shuffle(axes.begin(), axes.end(), random);
        for (int v = 0; v < eigenvectors; ++v)
            for (int j = 0; j < dimension; ++j) vectors.push_back(static_cast<std::int16_t>(axes[v] == j ? 1000 : 0));
        std::vector<std::int32_t> lambdas(static_cast<std::size_t>(eigenvectors));
        for (auto& l : lambdas) l = lambda(random);
        // Sorting through reverse iterators gives descending order. The early exit divides what is
        // left of the squared norm by the next eigenvalue, which is a lower bound only if no later
        // eigenvalue is larger.
        std::sort(lambdas.rbegin(), lambdas.rend());
        values.insert(values.end(), lambdas.begin(), lambdas.end());
        residuals.push_back(residual(random));
    };
    // Mqdf has already filled the base tables, and the lambda appends, so without clearing them
    // the random prototypes would land behind the placeholder rows.
    t.base.means.clear();
    t.base.vectors.clear();
    t.base.eigenvalues.clear();
    t.base.residuals.clear();
    for (int c = 0; c < classes; ++c) prototype(t.base.means, t.base.vectors, t.base.eigenvalues, t.base.residuals);
    for (int a = 0; a < added; ++a) {
        prototype(t.added.means, t.added.vectors, t.added.eigenvalues, t.added.residuals);
        // Added prototypes go round the classes: 15 of them over 40 classes give classes 0 to 14 a
        // second prototype, and 5 over 5 give one to each.
        t.indexMap.push_back(a % classes);
    }
    return t;
}

// Builds tables in the mean layout, which holds one byte per component and no eigenvectors,
// eigenvalues or residuals. A byte stands for (mean - offset) × 255 / scale, so the scale must not
// be 0.
MqdfTables Mean(int classes, int dimension, std::int16_t offset, std::int16_t scale) {
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = classes;
    t.dimension = dimension;
    t.meanOffset = offset;
    t.meanScale = scale;
    t.base.byteMeans.assign(static_cast<std::size_t>(classes * dimension), 0);
    for (int i = 0; i < classes; ++i) t.indexMap.push_back(i);
    return t;
}

// Components stay within ±300 because a distance multiplies them by 10 before subtracting the
// mean, which puts them on the ±3000 scale of RandomMqdf's means.
Vec16 RandomVector(int dimension, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-300, 300);
    Vec16 x(static_cast<std::size_t>(dimension));
    for (auto& v : x) v = static_cast<std::int16_t>(value(random));
    return x;
}

// Gives each of the ten tables of the two sets contents of its own, counted on from `seed`.
void FillEveryTable(MqdfTables& t, int seed) {
    // The counter goes up once per table, so no two tables are filled from the same number. The
    // table sizes are arbitrary and do not fit the dimensions, so such a set is for comparing
    // only, not for building a dictionary.
    int n = seed;
    for (MqdfPrototypeTables* set : {&t.base, &t.added}) {
        set->means.assign(3, static_cast<std::int16_t>(++n));
        set->vectors.assign(3, static_cast<std::int16_t>(++n));
        set->eigenvalues.assign(2, ++n);
        set->residuals.assign(1, ++n);
        set->byteMeans.assign(3, static_cast<std::uint8_t>(++n));
    }
}

void ExpectEveryTable(const MqdfTables& t, int seed) {
    // Must visit the tables in the same order as FillEveryTable, with the same casts: from seed
    // 1000 the first byte table gets 1005, which is stored as 237. The test macros evaluate their
    // arguments once, so ++n counts one step per check.
    int n = seed;
    for (const MqdfPrototypeTables* set : {&t.base, &t.added}) {
        const char* name = set == &t.base ? "base" : "added";
        EXPECT_EQ(set->means, Vec16(3, static_cast<std::int16_t>(++n))) << name;
        EXPECT_EQ(set->vectors, Vec16(3, static_cast<std::int16_t>(++n))) << name;
        EXPECT_EQ(set->eigenvalues, Vec32(2, ++n)) << name;
        EXPECT_EQ(set->residuals, Vec32(1, ++n)) << name;
        EXPECT_EQ(set->byteMeans, std::vector<std::uint8_t>(3, static_cast<std::uint8_t>(++n))) << name;
    }
}

// Tables are plain values: a copy or a moved-to object holds tables of its own, so that editing
// one (a dictionary edits its copy) never reaches another.
TEST(MQDFTables, CopiesAndMovesAreIndependentOfTheirSource) {
    MqdfTables original = Mqdf(2, 3, 1);
    FillEveryTable(original, 0);
    original.indexMap.push_back(1);
    original.storedDelta = 1.5;

    MqdfTables copied(original);
    MqdfTables assigned;
    assigned = original;
    // The move takes its contents from this extra copy, so `original` stays intact for the
    // comparisons below.
    MqdfTables source = original;
    MqdfTables moved(std::move(source));
    MqdfTables moveAssigned;
    moveAssigned = MqdfTables(original);
    std::vector<MqdfTables> grown;
    for (int i = 0; i < 5; ++i) grown.push_back(original);  // reallocation moves the elements
    // The pointers into `grown` are taken after its last push_back; an earlier one would dangle
    // once the vector reallocates.
    const std::vector<MqdfTables*> others = {&copied, &assigned, &moved, &moveAssigned, &grown.front(), &grown.back()};
    for (const MqdfTables* t : others) {
        ExpectEveryTable(*t, 0);
        EXPECT_EQ(t->indexMap, (Vec32{0, 1, 1}));
        EXPECT_EQ(t->storedDelta, 1.5);
    }

    // Each object gets a seed of its own, 100 to 600, so shared storage would show up as another
    // object's numbers. The check then runs the other way too, by changing the original and
    // looking at the copies.
    for (std::size_t i = 0; i < others.size(); ++i) FillEveryTable(*others[i], 100 * static_cast<int>(i + 1));
    ExpectEveryTable(original, 0);
    FillEveryTable(original, 1000);
    for (std::size_t i = 0; i < others.size(); ++i) ExpectEveryTable(*others[i], 100 * static_cast<int>(i + 1));
}

TEST(MQDFDictionary, DistancesFollowTheQuadraticForm) {
    // One class: mean (100, 200), one eigenvector along x, eigenvalue 400, residual 300.
    MqdfTables t = Mqdf(1, 2, 1);
    t.base.means = {100, 200};
    t.base.vectors = {1000, 0};
    t.base.eigenvalues = {400};
    t.base.residuals = {300};
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    // The common residual variance δ is the residual × (1 − eigenvectors / 100) / dimension, here
    // 300 × 0.99 / 2 = 148.5.
    const double delta = 300.0 * (1 - 0.01) / 2;
    EXPECT_DOUBLE_EQ(dictionary.ResidualVariance(), delta);
    // The eigenvalue counts in hundreds: ln(400 / 100).
    EXPECT_DOUBLE_EQ(dictionary.LogDeterminant(0), std::log(4.0));
    // x = (12, 18): d = (20, -20), s = 800, projection 20000 → o = 20.
    const Vec16 x = {12, 18};
    // The part of the squared norm along the eigenvector is divided by its eigenvalue, and only
    // the rest by δ: ln 4 + 1 + 400 / 148.5 ≈ 5.08.
    const double expected = std::log(4.0) + 400.0 / 400 + (800.0 - 400) / delta;
    EXPECT_DOUBLE_EQ(dictionary.FullDistance(x, 0), expected);
    EXPECT_DOUBLE_EQ(dictionary.Distance(x, 0), expected);
    EXPECT_DOUBLE_EQ(dictionary.ClassDistance(x, 0), expected);
    // A prototype number out of range answers 0, while a vector of the wrong length throws.
    EXPECT_EQ(dictionary.Distance(x, 1), 0);  // no such prototype
    EXPECT_THROW(dictionary.Distance(Vec16{1, 2, 3}, 0), std::invalid_argument);
}

TEST(MQDFDictionary, ZeroEigenvaluesAndNoEigenvectors) {
    // First eigenvalue 0: the early-exit form stops there, the full form skips only that term.
    MqdfTables t = Mqdf(1, 2, 2);
    t.base.means = {0, 0};
    t.base.vectors = {1000, 0, 0, 1000};
    t.base.eigenvalues = {0, 200};
    t.base.residuals = {500};
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    const double delta = dictionary.ResidualVariance();
    EXPECT_DOUBLE_EQ(delta, 500 * 0.98 / 2);
    const Vec16 x = {3, 4};  // d = (30, 40), s = 2500, o = (30, 40)
    // The zero eigenvalue is left out of the log determinant, since its logarithm would be
    // infinite; only ln(200 / 100) remains. Both forms of the distance use this value.
    const double logDet = std::log(2.0);
    // The early-exit form takes the first projection, 900, out of the squared norm before it
    // stops, so 1600 / 245 is left and the second eigenvector plays no part.
    EXPECT_DOUBLE_EQ(dictionary.Distance(x, 0), logDet + (2500.0 - 900) / delta);
    // Here the second projection takes the remaining 1600, leaving nothing for δ, and adds 1600 /
    // 200 = 8.
    EXPECT_DOUBLE_EQ(dictionary.FullDistance(x, 0), logDet + (2500.0 - 900 - 1600) / delta + 1600.0 / 200);

    MqdfTables flat = Mqdf(1, 2, 0);
    flat.base.means = {10, 0};
    flat.base.residuals = {0};  // δ of 0 becomes 0.05
    const MQDFDictionary plain = MQDFDictionary::FromTables(flat);
    // Without this replacement both distances below would divide by zero. With it, d = (20, 40)
    // gives 2000 / 0.05 = 40000.
    EXPECT_DOUBLE_EQ(plain.ResidualVariance(), 0.05);
    EXPECT_DOUBLE_EQ(plain.Distance(Vec16{3, 4}, 0), (400.0 + 1600) / 0.05);
    EXPECT_DOUBLE_EQ(plain.FullDistance(Vec16{3, 4}, 0), (400.0 + 1600) / 0.05);
}

TEST(MQDFDictionary, LargeValuesSaturateInsteadOfWrapping) {
    MqdfTables t = Mqdf(2, 4, 1);
    std::fill(t.base.means.begin(), t.base.means.end(), std::int16_t{-32768});
    std::fill(t.base.vectors.begin(), t.base.vectors.end(), std::int16_t{32767});
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    const Vec16 x(4, 32767);  // 10·x − μ ≈ 360,438 per component: squares far beyond 32 bits
    Vec32 prototypes(2), distances(2);
    int n = 2;
    // A class list ends with -1. The count n goes in as the number of output slots and comes back
    // as the number of slots filled.
    const Vec32 classes = {0, 1, -1};
    dictionary.MatchClasses(classes.data(), x, prototypes.data(), distances.data(), n);
    ASSERT_EQ(n, 2);
    // A sum that wrapped could come out small or negative and rank this remote class first; the
    // largest value keeps it last.
    EXPECT_EQ(distances[0], std::numeric_limits<std::int32_t>::max());
    // Both the squared norm and the projection hold the largest 32-bit value.
    const double top = std::numeric_limits<std::int32_t>::max();
    const double delta = dictionary.ResidualVariance();
    // The projection is cut off at the 32-bit maximum first and only then multiplied by 0.001,
    // which undoes the scale of eigenvectors of length 1000.
    const double o = 0.001 * top;
    // The vectors here are not of unit length, so the squared projection exceeds the squared norm
    // and the δ part turns negative. The formula is still followed term by term, with ln(100 /
    // 100) = 0.
    EXPECT_DOUBLE_EQ(dictionary.FullDistance(x, 0), top / delta + std::log(1.0) - o * o / delta + o * o / 100);
}

TEST(MQDFDictionary, ClassifyFineKeepsTheBestByFullDistance) {
    const MqdfTables t = RandomMqdf(40, 12, 4, 7, 15);
    MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    for (unsigned seed : {1u, 2u, 3u}) {
        const Vec16 x = RandomVector(12, seed);
        // Every class is offered once, in shuffled order, so a result that merely repeated the
        // order of the offer would fail.
        Vec32 candidates(40);
        std::iota(candidates.begin(), candidates.end(), 0);
        std::shuffle(candidates.begin(), candidates.end(), std::mt19937(seed));
        std::vector<std::pair<double, std::int32_t>> expected;
        for (std::int32_t c : candidates) expected.push_back({dictionary.ClassDistance(x, c), c});
        // The stable sort leaves equal distances in the order offered, which is the order
        // ClassifyFine has to keep for ties.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // A small n gives the tightest early-exit threshold, so it tests that no class is cut off
        // wrongly. With 40 every candidate is kept, and with 60 there are more slots than
        // candidates, so 40 are filled.
        for (int n : {1, 5, 40, 60}) {
            std::vector<std::uint32_t> classes(static_cast<std::size_t>(n));
            std::vector<double> distances(static_cast<std::size_t>(n));
            const int kept = dictionary.ClassifyFine(classes.data(), 40, n, x, candidates.data(), distances.data());
            ASSERT_EQ(kept, std::min(n, 40));
            for (int i = 0; i < kept; ++i) {
                EXPECT_EQ(classes[i], static_cast<std::uint32_t>(expected[i].second)) << n << " " << i;
                // The tolerance is relative to the size of the distance, so it allows for rounding
                // only.
                EXPECT_NEAR(distances[i], expected[i].first, 1e-9 * std::fabs(expected[i].first));
            }
        }
    }
    std::uint32_t classes[3];
    double distances[3];
    // With a count of 0 the null candidate list is accepted and nothing is kept.
    EXPECT_EQ(dictionary.ClassifyFine(classes, 0, 3, RandomVector(12, 9), nullptr, distances), 0);
}

TEST(MQDFDictionary, ClassifyFineTiesKeepTheOfferOrder) {
    // Three identical classes: equal distances, so the first two offered are kept in that order.
    MqdfTables t = Mqdf(3, 2, 1);
    t.base.vectors = {1000, 0, 1000, 0, 1000, 0};
    MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    // Offered in the order 2, 0, 1, all at the same distance. Classes 2 and 0 fill the two slots,
    // and class 1 must not displace one of them, because it is equal and not better.
    const Vec32 candidates = {2, 0, 1};
    std::uint32_t classes[2];
    double distances[2];
    ASSERT_EQ(dictionary.ClassifyFine(classes, 3, 2, Vec16{1, 1}, candidates.data(), distances), 2);
    EXPECT_EQ(classes[0], 2u);
    EXPECT_EQ(classes[1], 0u);
}

TEST(MQDFDictionary, MatchingPresetsUnusedSlotsAndRanksByBuckets) {
    MqdfTables t = Mqdf(3, 1, 0);
    // Squared distances to x = 0: 100² (bucket 1), 90² (bucket 1), 50² (bucket 0).
    t.base.means = {100, 90, 50};
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    // The outputs start at -9, a value no match produces, so that slots written and slots left
    // alone can be told apart.
    Vec32 prototypes(5, -9), distances(5, -9);
    int n = 5;
    const Vec32 classes = {0, 1, 2, -1};
    dictionary.MatchClasses(classes.data(), Vec16{0}, prototypes.data(), distances.data(), n);
    ASSERT_EQ(n, 3);
    // The nearest bucket comes first, so prototype 2 leads although its class is last in the list.
    // Ranking goes by bucket only, so a caller can't rely on distances rising strictly.
    EXPECT_EQ(prototypes[0], 2);
    EXPECT_EQ(prototypes[1], 0);  // 10000 and 8100 share a bucket: list order, not distance order
    EXPECT_EQ(prototypes[2], 1);
    EXPECT_EQ(distances[0], 2500);
    // An unused slot i holds the distance 100000000 + i, far behind any match here.
    EXPECT_EQ(distances[3], 100000003);
    EXPECT_EQ(distances[4], 100000004);

    // Without a class list only the preset happens.
    int m = 2;
    Vec32 untouched(2, -9), preset(2, -9);
    dictionary.MatchClassList(Vec16{0}, untouched.data(), preset.data(), m);
    // The count stays at 2 although nothing was matched, so here it says nothing about the number
    // of results.
    EXPECT_EQ(m, 2);
    EXPECT_EQ(preset, (Vec32{100000000, 100000001}));
    EXPECT_EQ(untouched, (Vec32{-9, -9}));

    const std::int16_t list[] = {1, -1};
    MQDFDictionary listed = MQDFDictionary::FromTables(t);
    listed.SetClassList(list);
    // Now m goes in as 2 and comes back as 1, because the list names a single class. Its prototype
    // has mean 90, hence 90² = 8100.
    listed.MatchClassList(Vec16{0}, untouched.data(), preset.data(), m);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(preset[0], 8100);
}

TEST(MQDFDictionary, MatchingPicksTheBestPrototypeOfAClass) {
    MqdfTables t = Mqdf(2, 1, 0);
    t.base.means = {500, 400};
    t.added.means = {20, 30};
    t.added.residuals = {100, 100};
    // Prototypes 0 and 1 are the base ones, 2 and 3 the added ones, both of class 0. Class 0 can
    // therefore be matched through three prototypes with means 500, 20 and 30.
    t.indexMap = {0, 1, 0, 0};
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    Vec32 prototypes(2), distances(2);
    int n = 2;
    const Vec32 classes = {1, 0, -1};
    dictionary.MatchClasses(classes.data(), Vec16{2}, prototypes.data(), distances.data(), n);
    // A class takes one slot however many prototypes it has: with 10x = 20, class 0 enters through
    // its nearest, and class 1 follows at 380² = 144400.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(prototypes[0], 2);  // added prototype 2 (mean 20) is exact
    EXPECT_EQ(distances[0], 0);
    // Matching returns prototype numbers; this replaces them in place by their classes, 2 becoming
    // 0 and 1 staying 1.
    dictionary.PrototypesToClasses(prototypes.data(), n);
    EXPECT_EQ(prototypes, (Vec32{0, 1}));
    EXPECT_EQ(dictionary.PrototypesOf(0), (Vec32{0, 2, 3}));
}

TEST(MQDFDictionary, MeanLayoutMatchingScalesBackToFeatureUnits) {
    MqdfTables t = Mean(2, 2, -100, 510);  // step 255 / 510 = 0.5, scale factor 2
    t.base.byteMeans = {50, 60, 0, 255};
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    Vec32 prototypes(2), distances(2);
    int n = 2;
    const Vec32 classes = {0, 1, -1};
    // x = (1, 3): 10x − offset = (110, 130) → f = (55, 65); class 0: 25 + 25 = 50 → 50 × 4.
    dictionary.MatchClasses(classes.data(), Vec16{1, 3}, prototypes.data(), distances.data(), n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(prototypes[0], 0);
    EXPECT_EQ(distances[0], 200);
    // Class 1 has the bytes 0 and 255: 55 − 0 = 55 and 65 − 255 = −190. The sum of squares is
    // multiplied by 4, the square of the scale factor 2, giving 156500.
    EXPECT_EQ(distances[1], (55 * 55 + 190 * 190) * 4);
    EXPECT_EQ(dictionary.Distance(Vec16{1, 3}, 0), 0);  // no MQDF distance in the mean layout
    std::uint32_t fine[1];
    double fineDistance[1];
    MQDFDictionary mutableDictionary = MQDFDictionary::FromTables(t);
    // Fine classification needs MQDF distances too, so in this layout it keeps nothing and returns
    // 0.
    EXPECT_EQ(mutableDictionary.ClassifyFine(fine, 2, 1, Vec16{1, 3}, classes.data(), fineDistance), 0);
}

TEST(MQDFDictionary, QuantizedMeansClampToTheByteRange) {
    struct Case {
        std::int16_t mean;
        std::uint8_t byte;
    };
    // The value is (mean + 100) × 255 / 200 with the fraction dropped: 0 gives 127.5 and so 127,
    // 99 gives 253.725 and so 253. Means below −100 or above 100 would leave the byte range and
    // are held at 0 and 255.
    const Case cases[] = {{-200, 0}, {-100, 0}, {0, 127}, {1, 128}, {2, 130}, {100, 255}, {400, 255}, {99, 253}};
    for (const Case& c : cases) EXPECT_EQ(QuantizeMean(c.mean, -100, 200), c.byte) << c.mean;
}

// Distances of every prototype, fine and full, for a few vectors.
std::vector<double> AllDistances(const MQDFDictionary& dictionary, int dimension) {
    // The seeds and the order of the loops are fixed, so the lists of two dictionaries can be
    // compared entry by entry.
    std::vector<double> all;
    for (unsigned seed = 0; seed < 3; ++seed) {
        const Vec16 x = RandomVector(dimension, 100 + seed);
        for (std::int32_t e = 0; e < dictionary.PrototypeCount(); ++e) {
            all.push_back(dictionary.Distance(x, e));
            all.push_back(dictionary.FullDistance(x, e));
        }
    }
    return all;
}

TEST(MQDFDictionary, EarlyExitAnswersTheThresholdItIsGivenAndNoOther) {
    // Class 0 sits on x; class 1: mean 0, eigenvectors along x and y with eigenvalues 400 and 50,
    // residual variances 300, so δ = 300 × (1 − 0.02) / 3 = 98.
    MqdfTables t = Mqdf(2, 3, 2);
    // The first mean equals 10x, so class 0 has the distance 0 exactly; its eigenvalues of 100 add
    // no logarithm.
    t.base.means = {20, 10, 10, 0, 0, 0};
    t.base.vectors = {1000, 0, 0, 0, 1000, 0, 1000, 0, 0, 0, 1000, 0};
    t.base.eigenvalues = {100, 100, 400, 50};
    t.base.residuals = {300, 300};
    MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    ASSERT_DOUBLE_EQ(dictionary.ResidualVariance(), 98.0);
    // x = (2, 1, 1) against class 1: d = (20, 10, 10), s = 600, o = (20, 10).
    // After t = 0: g = ln 2 + 400 / 400, h = 200, bound g + h / 50 = ln 2 + 5.
    // Full: ln 2 + 1 + 100 / 50 + (600 − 400 − 100) / 98.
    const Vec16 x = {2, 1, 1};
    // The two results are easy to tell apart: the bound is about 5.69, the full distance about
    // 4.71. The bound is the larger here because the eigenvalue 50 lies below δ = 98, unlike in
    // RandomMqdf, where eigenvalues exceed δ.
    const double bound = std::log(2.0) + 5;
    const double full = std::log(2.0) + 3 + 100.0 / 98;
    // The threshold 4 is passed after the first eigenvector, so the bound reached there is
    // returned in place of the distance. A result above the threshold therefore means only "too
    // far", not how far.
    EXPECT_DOUBLE_EQ(dictionary.Distance(x, 1, 4.0), bound);
    // A threshold above the bound does not stop the sum, and leaving the threshold out has the
    // same effect.
    EXPECT_DOUBLE_EQ(dictionary.Distance(x, 1, bound + 0.5), full);
    EXPECT_DOUBLE_EQ(dictionary.Distance(x, 1), full);
    EXPECT_DOUBLE_EQ(dictionary.FullDistance(x, 1), full);

    // Fine classification with N = 1 lowers its threshold to class 0's distance 0, so class 1
    // stops at its bound and is not taken; a direct call afterwards is not bound by it.
    std::uint32_t classes[1] = {99};
    double distances[1] = {-1};
    const Vec32 candidates = {0, 1};
    ASSERT_EQ(dictionary.ClassifyFine(classes, 2, 1, x, candidates.data(), distances), 1);
    EXPECT_EQ(classes[0], 0u);
    EXPECT_DOUBLE_EQ(distances[0], 0.0);
    EXPECT_DOUBLE_EQ(dictionary.Distance(x, 1), full);
}

TEST(MQDFDictionaryFiles, ImageAndStreamedFormsScoreAlike) {
    const MqdfTables full = RandomMqdf(9, 6, 3, 42, 4);
    // Image from full precision (quantized), read back; then streamed from the image, read back.
    const auto imageBytes = WriteMqdfImage(full);
    const MQDFDictionary image = MQDFDictionary::FromTables(ReadMqdfImage(imageBytes, "fine.mmf"));
    // The image stores the base prototypes quantized even though they were given in full
    // precision, so scores are compared from here on with the quantized values and not with
    // `full`.
    ASSERT_TRUE(image.Tables().quantized.has_value());
    const auto streamedBytes = testing::Streamed(image);
    const MqdfTables streamedTables = ReadStreamedMqdf(streamedBytes, "fine.res");
    MQDFDictionary streamed = MQDFDictionary::FromTables(streamedTables);
    // The streamed form holds the base tables expanded, without a codebook.
    EXPECT_FALSE(streamed.Tables().quantized.has_value());
    // The image keeps its header δ; give the streamed one the same for a like-for-like comparison.
    MqdfTables withDelta = streamedTables;
    // The streamed form carries no δ, so on reading it is derived from the residuals and may
    // differ from the image's.
    withDelta.storedDelta = image.ResidualVariance();
    streamed = MQDFDictionary::FromTables(withDelta);
    // Exact equality is expected, because with the same δ both dictionaries compute from the same
    // integers.
    EXPECT_EQ(AllDistances(image, 6), AllDistances(streamed, 6));
    // Writing the image again gives the same bytes, the streamed file likewise.
    EXPECT_EQ(WriteMqdfImage(image.Tables()), imageBytes);
    EXPECT_EQ(WriteStreamedMqdf(ReadStreamedMqdf(streamedBytes, "again")), streamedBytes);
}

TEST(MQDFDictionaryFiles, CodebookSubVectorsAndResidualComponents) {
    // C = 2, D = 3, k = 1, m = 2, L = 2: dimension 2 comes from the residual component.
    MqdfTables t = Mqdf(2, 3, 1);
    MqdfQuantizedBase q;
    // The first two dimensions of each eigenvector come from the codebook, as one sub-vector of
    // length 2.
    q.leading = 2;
    q.subVectorLength = 2;
    // The offset is held unsigned, so −10 is stored as its two's complement, 65526. A scale of 255
    // makes one byte step equal to 1, and a mean is its byte minus 10.
    q.meanOffset = static_cast<std::uint16_t>(-10);
    q.meanScale = 255;
    q.means = {10, 20, 30, 0, 0, 255};  // → means 0, 10, 20 and −10, −10, 245
    q.codebook = {100, 200, -300, 400};
    q.codebookIndices = {1, 0};  // prototype 0 uses sub-vector 1, prototype 1 sub-vector 0
    q.residualComponents = {7, -5};
    t.quantized = q;
    // The quantized set stands in for these two tables only; eigenvalues and residuals are still
    // taken from the base set.
    t.base.means.clear();
    t.base.vectors.clear();
    t.storedDelta = 2.0;
    const auto bytes = WriteMqdfImage(t);
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(ReadMqdfImage(bytes, "q.mmf"));
    MqdfTables expanded = dictionary.Tables();
    ExpandQuantizedBase(expanded);
    EXPECT_EQ(expanded.base.means, (Vec16{0, 10, 20, -10, -10, 245}));
    // Prototype 0 joins sub-vector 1, (−300, 400), with its residual component 7; prototype 1
    // joins sub-vector 0, (100, 200), with −5.
    EXPECT_EQ(expanded.base.vectors, (Vec16{-300, 400, 7, 100, 200, -5}));
    EXPECT_DOUBLE_EQ(dictionary.ResidualVariance(), 2.0);
    // x = (1, 2, 3) against prototype 0: d = (10, 10, 10), projection −3000 + 4000 + 70 = 1070.
    const double o = 1.070;
    // The squared norm is 3 × 10² = 300 and δ is the 2.0 from the image header, not one derived
    // from the residuals.
    EXPECT_DOUBLE_EQ(dictionary.FullDistance(Vec16{1, 2, 3}, 0),
                     300.0 / 2.0 + std::log(1.0) - o * o / 2.0 + o * o / 100);
}

TEST(MQDFDictionaryFiles, ImageMapsOtherThanTheIdentityStreamAlike) {
    // Base prototype 0 belongs to class 1 and base prototype 1 to class 0; the added one to class 0.
    MqdfTables t = RandomMqdf(2, 3, 1, 21, 1);
    t.indexMap = {1, 0, 0};
    t.storedDelta = 30.0;
    const MQDFDictionary image = MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(t), "map.mmf"));
    MqdfTables streamed = ReadStreamedMqdf(testing::Streamed(image), "map.res");
    // The base records of a streamed file have no map: record c belongs to class c. The writer
    // therefore puts the image's prototype 1 first and prototype 0 second, and the added prototype
    // keeps class 0.
    EXPECT_EQ(streamed.indexMap, (Vec32{0, 1, 0}));
    streamed.storedDelta = 30.0;
    const MQDFDictionary reread = MQDFDictionary::FromTables(streamed);
    for (unsigned seed : {1u, 2u}) {
        const Vec16 x = RandomVector(3, seed);
        // Classes are compared, not prototypes, since the base prototypes have changed places.
        for (std::int32_t c = 0; c < 2; ++c) EXPECT_DOUBLE_EQ(reread.ClassDistance(x, c), image.ClassDistance(x, c));
    }
    // A class without any prototype has no streamed form.
    MqdfTables gap = RandomMqdf(2, 3, 1, 21);
    // Both base prototypes belong to class 1, so there is nothing to write as record 0.
    gap.indexMap = {1, 1};
    const MQDFDictionary holed = MQDFDictionary::FromTables(gap);
    const testing::TempFolder folder;
    // The refusal has to come before the file is created, as the next check shows.
    EXPECT_FALSE(WriteStreamedDictionary(folder.File("never_written.res"), holed, std::nullopt));
    EXPECT_FALSE(FileExists(folder.File("never_written.res")));
}

TEST(MQDFDictionaryFiles, StreamedAddedBlockIsTakenOnlyWhenComplete) {
    const MqdfTables base = RandomMqdf(3, 2, 1, 5);
    const auto plain = WriteStreamedMqdf(base);
    struct Case {
        const char* name;
        std::vector<std::int32_t> tail;  // int32 words after the base records
        int added;
    };
    // With C = 3 classes, a count of 4 is too large. In each of these cases the tail is ignored
    // without an error, and the base prototypes must be read as if it were not there.
    const Case cases[] = {
        {"no block", {}, 0},
        {"A = 0", {0}, 0},
        {"A > C", {4, 0, 0, 0, 0}, 0},
        {"A without data", {1}, 0},
    };
    for (const Case& c : cases) {
        ByteWriter writer;
        writer.WriteBytes(plain);
        for (std::int32_t word : c.tail) writer.Write<std::int32_t>(word);
        const MqdfTables read = ReadStreamedMqdf(writer.Bytes(), c.name);
        EXPECT_EQ(read.AddedCount(), c.added) << c.name;
        EXPECT_EQ(read.base.means, base.base.means) << c.name;
    }
    // The same seed gives the same three base prototypes as above, now followed by two added ones,
    // of classes 0 and 1.
    const MqdfTables withAdded = RandomMqdf(3, 2, 1, 5, 2);
    const MqdfTables read = ReadStreamedMqdf(WriteStreamedMqdf(withAdded), "added");
    EXPECT_EQ(read.AddedCount(), 2);
    EXPECT_EQ(read.indexMap, withAdded.indexMap);
    EXPECT_EQ(read.added.vectors, withAdded.added.vectors);
}

TEST(MQDFDictionaryFiles, BrokenFilesAreRejected) {
    const auto streamed = WriteStreamedMqdf(RandomMqdf(3, 2, 1, 5, 1));
    // The file has one added prototype, so losing its last 10 bytes leaves a started record, which
    // is an error and not the same as having no block.
    EXPECT_THROW(ReadStreamedMqdf(std::span(streamed).first(streamed.size() - 10), "cut"), ModelFileError);
    EXPECT_THROW(ReadStreamedMqdf(std::span(streamed).first(6), "cut"), ModelFileError);

    auto badClass = RandomMqdf(3, 2, 1, 5, 1);
    // Classes run from 0 to 2, so 3 is the first invalid number. The writer passes it through; the
    // check is the reader's.
    badClass.indexMap.back() = 3;
    EXPECT_THROW(ReadStreamedMqdf(WriteStreamedMqdf(badClass), "class"), ModelFileError);

    auto image = WriteMqdfImage(RandomMqdf(3, 2, 1, 5));
    EXPECT_THROW(ReadMqdfImage(std::span(image).first(image.size() - 1), "short"), ModelFileError);
    // Each case patches a fresh copy of the valid image, so only one header field is wrong at a
    // time.
    auto badOffset = image;
    const std::int32_t outside = 1 << 20;
    std::memcpy(badOffset.data() + 48, &outside, 4);  // quantized means
    EXPECT_THROW(ReadMqdfImage(badOffset, "offset"), ModelFileError);
    auto badDimension = image;
    const std::int32_t huge = 501;
    std::memcpy(badDimension.data() + 4, &huge, 4);
    EXPECT_THROW(ReadMqdfImage(badDimension, "dimension"), ModelFileError);

    auto mean = Mean(2, 3, 0, 255);
    auto meanImage = WriteMeanImage(mean);
    const std::int16_t zero = 0;
    // The scale is the int16 at byte 22. It is a divisor when features are brought to byte units,
    // so a zero must be refused on reading.
    std::memcpy(meanImage.data() + 22, &zero, 2);
    EXPECT_THROW(ReadMeanImage(meanImage, "scale"), ModelFileError);
}

TEST(MQDFDictionaryFiles, ImageDeltaOfZeroBecomesTheDefault) {
    MqdfTables t = RandomMqdf(2, 2, 1, 3);
    // The residuals of RandomMqdf are at least 10, so a δ derived from them would be at least 10 ×
    // 0.99 / 2 = 4.95. A result of 0.05 thus shows that the default was taken and not a recomputed
    // value.
    t.storedDelta = 0.0;
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(t), "d.mmf"));
    EXPECT_DOUBLE_EQ(dictionary.ResidualVariance(), 0.05);
}

TEST(MQDFDictionaryFiles, MeanLayoutRoundTrips) {
    MqdfTables t = Mean(3, 2, -50, 300);
    t.base.byteMeans = {1, 2, 3, 4, 5, 6};
    // One added prototype of two components; the entry appended to the map gives it class 1.
    t.added.byteMeans = {7, 8};
    t.indexMap.push_back(1);
    const auto image = WriteMeanImage(t);
    const MqdfTables fromImage = ReadMeanImage(image, "c.mmf");
    EXPECT_EQ(fromImage.base.byteMeans, t.base.byteMeans);
    EXPECT_EQ(fromImage.added.byteMeans, t.added.byteMeans);
    EXPECT_EQ(fromImage.indexMap, t.indexMap);
    EXPECT_EQ(fromImage.meanOffset, -50);
    EXPECT_EQ(fromImage.meanScale, 300);
    const MqdfTables fromStream = ReadStreamedMean(WriteStreamedMean(fromImage), "c.res");
    EXPECT_EQ(fromStream.base.byteMeans, t.base.byteMeans);
    EXPECT_EQ(fromStream.indexMap, t.indexMap);
    // Equal bytes after image, stream and image again show that offset and scale survive the
    // streamed form as well as the means.
    EXPECT_EQ(WriteMeanImage(fromStream), image);
}

TEST(MQDFDictionary, RestrictionRenumbersAndKeepsListedAddedPrototypes) {
    const MqdfTables t = RandomMqdf(5, 3, 2, 11, 5);  // added prototypes of classes 0, 1, 2, 3, 4
    MQDFDictionary dictionary = MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(t), "r.mmf"));
    const MQDFDictionary original = MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(t), "r.mmf"));
    const Vec32 all = {0, 1, 2, 3, 4};
    // A false return means the dictionary is left as it was. It covers the full list in its own
    // order, an empty list, and below a class that does not exist.
    EXPECT_FALSE(testing::Restrict(dictionary, all.data(), 5));  // n = C
    EXPECT_FALSE(testing::Restrict(dictionary, all.data(), 0));
    const Vec32 bad = {7};
    EXPECT_FALSE(testing::Restrict(dictionary, bad.data(), 1));
    EXPECT_EQ(dictionary.ClassCount(), 5);

    // The position in the list becomes the new class number: old class 3 is now 0 and old class 1
    // stays 1.
    const Vec32 keep = {3, 1};
    ASSERT_TRUE(testing::Restrict(dictionary, keep.data(), 2));
    EXPECT_EQ(dictionary.ClassCount(), 2);
    EXPECT_EQ(dictionary.PrototypeCount(), 4);
    // The added prototypes keep their old order while their classes are renumbered, so the one of
    // old class 1 comes before the one of old class 3.
    EXPECT_EQ(dictionary.Tables().indexMap, (Vec32{0, 1, 1, 0}));  // added of class 1, then of class 3
    const Vec16 x = RandomVector(3, 1);
    // Same prototypes, so the same distances up to the recomputed δ: compare the early-exit-free
    // quadratic parts through the Euclidean matching, which does not depend on δ.
    Vec32 p1(2), d1(2), p2(2), d2(2);
    int n1 = 2, n2 = 2;
    // The two lists name the same classes in the same order, old 3 and 1 being new 0 and 1. The
    // order matters because it decides the ranking within a bucket.
    const Vec32 newList = {0, 1, -1};
    const Vec32 oldList = {3, 1, -1};
    dictionary.MatchClasses(newList.data(), x, p1.data(), d1.data(), n1);
    original.MatchClasses(oldList.data(), x, p2.data(), d2.data(), n2);
    EXPECT_EQ(d1, d2);
}

// Keeping every class in another order renumbers them, as the index renumbers its classes when a
// restriction keeps them all; each class keeps its own prototypes.
TEST(MQDFDictionary, RestrictionToEveryClassInAnotherOrderRenumbers) {
    const MqdfTables t = RandomMqdf(4, 3, 2, 12, 4);  // added prototypes of classes 0, 1, 2, 3
    const MQDFDictionary original = MQDFDictionary::FromTables(t);
    struct Case {
        const char* name;
        Vec32 order;
        bool restricts;
    };
    // Only a list that names each class once and moves at least one of them takes effect.
    const Case cases[] = {
        {"a class moved", {1, 2, 3, 0}, true},
        {"two exchanged", {0, 2, 1, 3}, true},
        {"every class in its place", {0, 1, 2, 3}, false},
        {"a class twice", {0, 1, 1, 3}, false},
    };
    const Vec16 x = RandomVector(3, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
        ASSERT_EQ(testing::Restrict(dictionary, c.order.data(), 4), c.restricts);
        EXPECT_EQ(dictionary.ClassCount(), 4);
        EXPECT_EQ(dictionary.PrototypeCount(), 8);
        for (int cls = 0; cls < 4; ++cls) {
            // order[new] is the old class; when the restriction was refused, each class must still
            // be itself.
            const int from = c.restricts ? c.order[cls] : cls;
            // Exact equality also requires δ to come out the same whatever order the classes are
            // kept in.
            EXPECT_EQ(dictionary.ClassDistance(x, cls), original.ClassDistance(x, from)) << cls;
        }
    }
}

// Gives each edit test its own resource directory, in which the plain file names passed to the
// edits are resolved.
class MQDFDictionaryEdits : public ::testing::Test {
protected:
    testing::ScopedResourceDirectory resources_;
    // Must be declared after resources_, since members are initialized in the order of declaration
    // and this one reads the directory from it.
    const std::filesystem::path directory_{resources_.Directory()};
};

TEST_F(MQDFDictionaryEdits, AddAndRemoveRewriteTheStreamedFile) {
    MQDFDictionary dictionary =
        MQDFDictionary::FromTables(ReadMqdfImage(WriteMqdfImage(RandomMqdf(3, 2, 1, 8, 2)), "e"));
    const Vec16 mean = {11, 22};
    const Vec32 lambda = {300};
    // (600, 800) has length 1000, the scale used for a unit eigenvector.
    const Vec16 vectors = {600, 800};
    ASSERT_TRUE(testing::AddClass(dictionary, mean, lambda, vectors, 50, "fine.res"));
    EXPECT_EQ(dictionary.ClassCount(), 4);
    // The new class gets the base prototype 3, so the added prototypes move from numbers 3 and 4
    // to 4 and 5. Prototype numbers obtained before an edit are therefore no longer valid after
    // it.
    EXPECT_EQ(dictionary.Tables().indexMap, (Vec32{0, 1, 2, 3, 0, 1}));
    MQDFDictionary reread((directory_ / "fine.res").string(), false);
    ASSERT_TRUE(reread.IsLoaded());
    EXPECT_EQ(testing::Streamed(reread), testing::Streamed(dictionary));
    // The streamed file has no δ, so the reread dictionary derives it. The two agree only if the
    // edit also replaced the image's δ in memory by the derived one.
    EXPECT_DOUBLE_EQ(reread.ResidualVariance(), dictionary.ResidualVariance());

    ASSERT_TRUE(testing::AddPrototype(dictionary, mean, lambda, vectors, 50, 2, "fine.res"));
    // A further prototype for an existing class goes to the end of the added set: four base and
    // two added ones precede it, so its number is 6.
    EXPECT_EQ(dictionary.PrototypesOf(2), (Vec32{2, 6}));
    EXPECT_FALSE(testing::AddPrototype(dictionary, mean, lambda, vectors, 50, 4, "fine.res"));  // no class 4

    ASSERT_TRUE(testing::RemoveClass(dictionary, 0, "fine.res"));
    // Class 0 lost its added prototype; the others moved one class down.
    EXPECT_EQ(dictionary.ClassCount(), 3);
    // The map was {0, 1, 2, 3, 0, 1, 2}. Both entries of class 0 go and the remaining classes drop
    // by one.
    EXPECT_EQ(dictionary.Tables().indexMap, (Vec32{0, 1, 2, 0, 1}));
    EXPECT_EQ(testing::Streamed(MQDFDictionary((directory_ / "fine.res").string(), false)),
              testing::Streamed(dictionary));
}

TEST_F(MQDFDictionaryEdits, AFileThatCannotBeWrittenChangesNothing) {
    MQDFDictionary dictionary = MQDFDictionary::FromTables(RandomMqdf(3, 2, 1, 8));
    const auto before = testing::Streamed(dictionary);
    const Vec16 mean = {1, 2};
    const Vec32 lambda = {300};
    const Vec16 vectors = {600, 800};
    // The folder "missing" does not exist, so the write fails. The edit must then leave the tables
    // in memory alone, or they would no longer agree with the file.
    EXPECT_FALSE(testing::AddClass(dictionary, mean, lambda, vectors, 5, "missing/fine.res"));
    EXPECT_FALSE(testing::RemoveClass(dictionary, 1, "missing/fine.res"));
    EXPECT_FALSE(testing::AddClass(dictionary, Vec16{1}, lambda, vectors, 5, "fine.res"));  // wrong dimension
    EXPECT_EQ(testing::Streamed(dictionary), before);
    // A dictionary without tables has no streamed form.
    EXPECT_FALSE(WriteStreamedDictionary((directory_ / "x").string(), MQDFDictionary(), std::nullopt));
}

TEST_F(MQDFDictionaryEdits, MeanLayoutEditsQuantizeTheMean) {
    MqdfTables t = Mean(2, 2, 0, 255);
    t.base.byteMeans = {1, 2, 3, 4};
    MQDFDictionary dictionary = MQDFDictionary::FromTables(t);
    // The mean layout takes no eigenvalues or vectors. With offset 0 and scale 255 a byte equals
    // the mean, so −5 and 300 are held at 0 and 255.
    ASSERT_TRUE(testing::AddClass(dictionary, Vec16{-5, 300}, {}, {}, 0, "coarse.res"));
    EXPECT_EQ(dictionary.Tables().base.byteMeans, (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 255}));
    const auto file = ReadWholeFile((directory_ / "coarse.res").string());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(ReadStreamedMean(*file, "coarse.res").base.byteMeans, dictionary.Tables().base.byteMeans);
}

TEST(MQDFDictionary, MissingFilesLeaveItNotLoaded) {
    MQDFDictionary image("/nonexistent/fine.res");
    EXPECT_FALSE(image.IsLoaded());
    // Without tables the distance is 0 whatever the length of the vector; no exception is thrown.
    EXPECT_EQ(image.Distance(Vec16{1}, 0), 0);
    EXPECT_FALSE(MQDFDictionary("/nonexistent/coarse.res", true).IsLoaded());
    Vec32 p(1, -9), d(1, -9);
    int n = 1;
    image.MatchClassList(Vec16{1}, p.data(), d.data(), n);
    // A loaded dictionary without a class list would at least have preset this distance; one that
    // is not loaded writes nothing.
    EXPECT_EQ(d[0], -9);  // outputs untouched
}

}  // namespace
}  // namespace velmora
