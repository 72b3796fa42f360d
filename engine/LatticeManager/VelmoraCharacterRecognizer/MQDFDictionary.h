#pragma once
// One set of class prototypes of the offline classifier, scoring a compressed feature vector
// (int16, D components, compared as 10·x) against them:
// - MQDF layout: modified quadratic discriminant distances (fine classification, with an early
//   exit once a lower bound reaches the current threshold) and squared Euclidean distances to the
//   means (coarse matching);
// - mean layout: scaled squared Euclidean distances to byte-quantized means.
// Editing the prototypes and writing them as files is a job of its own (MQDFDictionaryEdits.h);
// the dictionary takes the edited tables with Replace.
// Squared sums and projections are taken in 64 bits and saturated to the 32-bit range the models
// were made with, so large inputs cannot wrap around; the matching sums in 16-bit vector lanes
// whenever every difference fits them, which gives the same integers.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CandidateTree.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"

namespace velmora {

class MQDFDictionary {
public:
    static constexpr double kInitialThreshold = 5000000000.0;
    static constexpr double kEmptyClassDistance = 88888888.0;
    static constexpr std::int32_t kUnmatchedDistance = 100000000;  // preset of unused match slots (+ slot)

    // Not loaded.
    MQDFDictionary() = default;
    // Reads the MQDF-layout image path + ".mmf". A missing file leaves the dictionary not loaded;
    // a broken one raises ModelFileError.
    explicit MQDFDictionary(const std::string& imagePath);
    // meanLayout: the mean-layout image path + ".mmf"; otherwise the streamed MQDF file at path.
    MQDFDictionary(const std::string& path, bool meanLayout);
    // From tables already read or built (tools, tests); checks them like a reader.
    static MQDFDictionary FromTables(MqdfTables tables, const std::string& name = "dictionary");

    MQDFDictionary(MQDFDictionary&&) = default;
    MQDFDictionary& operator=(MQDFDictionary&&) = default;

    bool IsLoaded() const { return loaded_; }
    bool IsMeanLayout() const { return tables_.meanLayout; }
    std::int32_t GetDimension() const { return tables_.dimension; }
    std::int32_t ClassCount() const { return tables_.classCount; }
    std::int32_t PrototypeCount() const { return tables_.PrototypeCount(); }
    std::int32_t EigenvectorCount() const { return tables_.eigenvectors; }
    double ResidualVariance() const { return delta_; }
    double LogDeterminant(std::int32_t prototype) const {
        return logDeterminants_.at(static_cast<std::size_t>(prototype));
    }
    // A copy of the class's prototypes in prototype order; std::out_of_range outside 0..C-1.
    std::vector<std::int32_t> PrototypesOf(std::int32_t cls) const;
    const MqdfTables& Tables() const { return tables_; }
    // Takes tables edited from Tables() (MQDFDictionaryEdits.h), which must be valid; the class
    // list stays.
    void Replace(MqdfTables tables);

    // The class list of MatchClassList: int16 classes ended by a negative value, owned by the caller.
    void SetClassList(const std::int16_t* classes) { classList_ = classes; }
    // Replaces prototype numbers by their classes; nothing when n <= 0 or n > P.
    void PrototypesToClasses(std::int32_t* ids, int n) const;

    // x must have exactly D components (std::invalid_argument otherwise). Both distances are 0
    // when not loaded, in the mean layout, or for a prototype outside 0..P-1. Distance stops
    // early with a lower bound at or above the threshold once the bound reaches it.
    double Distance(std::span<const std::int16_t> x, std::int32_t prototype,
                    double threshold = kInitialThreshold) const;
    double FullDistance(std::span<const std::int16_t> x, std::int32_t prototype) const;
    // The best min(count, N) candidate classes by MQDF distance, ascending (ties in candidate
    // order); 0 when not loaded or in the mean layout. Candidates outside 0..C-1 are passed over.
    int ClassifyFine(std::uint32_t* classes, int count, int n, std::span<const std::int16_t> x,
                     const std::int32_t* candidates, double* distances);
    // Minimum FullDistance over the class's prototypes; kEmptyClassDistance without prototypes.
    double ClassDistance(std::span<const std::int16_t> x, std::int32_t cls) const;

    // Working buffers of the matching. A caller that keeps one set and hands it to every call
    // allocates nothing per call; one set serves one call at a time (the calls themselves are
    // const and may run side by side, each with its own set).
    struct MatchBuffers {
        std::vector<std::int32_t> target;
        std::vector<std::int16_t> narrowTarget;
        bool narrow = false;
        std::vector<std::int32_t> rowPrototype;
        std::vector<const std::uint8_t*> byteRows;
        std::vector<const std::int16_t*> wordRows;
        std::vector<std::int64_t> rowDistance;
        std::vector<std::int32_t> listedEnd;  // per listed class: the end of its rows
        // The class list and the dictionary state the rows were gathered for: the same list of
        // the same dictionary gathers the same rows, so a repeated list skips the gathering.
        std::vector<std::int32_t> gatheredList;
        std::uint64_t gatheredState = 0;
        std::vector<std::int32_t> bestPrototype, classDistance, ranked, buckets;
    };

