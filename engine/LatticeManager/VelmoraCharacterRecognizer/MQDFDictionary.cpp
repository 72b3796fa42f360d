/*
 * Holds a table of class prototypes and scores feature vectors against it in two ways. Coarse
 * matching gathers the mean rows of the listed classes, takes squared distances to all of them in
 * one pass, and keeps the closest prototype of each class before ranking. Fine classification adds
 * eigenvector projections and log determinants for a quadratic distance per prototype. Both rest
 * on data that Derive computes from the tables, so new tables must go through Adopt or Replace.
 * Gathered rows are reused between calls while the class list and the table state number stay the
 * same.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/BucketTopN.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CodebookDot.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SquaredDistanceKernels.h"

namespace velmora {

namespace {

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The limit is 2^31 because the largest int32 has no exact float form. Writing the test as a
// negation sends NaN to the maximum too, so it ranks as far away.
std::int32_t SaturateFloat(float value) {
    if (!(value < 2147483648.0f)) return std::numeric_limits<std::int32_t>::max();
    if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::size_t At(std::int64_t a, std::int64_t b) { return static_cast<std::size_t>(a * b); }

}  // namespace

// The input minus one prototype's mean, computed once and then shared by the projections onto all
// of its eigenvectors. Entries of d from the dictionary's dimension on stay uninitialised.
struct MQDFDictionary::Difference {
    std::array<std::int32_t, kMaxDictionaryDimension> d;
    std::int64_t tailSum = 0;  // Σ d_j over the dimensions the codebook leaves to the residual component
    std::int32_t squaredNorm = 0;
};

MQDFDictionary::MQDFDictionary(const std::string& imagePath) {
    const std::string path = ModelImagePath(imagePath);
    auto bytes = ReadWholeFile(path);
    // Without bytes the constructor returns before Adopt, the step that sets loaded_, and the
    // distance and match methods check that flag first.
    if (!bytes) return;
    Adopt(ReadMqdfImage(*bytes, path));
}

MQDFDictionary::MQDFDictionary(const std::string& path, bool meanLayout) {
    const std::string file = meanLayout ? ModelImagePath(path) : path;
    auto bytes = ReadWholeFile(file);
    if (!bytes) return;
    Adopt(meanLayout ? ReadMeanImage(*bytes, file) : ReadStreamedMqdf(*bytes, file));
}

MQDFDictionary MQDFDictionary::FromTables(MqdfTables tables, const std::string& name) {
    // Validation has to come before Adopt, because Derive uses the class numbers in indexMap
    // directly as array positions.
    ValidateTables(tables, name);
    MQDFDictionary dictionary;
    dictionary.Adopt(std::move(tables));
    return dictionary;
}

void MQDFDictionary::Adopt(MqdfTables tables) {
    tables_ = std::move(tables);
    Derive();
    // A class list chosen for earlier tables is dropped; Replace, in contrast, keeps it.
    classList_ = nullptr;
    loaded_ = true;
}

// Rebuilds everything computed from tables_, and must run after each change of them. Containers
// are cleared or reassigned first, so nothing of the previous tables is mixed in.
void MQDFDictionary::Derive() {
    static std::atomic<std::uint64_t> states{0};
    // Each run gets a number that no other run got, across all dictionaries. The first is 1, which
    // leaves 0 free for GatherRows to mark incomplete buffers.
    state_ = ++states;
    const MqdfTables& t = tables_;
    // A counting sort of the prototypes by class keeps each class's prototypes in prototype order.
    classStarts_.assign(static_cast<std::size_t>(t.classCount) + 1, 0);
    // Counts go one place to the right so that the running sum yields start positions. For
    // indexMap {0, 1, 0} the counts {0, 2, 1} become {0, 2, 3}, and the prototypes end up as {0,
    // 2, 1}: class 0 owns 0 and 2, class 1 owns 1.
    for (std::int32_t cls : t.indexMap) ++classStarts_[static_cast<std::size_t>(cls) + 1];
    for (std::int32_t c = 0; c < t.classCount; ++c) classStarts_[c + 1] += classStarts_[c];
    classPrototypes_.resize(t.indexMap.size());
    // The write positions advance in a copy, as classStarts_ must keep the starts.
    std::vector<std::int32_t> next(classStarts_.begin(), classStarts_.end() - 1);
    for (std::int32_t e = 0; e < t.PrototypeCount(); ++e) classPrototypes_[next[t.indexMap[e]]++] = e;

    expandedMeans_.clear();
    if (t.quantized) {
        std::array<std::int16_t, 256> dequantized{};
        // Only 256 byte values exist, so each is dequantized once and the means are then looked
        // up.
        for (int b = 0; b < 256; ++b) dequantized[b] = t.quantized->DequantizeMean(static_cast<std::uint8_t>(b));
        expandedMeans_.reserve(t.quantized->means.size());
        for (std::uint8_t b : t.quantized->means) expandedMeans_.push_back(dequantized[b]);
    }
    wideCodebook_.clear();
    if (t.quantized && t.quantized->subVectorLength == 1 && t.quantized->codebook.size() <= kCodebookEntries) {
        // The reader keeps only the entries the indices reach; the rest are never read.
        wideCodebook_.assign(t.quantized->codebook.begin(), t.quantized->codebook.end());
        wideCodebook_.resize(kCodebookEntries, 0);
    }
    // Starting from 0 can only make the range wider than the real one, which makes the 16-bit test
    // in PrepareTarget stricter, not looser.
    lowestMean_ = highestMean_ = 0;
    if (!t.meanLayout) {
        const auto widen = [&](const std::vector<std::int16_t>& means) {
            if (means.empty()) return;
            const auto [low, high] = std::minmax_element(means.begin(), means.end());
            lowestMean_ = std::min<std::int32_t>(lowestMean_, *low);
            highestMean_ = std::max<std::int32_t>(highestMean_, *high);
        };
        widen(t.quantized ? expandedMeans_ : t.base.means);
        widen(t.added.means);
    }
    if (t.meanLayout) {
        // Real division: an integer quotient would collapse every scale below 255 to 0.
        scaleFactor_ = static_cast<float>(t.meanScale / 255.0);
        logDeterminants_.clear();
        // Byte-mean tables end here: Distance and FullDistance return 0 for them before reading
        // the determinants or delta_.
        return;
    }
    delta_ = CommonResidualVariance(t);
    logDeterminants_.assign(static_cast<std::size_t>(t.PrototypeCount()), 0.0);
    for (std::int32_t e = 0; e < t.PrototypeCount(); ++e) {
        const std::int32_t* lambda = EigenvaluesOf(e);
        double sum = 0;
        // A zero eigenvalue is skipped because its logarithm would be minus infinity. Stored
        // values count in hundredths here, so 100 adds log(1) = 0.
        for (std::int32_t v = 0; v < t.eigenvectors; ++v)
            if (lambda[v] != 0) sum += std::log(0.01 * lambda[v]);
        logDeterminants_[e] = sum;
    }
}

const std::int32_t* MQDFDictionary::EigenvaluesOf(std::int32_t e) const {
    const MqdfTables& t = tables_;
    return t.SetOf(e).eigenvalues.data() + At(t.PlaceInSet(e), t.eigenvectors);
}

void MQDFDictionary::CheckVector(std::span<const std::int16_t> x) const {
    if (x.size() != static_cast<std::size_t>(tables_.dimension))
        throw std::invalid_argument("feature vector does not have the dictionary's dimension");
}

// Replaces prototype numbers by class numbers in place. If n is larger than the prototype count
// the whole call does nothing; a single number out of range stays as it is.
void MQDFDictionary::PrototypesToClasses(std::int32_t* ids, int n) const {
    if (n <= 0 || n > PrototypeCount()) return;
    for (int i = 0; i < n; ++i)
        if (ids[i] >= 0 && ids[i] < PrototypeCount()) ids[i] = tables_.indexMap[ids[i]];
}

const std::uint8_t* MQDFDictionary::ByteMeanRow(std::int32_t e) const {
    const MqdfTables& t = tables_;
    return t.SetOf(e).byteMeans.data() + At(t.PlaceInSet(e), t.dimension);
}

const std::int16_t* MQDFDictionary::MeanRow(std::int32_t e) const {
    const MqdfTables& t = tables_;
    // Prototype numbers below classCount belong to the base set and index its rows directly; from
    // classCount on they belong to the added set and need their place there.
    if (e >= t.classCount) return t.added.means.data() + At(t.PlaceInSet(e), t.dimension);
    return (t.quantized ? expandedMeans_.data() : t.base.means.data()) + At(e, t.dimension);
}

std::vector<std::int32_t> MQDFDictionary::PrototypesOf(std::int32_t cls) const {
    if (cls < 0 || cls >= ClassCount()) throw std::out_of_range("class outside the dictionary");
    const auto prototypes = Prototypes(cls);
    return {prototypes.begin(), prototypes.end()};
}

void MQDFDictionary::ComputeDifference(std::span<const std::int16_t> x, std::int32_t e, Difference& diff) const {
    const MqdfTables& t = tables_;
    const std::int64_t D = t.dimension;
    const std::int16_t* means = MeanRow(e);
    // Only the codebook of a quantized base prototype leaves dimensions to a residual component.
    const std::int64_t leading = t.quantized && e < t.classCount ? t.quantized->leading : D;
    std::int64_t squares = 0, tail = 0;
    for (std::int64_t j = 0; j < D; ++j) {
        // Means are stored at ten times the feature scale: x = 12 against a mean of 115 gives 120
        // - 115 = 5.
        const std::int32_t d = 10 * std::int32_t{x[j]} - means[j];
        diff.d[j] = d;
        squares += std::int64_t{d} * d;
        if (j >= leading) tail += d;
    }
    diff.tailSum = tail;
    diff.squaredNorm = Saturate(squares);
}

// Inner product of eigenvector v with the difference, summed in 64 bits and saturated at the end.
// Quantized base prototypes rebuild the vector from codebook pieces; the others have it stored in
// full.
std::int32_t MQDFDictionary::Projection(std::int32_t e, std::int32_t v, const Difference& diff) const {
    const MqdfTables& t = tables_;
    const std::int64_t D = t.dimension, k = t.eigenvectors;
    std::int64_t sum = 0;
    if (t.quantized && e < t.classCount) {
        const MqdfQuantizedBase& q = *t.quantized;
        const std::int64_t m = q.subVectorLength;
        const std::uint8_t* indices = q.codebookIndices.data() + q.IndexPosition(e, v, k, 0);
        if (m == 1 && !wideCodebook_.empty()) {
            // One component per index (the models' usual form): no sub-vector bookkeeping.
            sum = CodebookDot(indices, wideCodebook_.data(), diff.d.data(), q.leading);
        } else {
            for (std::int64_t j = 0; j < q.leading; j += m, ++indices) {
                const std::int16_t* sub = q.codebook.data() + static_cast<std::int16_t>(*indices * m);
                // The last piece is cut when the length does not divide the leading dimensions:
                // with 10 of them and pieces of 4, the third piece uses 2 components.
                const std::int64_t end = std::min<std::int64_t>(m, q.leading - j);
                for (std::int64_t r = 0; r < end; ++r) sum += std::int64_t{sub[r]} * diff.d[j + r];
            }
        }
        // The remaining dimensions share one component per prototype, so multiplying it by the sum
        // of their differences equals adding the products one by one.
        sum += std::int64_t{q.residualComponents[static_cast<std::size_t>(e)]} * diff.tailSum;
        return Saturate(sum);
    }
    const std::int16_t* vector = t.SetOf(e).vectors.data() + At(t.PlaceInSet(e) * k + v, D);
    for (std::int64_t j = 0; j < D; ++j) sum += std::int64_t{vector[j]} * diff.d[j];
    return Saturate(sum);
}

// Quadratic distance with an early exit. Here g collects the log determinant and the scaled
// projections, while h is the squared length not yet explained by an eigenvector. The result is
// exact only if no bound reaches the threshold; otherwise it is that bound, which is at least the
// threshold.
double MQDFDictionary::Distance(std::span<const std::int16_t> x, std::int32_t e, double threshold) const {
    if (!loaded_ || tables_.meanLayout || e < 0 || e >= PrototypeCount()) return 0;
    CheckVector(x);
    Difference diff;
    ComputeDifference(x, e, diff);
    const std::int32_t* lambda = EigenvaluesOf(e);
    const int k = tables_.eigenvectors;
    double g = logDeterminants_[e];
    double h = diff.squaredNorm;
    for (int v = 0; v < k; ++v) {
        const double o = 0.001 * Projection(e, v, diff);
        h -= o * o;
        // The projection has already left h at this point, and the division below must not see a
        // zero. What remains of h is charged at delta_.
        if (lambda[v] == 0) break;
        g += o * o / lambda[v];
        // Needed before the look at lambda[v + 1], which would lie past this prototype's
        // eigenvalues.
        if (v == k - 1) break;
        if (lambda[v + 1] != 0) {
            // Charges all of h at the next eigenvalue: g = 5, h = 200 and a next eigenvalue of 10
            // give 25, so a threshold of 20 ends the work here.
            const double bound = g + h / lambda[v + 1];
            if (bound >= threshold) return bound;
        }
    }
    return g + h / delta_;
}

// The same distance without a threshold. It starts with the whole squared length charged at
// delta_, then moves each projection from that rate to its own eigenvalue's. Unlike Distance it
// goes on after a zero eigenvalue.
double MQDFDictionary::FullDistance(std::span<const std::int16_t> x, std::int32_t e) const {
    if (!loaded_ || tables_.meanLayout || e < 0 || e >= PrototypeCount()) return 0;
    CheckVector(x);
    Difference diff;
    ComputeDifference(x, e, diff);
    const std::int32_t* lambda = EigenvaluesOf(e);
    double r = diff.squaredNorm / delta_ + logDeterminants_[e];
    for (int v = 0; v < tables_.eigenvectors; ++v) {
        const double o = 0.001 * Projection(e, v, diff);
        r -= o * o / delta_;
        if (lambda[v] != 0) r += o * o / lambda[v];
    }
    return r;
}

// Ranks the candidate classes by their nearest prototype, writes up to n of them and returns how
// many. The ranking lives in the member tree_, so calls on one dictionary must not overlap.
int MQDFDictionary::ClassifyFine(std::uint32_t* classes, int count, int n, std::span<const std::int16_t> x,
                                 const std::int32_t* candidates, double* distances) {
    if (!loaded_ || tables_.meanLayout || n <= 0) return 0;
    CheckVector(x);
    tree_.Reset(n);
    double threshold = kInitialThreshold;
    for (int i = 0; i < count; ++i) {
        const std::int32_t cls = candidates[i];
        if (cls < 0 || cls >= ClassCount()) continue;
        // The threshold changes between classes only, never between the prototypes of one class.
        if (tree_.Full()) threshold = tree_.LargestKey();
        // Stays in place for a class without prototypes, which is still offered to the ranking.
        double best = kEmptyClassDistance;
        bool first = true;
        for (std::int32_t e : Prototypes(cls)) {
            const double d = Distance(x, e, threshold);
            // Some values may be early-exit bounds, but those are at or above the threshold, so a
            // prototype truly below it still gives the minimum.
            if (first || d < best) best = d;
            first = false;
        }
        tree_.Offer(best, cls);
    }
    const auto ranked = tree_.InOrder();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        classes[i] = static_cast<std::uint32_t>(ranked[i].id);
        distances[i] = ranked[i].key;
    }
    tree_.Clear();
    return static_cast<int>(ranked.size());
}

// Exhaustive counterpart of the scoring in ClassifyFine: each prototype gets its full distance, so
// the result does not depend on other candidates.
double MQDFDictionary::ClassDistance(std::span<const std::int16_t> x, std::int32_t cls) const {
    if (!loaded_ || tables_.meanLayout) return 0;
    if (cls < 0 || cls >= ClassCount() || Prototypes(cls).empty()) return kEmptyClassDistance;
    double best = 0;
    bool first = true;
    for (std::int32_t e : Prototypes(cls)) {
        const double d = FullDistance(x, e);
        if (first || d < best) best = d;
        first = false;
    }
    return best;
}

void MQDFDictionary::RowDistances(MatchBuffers& s) const {
    const int D = tables_.dimension;
    const int rows = static_cast<int>(s.rowPrototype.size());
    s.rowDistance.resize(s.rowPrototype.size());
    // PrepareTarget sets this flag and fills narrowTarget only when it is true, so the flag has to
    // be tested before that buffer is used.
    if (s.narrow) {
        if (tables_.meanLayout) {
            SquaredDistancesToBytes(s.narrowTarget.data(), D, s.byteRows.data(), rows, s.rowDistance.data());
        } else {
            SquaredDistancesToWords(s.narrowTarget.data(), D, s.wordRows.data(), rows, s.rowDistance.data());
        }
        return;
    }
    // A target beyond the 16-bit lanes: 64-bit sums.
    const auto plain = [&](const auto* row) {
        std::int64_t sum = 0;
        for (int j = 0; j < D; ++j) {
            const std::int64_t d = s.target[j] - std::int64_t{row[j]};
            sum += d * d;
        }
        return sum;
    };
    for (int r = 0; r < rows; ++r) s.rowDistance[r] = tables_.meanLayout ? plain(s.byteRows[r]) : plain(s.wordRows[r]);
}

void MQDFDictionary::PrepareTarget(std::span<const std::int16_t> x, MatchBuffers& s) const {
    const MqdfTables& t = tables_;
    // The vector as compared with the stored means: 10·x, or for byte means its quantized form
    // (real division for the step, as for the scale factor).
    s.target.resize(static_cast<std::size_t>(t.dimension));
    const float step = static_cast<float>(255.0 / t.meanScale);
    for (std::int32_t j = 0; j < t.dimension; ++j) {
        // For byte means, a scale of 510 and an offset of -100 turn x = 20 into (200 + 100) * 0.5
        // = 150, in the units of the stored bytes.
        const std::int32_t scaled = 10 * std::int32_t{x[j]};
        s.target[j] = t.meanLayout ? SaturateFloat(step * (scaled - t.meanOffset)) : scaled;
    }
    // Every difference must fit the 16-bit lanes: to a byte, or to the range of the mean rows.
    const std::int32_t low = t.meanLayout ? -kByteTargetLimit : std::max(-32768, highestMean_ - kWordDifferenceLimit);
    // Measuring the lower limit from the highest mean and the upper one from the lowest keeps the
    // difference to every mean between them within the lane limit.
    const std::int32_t high = t.meanLayout ? kByteTargetLimit : std::min(32767, lowestMean_ + kWordDifferenceLimit);
    s.narrow = std::all_of(s.target.begin(), s.target.end(), [&](std::int32_t v) { return v >= low && v <= high; });
    if (s.narrow) s.narrowTarget.assign(s.target.begin(), s.target.end());
}

// Collects one row pointer per prototype of the listed classes, class after class. The list ends
// at its first negative number, so it must contain one.
template <typename ClassNumber>
void MQDFDictionary::GatherRows(const ClassNumber* classes, MatchBuffers& s) const {
    const MqdfTables& t = tables_;
    std::size_t length = 0;
    while (classes[length] >= 0) ++length;
    // The pointers lead into this dictionary's tables, so an equal class list is not enough: the
    // state number must match as well.
    if (s.gatheredState == state_ &&
        std::equal(classes, classes + length, s.gatheredList.begin(), s.gatheredList.end()))
        return;
    // If an allocation throws further down, the half-filled buffers are not mistaken for finished
    // ones on the next call.
    s.gatheredState = 0;  // until the rows are complete
    s.gatheredList.assign(classes, classes + length);
    // Counting first lets the buffers be filled through plain pointers.
    std::size_t rowCount = 0, listedCount = 0;
    for (const ClassNumber* listed = classes; *listed >= 0; ++listed) {
        if (*listed >= t.classCount) continue;
        const std::size_t own = Prototypes(*listed).size();
        rowCount += own;
        // Classes without prototypes get no entry. Listed classes with 2, 0 and 3 prototypes give
        // two entries, and listedEnd becomes {2, 5}.
        listedCount += own > 0 ? 1 : 0;
    }
    s.rowPrototype.resize(rowCount);
    if (t.meanLayout) {
        s.byteRows.resize(rowCount);
    } else {
        s.wordRows.resize(rowCount);
    }
    s.listedEnd.resize(listedCount);
    std::int32_t* rowPrototype = s.rowPrototype.data();
    const std::uint8_t** byteRow = s.byteRows.data();
    const std::int16_t** wordRow = s.wordRows.data();
    std::int32_t* listedEnd = s.listedEnd.data();
    std::int32_t rows = 0;
    for (const ClassNumber* listed = classes; *listed >= 0; ++listed) {
        if (*listed >= t.classCount) continue;
        const std::span<const std::int32_t> own = Prototypes(*listed);
        if (own.empty()) continue;
        for (std::int32_t e : own) {
            rowPrototype[rows++] = e;
            if (t.meanLayout) {
                *byteRow++ = ByteMeanRow(e);
            } else {
                *wordRow++ = MeanRow(e);
            }
        }
        *listedEnd++ = rows;
    }
    s.gatheredState = state_;
}

// Reduces the row distances to one nearest prototype per class. Reading the first row of each
// class without a test is valid because GatherRows left out the empty ones.
void MQDFDictionary::ClosestPrototypes(MatchBuffers& s) const {
    const std::size_t listedCount = s.listedEnd.size();
    s.bestPrototype.resize(listedCount);
    s.classDistance.resize(listedCount);
    // Squared because it scales squared distances back from byte units: a scale factor of 2 turns
    // a byte distance of 9 into 36.
    const float factor = scaleFactor_ * scaleFactor_;
    std::int32_t row = 0;
    for (std::size_t c = 0; c < listedCount; ++c) {
        // The first minimum of the class is kept.
        const std::int32_t end = s.listedEnd[c];
        std::int64_t best = s.rowDistance[row];
        std::int32_t bestE = s.rowPrototype[row];
        for (++row; row < end; ++row) {
            if (s.rowDistance[row] < best) {
                best = s.rowDistance[row];
                bestE = s.rowPrototype[row];
            }
        }
        s.bestPrototype[c] = bestE;
        s.classDistance[c] = tables_.meanLayout ? SaturateFloat(static_cast<float>(best) * factor) : Saturate(best);
    }
}

// On entry n is the room in both output arrays, on return the number of matches. Without a class
// list n stays unchanged and prototypes is not written.
template <typename ClassNumber>
void MQDFDictionary::Match(const ClassNumber* classes, std::span<const std::int16_t> x, std::int32_t* prototypes,
                           std::int32_t* distances, int& n, MatchBuffers& s) const {
    if (!loaded_) return;
    // Gives each slot a rising placeholder first, so distances past the returned count still hold
    // defined values.
    for (int i = 0; i < n; ++i) distances[i] = kUnmatchedDistance + i;
    if (!classes) return;
    CheckVector(x);
    PrepareTarget(x, s);
    // The rows of every listed class, then all their distances in one pass.
    GatherRows(classes, s);
    RowDistances(s);
    ClosestPrototypes(s);
    s.ranked.resize(s.classDistance.size());
    // The ranking yields positions among the gathered classes, which are then mapped to prototype
    // numbers and distances.
    const int count = BucketTopN(s.ranked, s.classDistance, n, s.buckets);
    for (int i = 0; i < count; ++i) {
        prototypes[i] = s.bestPrototype[s.ranked[i]];
        distances[i] = s.classDistance[s.ranked[i]];
    }
    n = count;
}

void MQDFDictionary::MatchClassList(std::span<const std::int16_t> x, std::int32_t* prototypes, std::int32_t* distances,
                                    int& n) const {
    // Buffers local to the call gather all rows afresh; the overloads that take buffers can reuse
    // the rows for a repeated class list.
    MatchBuffers buffers;
    Match(classList_, x, prototypes, distances, n, buffers);
}

void MQDFDictionary::MatchClasses(const std::int32_t* classes, std::span<const std::int16_t> x,
                                  std::int32_t* prototypes, std::int32_t* distances, int& n) const {
    MatchBuffers buffers;
    Match(classes, x, prototypes, distances, n, buffers);
}

void MQDFDictionary::MatchClassList(std::span<const std::int16_t> x, std::int32_t* prototypes, std::int32_t* distances,
                                    int& n, MatchBuffers& buffers) const {
    Match(classList_, x, prototypes, distances, n, buffers);
}

void MQDFDictionary::MatchClasses(const std::int32_t* classes, std::span<const std::int16_t> x,
                                  std::int32_t* prototypes, std::int32_t* distances, int& n,
                                  MatchBuffers& buffers) const {
    Match(classes, x, prototypes, distances, n, buffers);
}

// Swaps the tables but leaves the class list and the loaded flag alone. The new state number from
// Derive makes buffers gathered from the old tables count as stale.
void MQDFDictionary::Replace(MqdfTables tables) {
    tables_ = std::move(tables);
    Derive();
}

}  // namespace velmora
