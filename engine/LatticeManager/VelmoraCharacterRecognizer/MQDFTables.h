#pragma once
// The arrays of one offline dictionary, independent of how they were read: MQDF layout (means,
// eigenvectors, eigenvalues and residual variances per prototype) or mean layout (byte-quantized
// means only). Base prototype i (i < C) comes first; the added prototypes follow, and the index
// map gives every prototype its class. Units: means in tenths of a feature unit, eigenvector
// components ×1000, eigenvalues and residual variances ×100.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

constexpr int kMaxDictionaryDimension = 500;

// Base prototypes of an MQDF-layout image: byte means with one offset and scale, eigenvector
// components from a codebook of m-component sub-vectors for the first L dimensions and one signed
// residual component per prototype for the rest.
struct MqdfQuantizedBase {
    std::int16_t leading = 0;          // L
    std::int16_t subVectorLength = 1;  // m
    std::uint16_t meanOffset = 0;
    std::int16_t meanScale = 0;
    std::vector<std::uint8_t> codebookIndices;
    std::vector<std::uint8_t> means;              // C × D
    std::vector<std::int8_t> residualComponents;  // C
    std::vector<std::int16_t> codebook;

    // Position of the codebook index byte of (prototype, eigenvector, dimension j < L).
    std::int64_t IndexPosition(std::int64_t prototype, std::int64_t vector, std::int64_t eigenvectors,
                               std::int64_t j) const {
        return (prototype * eigenvectors * leading + vector * leading) / subVectorLength + j / subVectorLength;
    }
    // The dequantized mean of one byte, in 32-bit arithmetic cut to 16 bits as the models were made.
    std::int16_t DequantizeMean(std::uint8_t b) const {
        return static_cast<std::int16_t>(meanOffset + (static_cast<std::int32_t>(b) * meanScale) / 255);
    }
    // One eigenvector component; the sub-vector start is computed in 16 bits.
    std::int16_t Component(std::int64_t prototype, std::int64_t vector, std::int64_t eigenvectors,
                           std::int64_t j) const;
};

// One set of prototypes in the layout's form, held twice: the base prototypes (full precision
// here; an image's quantized ones are MqdfQuantizedBase) and the added ones. N prototypes of
// dimension D with k eigenvectors each.
struct MqdfPrototypeTables {
    // MQDF layout.
    std::vector<std::int16_t> means;        // N × D
    std::vector<std::int16_t> vectors;      // N × k × D, eigenvector by eigenvector
    std::vector<std::int32_t> eigenvalues;  // N × k
    std::vector<std::int32_t> residuals;    // N residual variances
    // Mean layout.
    std::vector<std::uint8_t> byteMeans;  // N × D

    // Appends prototype i of `from`, or removes prototype i, in the tables of the layout.
    void Append(const MqdfPrototypeTables& from, std::int64_t i, bool meanLayout, std::int64_t D, std::int64_t k);
    void Erase(std::int64_t i, bool meanLayout, std::int64_t D, std::int64_t k);
};

// The tables of one dictionary, a plain value: a copy shares nothing with its source.
struct MqdfTables {
    bool meanLayout = false;
    std::int32_t classCount = 0;    // C
    std::int32_t dimension = 0;     // D
    std::int32_t eigenvectors = 0;  // k (MQDF layout)

    // MQDF layout: the base means and eigenvectors are either quantized (from an image) or full
    // precision in `base` (streamed, edited).
    std::optional<MqdfQuantizedBase> quantized;
    MqdfPrototypeTables base;   // C prototypes, base prototype i first
    MqdfPrototypeTables added;  // A prototypes, always full precision

    // Mean layout.
    std::int16_t meanOffset = 0;
    std::int16_t meanScale = 255;

    std::vector<std::int32_t> indexMap;  // P entries: the class of every prototype

    // The common residual variance stored in an image header (0 there means 0.05); absent for a
    // streamed dictionary, which computes it from its residual variances.
    std::optional<double> storedDelta;

    std::int32_t PrototypeCount() const { return static_cast<std::int32_t>(indexMap.size()); }
    std::int32_t AddedCount() const { return PrototypeCount() - classCount; }
    // The set that holds prototype e, and e's place in it.
    const MqdfPrototypeTables& SetOf(std::int32_t e) const { return e < classCount ? base : added; }
    std::int64_t PlaceInSet(std::int32_t e) const { return e < classCount ? e : e - classCount; }
};

// Readers. Every count, offset and class number is checked against the data before use; a
// truncated or inconsistent file raises ModelFileError naming `name`.
MqdfTables ReadMqdfImage(std::span<const std::uint8_t> file, const std::string& name);
MqdfTables ReadMeanImage(std::span<const std::uint8_t> file, const std::string& name);
MqdfTables ReadStreamedMqdf(std::span<const std::uint8_t> file, const std::string& name);
MqdfTables ReadStreamedMean(std::span<const std::uint8_t> file, const std::string& name);

// Writers of the same four formats. The image writers need A <= C (a reader drops the added
// prototypes otherwise) and raise std::invalid_argument for tables they cannot represent. The
// MQDF image writer quantizes full-precision base prototypes (QuantizeBase) when needed; the
// streamed MQDF writer expands quantized ones (ExpandQuantizedBase).
std::vector<std::uint8_t> WriteMqdfImage(const MqdfTables& tables);
std::vector<std::uint8_t> WriteMeanImage(const MqdfTables& tables);
std::vector<std::uint8_t> WriteStreamedMqdf(const MqdfTables& tables);
std::vector<std::uint8_t> WriteStreamedMean(const MqdfTables& tables);

// Replaces quantized base prototypes by the full-precision values they stand for (the values that
// scoring reads), so that the dictionary can be edited and written as a streamed file with the
// same distances. Nothing for tables that are already full precision.
void ExpandQuantizedBase(MqdfTables& tables);
// Reorders the prototypes so that base prototype c belongs to class c (the form streamed files
// and edits need; an image may bring another map): each class's first prototype becomes its
// base prototype, every other prototype an added one, in their order. Distances do not change.
// False, with the tables unchanged, when a class has no prototype at all.
bool NormaliseBaseMap(MqdfTables& tables);
// A lossy image form of full-precision base prototypes: means over their range in 255 steps, and
// a scalar codebook (m = 1, L = D) of 256 levels over the eigenvector components' range.
MqdfQuantizedBase QuantizeBase(const MqdfTables& tables);

// δ, the common residual variance (×100) of an MQDF-layout dictionary: the stored one of an image,
// else (Σ residual variances of the base prototypes / C) × (1 − 0.01 k) / D; 0 becomes 0.05.
double CommonResidualVariance(const MqdfTables& tables);

// Checks the array sizes, the index map and the per-class prototype limit; raises ModelFileError.
void ValidateTables(const MqdfTables& tables, const std::string& name);

}  // namespace velmora