    // Euclidean matching: distances[i] is preset to kUnmatchedDistance + i for i < n; then the
    // listed classes (ended by a negative value; classes outside 0..C-1 passed over) are ranked
    // with BucketTopN and the best n written with their best prototype; n becomes their number.
    // Without a list only the preset happens.
    void MatchClassList(std::span<const std::int16_t> x, std::int32_t* prototypes, std::int32_t* distances,
                        int& n) const;
    void MatchClasses(const std::int32_t* classes, std::span<const std::int16_t> x, std::int32_t* prototypes,
                      std::int32_t* distances, int& n) const;
    void MatchClassList(std::span<const std::int16_t> x, std::int32_t* prototypes, std::int32_t* distances, int& n,
                        MatchBuffers& buffers) const;
    void MatchClasses(const std::int32_t* classes, std::span<const std::int16_t> x, std::int32_t* prototypes,
                      std::int32_t* distances, int& n, MatchBuffers& buffers) const;

private:
    void Adopt(MqdfTables tables);
    void Derive();

    // MQDF-layout arithmetic on one prototype.
    struct Difference;
    void ComputeDifference(std::span<const std::int16_t> x, std::int32_t prototype, Difference& d) const;
    std::int32_t Projection(std::int32_t prototype, std::int32_t vector, const Difference& d) const;
    const std::int32_t* EigenvaluesOf(std::int32_t prototype) const;
    // Unchecked: cls must lie in 0..C-1.
    std::span<const std::int32_t> Prototypes(std::int32_t cls) const {
        const std::size_t start = static_cast<std::size_t>(classStarts_[static_cast<std::size_t>(cls)]);
        const std::size_t end = static_cast<std::size_t>(classStarts_[static_cast<std::size_t>(cls) + 1]);
        return {classPrototypes_.data() + start, end - start};
    }
    // The mean row of a prototype: bytes in the mean layout, int16 in the MQDF layout.
    const std::uint8_t* ByteMeanRow(std::int32_t prototype) const;
    const std::int16_t* MeanRow(std::int32_t prototype) const;
    // The matching's steps on the buffers. The target: x as the stored means are compared with
    // it, and whether every difference fits 16-bit lanes.
    void PrepareTarget(std::span<const std::int16_t> x, MatchBuffers& buffers) const;
    // The mean rows of every listed class that has prototypes, class after class, and where each
    // class's rows end.
    template <typename ClassNumber>
    void GatherRows(const ClassNumber* classes, MatchBuffers& buffers) const;
    // Squared distances of the buffers' target to their rows, into their row distances.
    void RowDistances(MatchBuffers& buffers) const;
    // Per listed class its closest prototype (the first on ties) and the distance as stored.
    void ClosestPrototypes(MatchBuffers& buffers) const;
    template <typename ClassNumber>
    void Match(const ClassNumber* classes, std::span<const std::int16_t> x, std::int32_t* prototypes,
               std::int32_t* distances, int& n, MatchBuffers& buffers) const;
    void CheckVector(std::span<const std::int16_t> x) const;

    MqdfTables tables_;
    bool loaded_ = false;
    double delta_ = 0.05;
    float scaleFactor_ = 1.0f;
    std::vector<double> logDeterminants_;
    // The dequantized base means of an MQDF-layout image (C × D), so that scoring reads int16
    // rows as for full-precision prototypes (the image's bytes stay the stored form).
    std::vector<std::int16_t> expandedMeans_;
    // The codebook of a quantized base with one component per index, widened to 32 bits and
    // filled to 256 entries for the gathering kernel; empty otherwise.
    std::vector<std::int32_t> wideCodebook_;
    // The range of every MQDF-layout mean row, which decides whether a target fits 16-bit lanes.
    std::int32_t lowestMean_ = 0, highestMean_ = 0;
    // The prototypes of class c are classPrototypes_[classStarts_[c] .. classStarts_[c + 1]).
    std::vector<std::int32_t> classStarts_;
    std::vector<std::int32_t> classPrototypes_;

    // Unique to each state of the tables (every Derive takes a new one; 0 is never taken).
    std::uint64_t state_ = 0;
    const std::int16_t* classList_ = nullptr;
    CandidateTree tree_;
};

}  // namespace velmora
