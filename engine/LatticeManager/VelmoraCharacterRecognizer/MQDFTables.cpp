/*
 * Moves one offline dictionary between the in-memory MqdfTables value and four byte formats: an
 * MQDF or a mean layout, each as an image (128-byte header plus body of tables) or as a streamed
 * file. A reader checks the counts first, because table sizes are computed from them, then fills
 * the tables and ends with ValidateTables. The writers go the other way. Since images may carry
 * quantized base prototypes and a free class map while streamed files cannot, ExpandQuantizedBase,
 * NormaliseBaseMap and QuantizeBase convert between the two forms. Tables are flat arrays indexed
 * by prototype, so the prototype order in them and in the index map must stay in step.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Common/ByteCursor.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelImage.h"

namespace velmora {

namespace {

// The last header field, the 8-byte double at 120, ends exactly here.
constexpr std::size_t kImageHeaderSize = 128;
// Sits between the index map field at 104 and the double at 112. Both layouts share it, so it
// stands outside the two header namespaces.
constexpr std::size_t kBodySizeField = 108;
// Base and added prototypes of a class count together; ValidateTables accepts 32767 and raises on
// the next one.
constexpr int kMaxPrototypesPerClass = 32767;
constexpr int kMaxSubVectorLength = 128;  // b · m must stay a non-negative 16-bit element number

// Header fields of the MQDF-layout image.
namespace mqdf_header {
// Byte positions in the header. The fields differ in width: leading, mean offset, mean scale and
// sub-vector length take 16 bits, the two deltas are doubles and the rest 32-bit words.
// ReadMqdfImage and WriteMqdfImage must use the same type for a field. A table's field holds its
// start within the body, or -1 when absent.
constexpr std::size_t kClasses = 0, kDimension = 4, kEigenvectors = 8, kLeading = 16, kMeanOffset = 20, kMeanScale = 24,
                      kAdded = 32, kSubVectorLength = 42, kIndices = 44, kMeans = 48, kResidualComponents = 52,
                      kEigenvalues = 68, kResidualVariances = 72, kAddedMeans = 84, kAddedVectors = 88,
                      kAddedEigenvalues = 92, kAddedResiduals = 96, kCodebook = 100, kIndexMap = 104, kDelta = 112,
                      kLogDelta = 120;
}
// Header fields of the mean-layout image.
namespace mean_header {
// Scale comes before offset here, the reverse of the MQDF header, and both are signed 16-bit
// values. Classes, dimension, added count and index map keep the same places in both layouts.
constexpr std::size_t kClasses = 0, kDimension = 4, kMeanScale = 22, kMeanOffset = 26, kAdded = 32, kMeans = 56,
                      kAddedMeans = 80, kIndexMap = 104;
}

// Multiplies in 64 bits. With D and k at most 500 and a 32-bit C, C · k · D stays below 5.4e14 and
// cannot overflow. A negative factor would turn into a huge size, so counts have to pass
// CheckCounts first.
std::size_t Count(std::int64_t a, std::int64_t b = 1, std::int64_t c = 1) {
    return static_cast<std::size_t>(a * b * c);
}

// Must run before a table size is computed from these values. Zero classes is accepted, and so is
// k = 0, which the mean-layout callers pass since they have no eigenvectors.
void CheckCounts(std::int32_t classes, std::int32_t dimension, std::int32_t eigenvectors, const std::string& name) {
    if (classes < 0) throw ModelFileError(name, "negative class count");
    if (dimension < 1 || dimension > kMaxDictionaryDimension) throw ModelFileError(name, "dimension out of range");
    if (eigenvectors < 0 || eigenvectors > dimension) throw ModelFileError(name, "eigenvector count out of range");
}

// The image stores where a table starts but not how long it is, so the caller works out the count
// from header values it has already checked.
template <typename T>
std::vector<T> CopyTable(const ModelImage& image, std::int32_t offset, std::size_t count, const char* what) {
    if (count == 0) return {};  // an empty table may be marked absent
    auto table = image.CursorAt(offset, what);
    return table.ReadArray<T>(count, what);
}

// Streamed files carry no class numbers for their base prototypes; they start from this map and
// append the added classes behind it.
std::vector<std::int32_t> IdentityMap(std::int32_t classes) {
    std::vector<std::int32_t> map(static_cast<std::size_t>(classes));
    for (std::int32_t i = 0; i < classes; ++i) map[i] = i;
    return map;
}

// The index map of an image; an image without one and without added prototypes maps base
// prototype i to class i.
std::vector<std::int32_t> ReadIndexMap(const ModelImage& image, std::int32_t offset, std::int32_t prototypes,
                                       std::int32_t classes) {
    if (offset == -1) {
        // Here prototypes is C + A, so a difference means A > 0, and nothing would tell which
        // classes the added prototypes belong to.
        if (prototypes != classes) image.Fail("added prototypes without an index map");
        return IdentityMap(classes);
    }
    return CopyTable<std::int32_t>(image, offset, Count(prototypes), "index map");
}

// Added prototypes are taken only when 0 < A <= C, as the images were always read.
std::int32_t AcceptedAdded(std::int32_t added, std::int32_t classes) {
    // A count outside the range does not raise: with C = 100, A = 101 becomes 0, the added tables
    // are left unread and just the first 100 entries of the index map are taken.
    return added > 0 && added <= classes ? added : 0;
}

void AlignBody(ByteWriter& writer) { writer.PadTo(8); }

// Builds header and body separately so that a table's position can be recorded as the table is
// appended. Finish comes last, since it stores the final body size and joins the two parts.
struct ImageWriter {
    ByteWriter header, body;
    ImageWriter() {
        // Reserves all 128 bytes up front, which lets Field write at its positions in any order;
        // fields that are not set stay zero.
        for (std::size_t i = 0; i < kImageHeaderSize; i += 4) header.Write<std::int32_t>(0);
    }
    template <typename T>
    void Field(std::size_t at, T value) {
        // A byte copy because positions such as 22 are not aligned for wider types. Nothing checks
        // the range, so at + sizeof(T) must not pass the header's end.
        std::memcpy(header.Bytes().data() + at, &value, sizeof(T));
    }
    template <typename T>
    void Table(std::size_t field, const std::vector<T>& values) {
        // Padding has to come before the position is recorded, otherwise the field would point at
        // the padding instead of the table.
        AlignBody(body);
        // Counts from the start of the body, not of the file, so the first table is at 0. That is
        // why absence is marked by -1 and not by 0.
        Field<std::int32_t>(field, static_cast<std::int32_t>(body.Size()));
        body.WriteArray<T>(values);
    }
    void Absent(std::size_t field) { Field<std::int32_t>(field, -1); }
    std::vector<std::uint8_t> Finish() {
        AlignBody(body);
        // Table has already cut its positions to 32 bits, but none of them exceeds the final body
        // size, so this one check covers them too.
        if (body.Size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::invalid_argument("dictionary too large for an image");
        Field<std::int32_t>(kBodySizeField, static_cast<std::int32_t>(body.Size()));
        std::vector<std::uint8_t> bytes = header.Bytes();
        bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
        return bytes;
    }
};

// Looks at the first C entries alone and needs the map to be at least that long. True for a
// dictionary without classes.
bool IsIdentityBase(const MqdfTables& t) {
    for (std::int32_t c = 0; c < t.classCount; ++c)
        if (t.indexMap[c] != c) return false;
    return true;
}

std::vector<std::int32_t> AddedClasses(const MqdfTables& tables) {
    return {tables.indexMap.begin() + tables.classCount, tables.indexMap.end()};
}

}  // namespace

// Dimensions from L upward share one value per prototype, whatever the eigenvector. Below L, take
// L = 8, m = 4, k = 2: prototype 1, vector 1, j = 6 reads index byte (16 + 8) / 4 + 6 / 4 = 7; if
// that byte is 5, the sub-vector starts at 20 and the result is codebook[22].
std::int16_t MqdfQuantizedBase::Component(std::int64_t prototype, std::int64_t vector, std::int64_t eigenvectors,
                                          std::int64_t j) const {
    if (j >= leading) return residualComponents[static_cast<std::size_t>(prototype)];
    const std::uint8_t b = codebookIndices[static_cast<std::size_t>(IndexPosition(prototype, vector, eigenvectors, j))];
    // The limit of 128 on m keeps this cut harmless: 255 · 128 = 32640, and the largest step of
    // 127 inside the sub-vector reaches 32767. With m = 129 the start would be 32895 and wrap to a
    // negative number.
    const auto start = static_cast<std::int16_t>(b * subVectorLength);
    return codebook[static_cast<std::size_t>(start + j % subVectorLength)];
}

// Copies row i of each table the layout uses, so the tables keep equal prototype counts. `from`
// must be another set, because a vector cannot insert a range of itself. An MQDF source must hold
// full-precision means and vectors; a quantized base has to be expanded first.
void MqdfPrototypeTables::Append(const MqdfPrototypeTables& from, std::int64_t i, bool meanLayout, std::int64_t D,
                                 std::int64_t k) {
    auto take = [i](const auto& source, std::int64_t width, auto& to) {
        to.insert(to.end(), source.begin() + i * width, source.begin() + (i + 1) * width);
    };
    if (meanLayout) {
        take(from.byteMeans, D, byteMeans);
        return;
    }
    take(from.means, D, means);
    take(from.vectors, k * D, vectors);
    take(from.eigenvalues, k, eigenvalues);
    take(from.residuals, 1, residuals);
}

// Later prototypes move down one place in the tables. The index map is not part of the set, so the
// caller has to remove the matching entry there.
void MqdfPrototypeTables::Erase(std::int64_t i, bool meanLayout, std::int64_t D, std::int64_t k) {
    auto erase = [i](auto& table, std::int64_t width) {
        table.erase(table.begin() + i * width, table.begin() + (i + 1) * width);
    };
    if (meanLayout) {
        erase(byteMeans, D);
        return;
    }
    erase(means, D);
    erase(vectors, k * D);
    erase(eigenvalues, k);
    erase(residuals, 1);
}

// For C = 2, residuals 1000 and 3000, k = 10 and D = 100, the mean 2000 is multiplied by 0.9 and
// divided by 100, giving 18. The sum is a double, so many 32-bit residuals cannot overflow it. A
// stored 0 goes straight to the default and does not start the calculation; a dictionary without
// classes ends there as well.
double CommonResidualVariance(const MqdfTables& t) {
    constexpr double kDefault = 0.05;
    double delta = 0;
    if (t.storedDelta) {
        delta = *t.storedDelta;
    } else if (t.classCount > 0) {
        double sum = 0;
        for (std::int32_t v : t.base.residuals) sum += v;
        delta = (sum / t.classCount) * (1 - 0.01 * t.eigenvectors) / t.dimension;
    }
    return delta == 0 ? kDefault : delta;
}

// Counts are checked before sizes, which are products of them, and sizes before the contents that
// index into other tables. The first mismatch raises, and the tables are never changed.
void ValidateTables(const MqdfTables& t, const std::string& name) {
    CheckCounts(t.classCount, t.dimension, t.meanLayout ? 0 : t.eigenvectors, name);
    const std::int32_t added = t.AddedCount();
    if (added < 0) throw ModelFileError(name, "index map shorter than the class count");
    auto expect = [&](std::size_t actual, std::size_t wanted, const std::string& what) {
        if (actual != wanted) throw ModelFileError(name, what + " has the wrong size");
    };
    const std::int64_t C = t.classCount, D = t.dimension, k = t.eigenvectors, A = added;
    // The tables of one set in the layout, named as the readers name them.
    auto expectSet = [&](const MqdfPrototypeTables& set, std::int64_t count, const std::string& prefix,
                         bool fullPrecision) {
        // Tables of the other layout are not looked at.
        if (t.meanLayout) {
            expect(set.byteMeans.size(), Count(count, D), prefix + "byte means");
            return;
        }
        if (fullPrecision) {
            expect(set.means.size(), Count(count, D), prefix + "means");
            expect(set.vectors.size(), Count(count, k, D), prefix + "eigenvectors");
        }
        expect(set.eigenvalues.size(), Count(count, k), prefix + "eigenvalues");
        expect(set.residuals.size(), Count(count), prefix + "residual variances");
    };
    // With a quantized base, the means and eigenvectors live in `quantized` and are checked below;
    // `base` then has to match in eigenvalues and residuals alone. Added prototypes have full
    // precision in either case.
    expectSet(t.base, C, "", !t.quantized);
    expectSet(t.added, A, "added ", true);
    if (t.meanLayout && t.meanScale <= 0) throw ModelFileError(name, "mean scale must be positive");
    if (!t.meanLayout && t.quantized) {
        const MqdfQuantizedBase& q = *t.quantized;
        if (q.subVectorLength < 1 || q.subVectorLength > kMaxSubVectorLength)
            throw ModelFileError(name, "codebook sub-vector length out of range");
        if (q.leading < 0 || q.leading > D) throw ModelFileError(name, "codebook dimensions out of range");
        expect(q.means.size(), Count(C, D), "quantized means");
        expect(q.residualComponents.size(), Count(C), "residual components");
        if (C > 0 && k > 0 && q.leading > 0) {
            // IndexPosition does not decrease as its arguments grow, so the last component of the
            // last eigenvector needs the highest byte. A longer index array is accepted.
            const std::int64_t last = q.IndexPosition(C - 1, k - 1, k, q.leading - 1);
            if (static_cast<std::int64_t>(q.codebookIndices.size()) <= last)
                throw ModelFileError(name, "codebook indices too short");
            // The array cannot be empty here, since its size was just found to exceed `last`. The
            // maximum covers all its bytes, including those past `last`.
            const std::uint8_t highest = *std::max_element(q.codebookIndices.begin(), q.codebookIndices.end());
            if (q.codebook.size() < Count(highest + 1, q.subVectorLength))
                throw ModelFileError(name, "codebook index beyond the codebook");
        }
    }
    std::vector<int> perClass(static_cast<std::size_t>(C), 0);
    for (std::int32_t cls : t.indexMap) {
        // Has to come before the count, which uses cls as an index.
        if (cls < 0 || cls >= C) throw ModelFileError(name, "index map names a class out of range");
        if (++perClass[cls] > kMaxPrototypesPerClass) throw ModelFileError(name, "too many prototypes in one class");
    }
}

// Works from the header outward: counts, quantization parameters, base tables, added tables, index
// map. Each size depends on values checked earlier, so the order of these steps matters.
MqdfTables ReadMqdfImage(std::span<const std::uint8_t> file, const std::string& name) {
    namespace h = mqdf_header;
    const ModelImage image = ModelImage::FromBytes({file.begin(), file.end()}, name, kImageHeaderSize, kBodySizeField);
    MqdfTables t;
    t.classCount = image.HeaderWord(h::kClasses);
    t.dimension = image.HeaderWord(h::kDimension);
    t.eigenvectors = image.HeaderWord(h::kEigenvectors);
    CheckCounts(t.classCount, t.dimension, t.eigenvectors, name);
    const std::int64_t C = t.classCount, D = t.dimension, k = t.eigenvectors;
    const std::int32_t A = AcceptedAdded(image.HeaderWord(h::kAdded), t.classCount);

    MqdfQuantizedBase q;
    q.leading = image.HeaderField<std::int16_t>(h::kLeading);
    q.meanOffset = image.HeaderField<std::uint16_t>(h::kMeanOffset);
    q.meanScale = image.HeaderField<std::int16_t>(h::kMeanScale);
    q.subVectorLength = image.HeaderField<std::int16_t>(h::kSubVectorLength);
    if (q.subVectorLength < 1 || q.subVectorLength > kMaxSubVectorLength)
        image.Fail("codebook sub-vector length out of range");
    if (q.leading < 0 || q.leading > D) image.Fail("codebook dimensions out of range");
    q.means = CopyTable<std::uint8_t>(image, image.HeaderWord(h::kMeans), Count(C, D), "quantized means");
    q.residualComponents =
        CopyTable<std::int8_t>(image, image.HeaderWord(h::kResidualComponents), Count(C), "residual components");
    std::size_t indexBytes = 0;
    // Turns the highest position into a length: C = 2, k = 2, L = 8, m = 4 gives (16 + 8) / 4 + 7
    // / 4 = 7, so 8 bytes. With any of the three counts at zero there is no last component to ask
    // for, and the table is empty.
    if (C > 0 && k > 0 && q.leading > 0)
        indexBytes = static_cast<std::size_t>(q.IndexPosition(C - 1, k - 1, k, q.leading - 1) + 1);
    q.codebookIndices = CopyTable<std::uint8_t>(image, image.HeaderWord(h::kIndices), indexBytes, "codebook indices");
    // The codebook's length is not stored: it must hold every sub-vector an index selects.
    int highest = -1;
    // Starting at -1 makes an empty index table ask for zero codebook entries. A highest index of
    // 7 with m = 4 asks for 8 · 4 = 32.
    for (std::uint8_t b : q.codebookIndices) highest = std::max<int>(highest, b);
    q.codebook = CopyTable<std::int16_t>(image, image.HeaderWord(h::kCodebook), Count(highest + 1, q.subVectorLength),
                                         "codebook");
    t.quantized = std::move(q);

    t.base.eigenvalues = CopyTable<std::int32_t>(image, image.HeaderWord(h::kEigenvalues), Count(C, k), "eigenvalues");
    t.base.residuals =
        CopyTable<std::int32_t>(image, image.HeaderWord(h::kResidualVariances), Count(C), "residual variances");
    // Without accepted added prototypes their four position fields are not even consulted.
    if (A > 0) {
        t.added.means = CopyTable<std::int16_t>(image, image.HeaderWord(h::kAddedMeans), Count(A, D), "added means");
        t.added.vectors =
            CopyTable<std::int16_t>(image, image.HeaderWord(h::kAddedVectors), Count(A, k, D), "added eigenvectors");
        t.added.eigenvalues =
            CopyTable<std::int32_t>(image, image.HeaderWord(h::kAddedEigenvalues), Count(A, k), "added eigenvalues");
        t.added.residuals =
            CopyTable<std::int32_t>(image, image.HeaderWord(h::kAddedResiduals), Count(A), "added residual variances");
    }
    t.indexMap = ReadIndexMap(image, image.HeaderWord(h::kIndexMap), t.classCount + A, t.classCount);
    // Set even when the header holds 0, so that CommonResidualVariance picks its default instead
    // of computing a value from the residuals.
    t.storedDelta = image.HeaderField<double>(h::kDelta);
    ValidateTables(t, name);
    return t;
}

// The byte means stay in base.byteMeans with their offset and scale; `quantized`, `storedDelta`
// and the eigenvector count keep their defaults, as they belong to the MQDF layout.
MqdfTables ReadMeanImage(std::span<const std::uint8_t> file, const std::string& name) {
    namespace h = mean_header;
    const ModelImage image = ModelImage::FromBytes({file.begin(), file.end()}, name, kImageHeaderSize, kBodySizeField);
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = image.HeaderWord(h::kClasses);
    t.dimension = image.HeaderWord(h::kDimension);
    CheckCounts(t.classCount, t.dimension, 0, name);
    t.meanScale = image.HeaderField<std::int16_t>(h::kMeanScale);
    t.meanOffset = image.HeaderField<std::int16_t>(h::kMeanOffset);
    const std::int32_t A = AcceptedAdded(image.HeaderWord(h::kAdded), t.classCount);
    t.base.byteMeans =
        CopyTable<std::uint8_t>(image, image.HeaderWord(h::kMeans), Count(t.classCount, t.dimension), "byte means");
    if (A > 0)
        t.added.byteMeans =
            CopyTable<std::uint8_t>(image, image.HeaderWord(h::kAddedMeans), Count(A, t.dimension), "added byte means");
    t.indexMap = ReadIndexMap(image, image.HeaderWord(h::kIndexMap), t.classCount + A, t.classCount);
    ValidateTables(t, name);
    return t;
}

namespace {

// Reads "int32 A; A classes" of a streamed file's optional added block. The block is taken only
// when present, 0 < A <= C and followed by data; otherwise the dictionary has no added prototypes.
std::int32_t ReadAddedHeader(ByteCursor& in, std::int32_t classes, std::vector<std::int32_t>& indexMap) {
    // Too few bytes for a count means that there is no block, not that the file is broken. Once
    // the count is accepted, the class list is read as a required part.
    if (in.Remaining() < sizeof(std::int32_t)) return 0;
    const std::int32_t added = in.Read<std::int32_t>("added prototype count");
    if (added <= 0 || added > classes || in.AtEnd()) return 0;
    const auto addedClasses = in.ReadArray<std::int32_t>(Count(added), "added prototype classes");
    // The map must already hold the C base entries, because position decides which set a prototype
    // is in. Class numbers are range-checked later, in ValidateTables.
    indexMap.insert(indexMap.end(), addedClasses.begin(), addedClasses.end());
    return added;
}

// One record is a prototype's mean, its k eigenvectors, its k eigenvalues and its residual
// variance. The records are split into the flat tables of the set, in file order.
void ReadMqdfRecords(ByteCursor& in, std::int64_t count, std::int64_t D, std::int64_t k, MqdfPrototypeTables& set) {
    // D = 2 and k = 1 give 4 + 4 + 4 + 4 = 16 bytes. The residual alone makes this at least 4, so
    // the division below never divides by zero.
    const std::size_t recordSize = Count(D) * 2 + Count(k, D) * 2 + Count(k) * 4 + 4;
    // Dividing the remaining bytes avoids a product that could overflow, and a false count is
    // refused before the tables start to grow.
    if (count > 0 && static_cast<std::size_t>(count) > in.Remaining() / recordSize)
        in.Fail("prototype records run past the end");
    for (std::int64_t i = 0; i < count; ++i) {
        const auto mean = in.ReadArray<std::int16_t>(Count(D), "mean");
        set.means.insert(set.means.end(), mean.begin(), mean.end());
        const auto vector = in.ReadArray<std::int16_t>(Count(k, D), "eigenvectors");
        set.vectors.insert(set.vectors.end(), vector.begin(), vector.end());
        const auto values = in.ReadArray<std::int32_t>(Count(k), "eigenvalues");
        set.eigenvalues.insert(set.eigenvalues.end(), values.begin(), values.end());
        set.residuals.push_back(in.Read<std::int32_t>("residual variance"));
    }
}

// The mirror of ReadMqdfRecords; the order and width of the four parts must stay the same in both.
void WriteMqdfRecords(ByteWriter& out, std::int64_t count, std::int64_t D, std::int64_t k,
                      const MqdfPrototypeTables& set) {
    for (std::int64_t i = 0; i < count; ++i) {
        out.WriteArray<std::int16_t>(std::span(set.means).subspan(Count(i, D), Count(D)));
        out.WriteArray<std::int16_t>(std::span(set.vectors).subspan(Count(i, k, D), Count(k, D)));
        out.WriteArray<std::int32_t>(std::span(set.eigenvalues).subspan(Count(i, k), Count(k)));
        out.Write<std::int32_t>(set.residuals[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

MqdfTables ReadStreamedMqdf(std::span<const std::uint8_t> file, const std::string& name) {
    ByteCursor in(file, name);
    MqdfTables t;
    t.classCount = in.Read<std::int32_t>("class count");
    t.dimension = in.Read<std::int32_t>("dimension");
    t.eigenvectors = in.Read<std::int32_t>("eigenvector count");
    CheckCounts(t.classCount, t.dimension, t.eigenvectors, name);
    ReadMqdfRecords(in, t.classCount, t.dimension, t.eigenvectors, t.base);
    // Must stand before ReadAddedHeader, which appends to this map. If that returns 0, the second
    // ReadMqdfRecords call adds nothing.
    t.indexMap = IdentityMap(t.classCount);
    const std::int32_t added = ReadAddedHeader(in, t.classCount, t.indexMap);
    ReadMqdfRecords(in, added, t.dimension, t.eigenvectors, t.added);
    ValidateTables(t, name);
    return t;
}

MqdfTables ReadStreamedMean(std::span<const std::uint8_t> file, const std::string& name) {
    ByteCursor in(file, name);
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = in.Read<std::int32_t>("class count");
    t.dimension = in.Read<std::int32_t>("dimension");
    CheckCounts(t.classCount, t.dimension, 0, name);
    // Offset before scale, unlike the mean image header; WriteStreamedMean keeps the same order.
    t.meanOffset = in.Read<std::int16_t>("mean offset");
    t.meanScale = in.Read<std::int16_t>("mean scale");
    t.base.byteMeans = in.ReadArray<std::uint8_t>(Count(t.classCount, t.dimension), "byte means");
    t.indexMap = IdentityMap(t.classCount);
    const std::int32_t added = ReadAddedHeader(in, t.classCount, t.indexMap);
    t.added.byteMeans = in.ReadArray<std::uint8_t>(Count(added, t.dimension), "added byte means");
    ValidateTables(t, name);
    return t;
}

std::vector<std::uint8_t> WriteStreamedMqdf(const MqdfTables& source) {
    if (source.meanLayout) throw std::invalid_argument("not an MQDF-layout dictionary");
    MqdfTables expanded;
    const MqdfTables* t = &source;
    // The streamed form has neither a codebook nor a map for the base prototypes, so such a source
    // is converted in a copy. A source that already fits is written directly, without copying its
    // tables.
    if (source.quantized || !IsIdentityBase(source)) {
        expanded = source;
        // Needed although NormaliseBaseMap can expand too: that function returns early when the
        // base map is already the identity, and would leave a quantized base as it is.
        ExpandQuantizedBase(expanded);
        if (!NormaliseBaseMap(expanded)) throw std::invalid_argument("a class without prototypes");
        t = &expanded;
    }
    ByteWriter out;
    out.Write<std::int32_t>(t->classCount);
    out.Write<std::int32_t>(t->dimension);
    out.Write<std::int32_t>(t->eigenvectors);
    WriteMqdfRecords(out, t->classCount, t->dimension, t->eigenvectors, t->base);
    // Without added prototypes not even a zero count is written; ReadAddedHeader takes the end of
    // the file as none.
    if (t->AddedCount() > 0) {
        out.Write<std::int32_t>(t->AddedCount());
        out.WriteArray<std::int32_t>(AddedClasses(*t));
        WriteMqdfRecords(out, t->AddedCount(), t->dimension, t->eigenvectors, t->added);
    }
    return out.Bytes();
}

std::vector<std::uint8_t> WriteStreamedMean(const MqdfTables& source) {
    if (!source.meanLayout) throw std::invalid_argument("not a mean-layout dictionary");
    MqdfTables normalised;
    if (!IsIdentityBase(source)) {
        normalised = source;
        if (!NormaliseBaseMap(normalised)) throw std::invalid_argument("a class without prototypes");
    }
    // `normalised` is filled just when the source map is not the identity, so this choice must
    // test the same condition as above.
    const MqdfTables& t = IsIdentityBase(source) ? source : normalised;
    ByteWriter out;
    out.Write<std::int32_t>(t.classCount);
    out.Write<std::int32_t>(t.dimension);
    out.Write<std::int16_t>(t.meanOffset);
    out.Write<std::int16_t>(t.meanScale);
    out.WriteArray<std::uint8_t>(t.base.byteMeans);
    if (t.AddedCount() > 0) {
        out.Write<std::int32_t>(t.AddedCount());
        out.WriteArray<std::int32_t>(AddedClasses(t));
        out.WriteArray<std::uint8_t>(t.added.byteMeans);
    }
    return out.Bytes();
}

std::vector<std::uint8_t> WriteMqdfImage(const MqdfTables& t) {
    namespace h = mqdf_header;
    if (t.meanLayout) throw std::invalid_argument("not an MQDF-layout dictionary");
    if (t.AddedCount() > t.classCount) throw std::invalid_argument("more added prototypes than classes");
    // An existing quantized base is written as it stands, which avoids a second rounding. No map
    // normalising is needed, because an image stores the class of its base prototypes.
    const MqdfQuantizedBase q = t.quantized ? *t.quantized : QuantizeBase(t);
    ImageWriter w;
    w.Field<std::int32_t>(h::kClasses, t.classCount);
    w.Field<std::int32_t>(h::kDimension, t.dimension);
    w.Field<std::int32_t>(h::kEigenvectors, t.eigenvectors);
    w.Field<std::int16_t>(h::kLeading, q.leading);
    w.Field<std::uint16_t>(h::kMeanOffset, q.meanOffset);
    w.Field<std::int16_t>(h::kMeanScale, q.meanScale);
    w.Field<std::int32_t>(h::kAdded, t.AddedCount());
    w.Field<std::int16_t>(h::kSubVectorLength, q.subVectorLength);
    // The order of the tables in the body is free, since a reader finds each one through its
    // header field.
    w.Table(h::kIndices, q.codebookIndices);
    w.Table(h::kMeans, q.means);
    w.Table(h::kResidualComponents, q.residualComponents);
    w.Table(h::kEigenvalues, t.base.eigenvalues);
    w.Table(h::kResidualVariances, t.base.residuals);
    if (t.AddedCount() > 0) {
        w.Table(h::kAddedMeans, t.added.means);
        w.Table(h::kAddedVectors, t.added.vectors);
        w.Table(h::kAddedEigenvalues, t.added.eigenvalues);
        w.Table(h::kAddedResiduals, t.added.residuals);
    } else {
        for (std::size_t field : {h::kAddedMeans, h::kAddedVectors, h::kAddedEigenvalues, h::kAddedResiduals})
            w.Absent(field);
    }
    w.Table(h::kCodebook, q.codebook);
    w.Table(h::kIndexMap, t.indexMap);
    const double delta = t.storedDelta.value_or(0.0);
    w.Field<double>(h::kDelta, delta);
    // Takes the logarithm of delta / 100, with 0 replaced by 0.05 so that log never sees zero;
    // that case gives ln(0.0005), about -7.6.
    w.Field<double>(h::kLogDelta, std::log(0.01 * (delta == 0 ? 0.05 : delta)));
    return w.Finish();
}

// Stores the byte means and the index map unchanged, so a map that is not the identity survives
// here, unlike in the streamed form.
std::vector<std::uint8_t> WriteMeanImage(const MqdfTables& t) {
    namespace h = mean_header;
    if (!t.meanLayout) throw std::invalid_argument("not a mean-layout dictionary");
    if (t.AddedCount() > t.classCount) throw std::invalid_argument("more added prototypes than classes");
    ImageWriter w;
    w.Field<std::int32_t>(h::kClasses, t.classCount);
    w.Field<std::int32_t>(h::kDimension, t.dimension);
    w.Field<std::int16_t>(h::kMeanScale, t.meanScale);
    w.Field<std::int16_t>(h::kMeanOffset, t.meanOffset);
    w.Field<std::int32_t>(h::kAdded, t.AddedCount());
    w.Table(h::kMeans, t.base.byteMeans);
    if (t.AddedCount() > 0) {
        w.Table(h::kAddedMeans, t.added.byteMeans);
    } else {
        w.Absent(h::kAddedMeans);
    }
    w.Table(h::kIndexMap, t.indexMap);
    return w.Finish();
}

// Fills base.means and base.vectors in the order the full-precision tables use, eigenvector v of
// class prototype c at row c · k + v. Eigenvalues and residuals are already in `base` and are left
// alone.
void ExpandQuantizedBase(MqdfTables& t) {
    if (!t.quantized) return;
    const MqdfQuantizedBase& q = *t.quantized;
    const std::int64_t C = t.classCount, D = t.dimension, k = t.eigenvectors;
    t.base.means.resize(Count(C, D));
    t.base.vectors.resize(Count(C, k, D));
    for (std::int64_t c = 0; c < C; ++c) {
        for (std::int64_t j = 0; j < D; ++j) t.base.means[Count(c, D) + j] = q.DequantizeMean(q.means[Count(c, D) + j]);
        for (std::int64_t v = 0; v < k; ++v)
            for (std::int64_t j = 0; j < D; ++j) t.base.vectors[Count(c * k + v, D) + j] = q.Component(c, v, k, j);
    }
    // Has to be last: `q` refers to the object that this destroys.
    t.quantized.reset();
}

// With C = 3 and map {0, 2, 2, 1}, the first prototypes of classes 0, 1, 2 are 0, 3, 1. They
// become the base in that order, prototype 2 becomes the added one, and the map turns into {0, 1,
// 2, 2}. Class numbers must already be in range, since they index baseOf. When the map already
// fits, nothing is touched and a quantized base stays quantized.
bool NormaliseBaseMap(MqdfTables& t) {
    const std::int32_t C = t.classCount;
    bool identity = true;
    for (std::int32_t c = 0; c < C && identity; ++c) identity = t.indexMap[c] == c;
    if (identity) return true;
    std::vector<std::int32_t> baseOf(static_cast<std::size_t>(C), -1);
    for (std::int32_t e = 0; e < t.PrototypeCount(); ++e)
        if (baseOf[t.indexMap[e]] < 0) baseOf[t.indexMap[e]] = e;
    // Tested before the expansion below, so that a refusal leaves the tables as they were.
    if (std::find(baseOf.begin(), baseOf.end(), -1) != baseOf.end()) return false;

    // Append copies from full-precision tables, which a quantized base does not fill.
    ExpandQuantizedBase(t);
    const std::int64_t D = t.dimension, k = t.eigenvectors;
    MqdfTables next;
    next.meanLayout = t.meanLayout;
    next.classCount = C;
    next.dimension = t.dimension;
    next.eigenvectors = t.eigenvectors;
    next.meanOffset = t.meanOffset;
    next.meanScale = t.meanScale;
    next.storedDelta = t.storedDelta;
    auto append = [&](std::int32_t e, bool asBase) {
        (asBase ? next.base : next.added).Append(t.SetOf(e), t.PlaceInSet(e), t.meanLayout, D, k);
    };
    for (std::int32_t c = 0; c < C; ++c) {
        append(baseOf[c], true);
        next.indexMap.push_back(c);
    }
    for (std::int32_t e = 0; e < t.PrototypeCount(); ++e) {
        // This prototype has already been placed as the base of its class.
        if (baseOf[t.indexMap[e]] == e) continue;
        append(e, false);
        next.indexMap.push_back(t.indexMap[e]);
    }
    // Replaced at the very end, because the copying above still reads from the old tables.
    t = std::move(next);
    return true;
}

// Needs the base means and eigenvectors in full precision. With L = D and m = 1, IndexPosition
// becomes prototype · k · D + vector · D + j, the very order of base.vectors, so one index byte
// per component can be appended in sequence.
MqdfQuantizedBase QuantizeBase(const MqdfTables& t) {
    MqdfQuantizedBase q;
    q.leading = static_cast<std::int16_t>(t.dimension);
    q.subVectorLength = 1;
    const auto [meanLow, meanHigh] = t.base.means.empty()
                                         ? std::pair<std::int16_t, std::int16_t>{0, 0}
                                         : std::pair{*std::min_element(t.base.means.begin(), t.base.means.end()),
                                                     *std::max_element(t.base.means.begin(), t.base.means.end())};
    // A negative lowest mean wraps: -200 is stored as 65336, and the cut to 16 bits in
    // DequantizeMean brings -200 back.
    q.meanOffset = static_cast<std::uint16_t>(meanLow);
    // At least 1, so that equal means do not divide by zero, and at most what the signed field can
    // hold. If the range is wider than 32767, means beyond it end at byte 255.
    q.meanScale = static_cast<std::int16_t>(std::min(32767, std::max(1, meanHigh - meanLow)));
    q.means.reserve(t.base.means.size());
    for (std::int16_t mean : t.base.means) {
        // With means from -200 to 310 the scale is 510; a mean of 55 gives 255 · 255 / 510 =
        // 127.5, rounded to 128, which reads back as -200 + 256 = 56.
        const long b = std::lround((mean - meanLow) * 255.0 / q.meanScale);
        q.means.push_back(static_cast<std::uint8_t>(std::clamp<long>(b, 0, 255)));
    }
    const auto [low, high] = t.base.vectors.empty()
                                 ? std::pair<std::int16_t, std::int16_t>{0, 0}
                                 : std::pair{*std::min_element(t.base.vectors.begin(), t.base.vectors.end()),
                                             *std::max_element(t.base.vectors.begin(), t.base.vectors.end())};
    const double step = (high - low) / 255.0;
    // All 256 entries are written even if few are used, so whatever byte is stored as an index has
    // its entry. Values run from low to high and therefore fit 16 bits.
    for (int i = 0; i < 256; ++i) q.codebook.push_back(static_cast<std::int16_t>(std::lround(low + i * step)));
    q.codebookIndices.reserve(t.base.vectors.size());
    for (std::int16_t component : t.base.vectors) {
        // From -500 to 520 the step is 4: component 101 gives 601 / 4 = 150.25, so index 150,
        // which stands for 100. A step of 0 means that all components are equal; index 0 then
        // returns that value exactly.
        const long b = step > 0 ? std::lround((component - low) / step) : 0;
        q.codebookIndices.push_back(static_cast<std::uint8_t>(std::clamp<long>(b, 0, 255)));
    }
    // Component never reaches these values while L = D, but ValidateTables expects one per class.
    q.residualComponents.assign(static_cast<std::size_t>(t.classCount), 0);
    return q;
}

}  // namespace velmora
