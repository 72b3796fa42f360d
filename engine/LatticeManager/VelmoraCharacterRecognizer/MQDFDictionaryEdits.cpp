/*
 * Derives edited prototype tables from a dictionary's current ones and streams them to disk. The
 * edits share one pattern: validate the arguments, copy the tables, expand a quantized base,
 * normalise the index map so that base row c belongs to class c, then change rows and map
 * together. The map lists the base prototypes first and the added ones after them, so entry
 * classCount + a describes added row a, and every insertion or removal must keep the two aligned.
 * CommitDictionaryEdit runs such an edit on a live dictionary, writing the file before the
 * dictionary takes the result.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"

#include <algorithm>

#include "Common/FileIO.h"
#include "Common/ResourceDirectory.h"

namespace velmora {

// Maps offset..offset + scale linearly onto 0..255, truncating, and clamps what lies outside. With
// offset -100 and scale 400, a mean of 100 gives 200 * 255 / 400 = 127. The product is taken in 32
// bits, where even the widest int16 difference fits; scale must not be zero.
std::uint8_t QuantizeMean(std::int16_t mean, std::int16_t offset, std::int16_t scale) {
    const std::int32_t q = (std::int32_t{mean} - offset) * 255 / scale;
    if (q <= 0) return 0;
    if (q >= 256) return 255;
    return static_cast<std::uint8_t>(q);
}

namespace {

// Every class once, not all in their place: keeping all classes then only renumbers them, as the
// index and the online model renumber theirs.
bool IsReordering(const std::int32_t* classes, int n) {
    // Indexed by class number, so every entry must already be known to lie in 0..n-1. For n = 3,
    // {1, 0, 2} is a reordering, while {0, 1, 2} moves nothing and {0, 0, 2} repeats a class.
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    bool moved = false;
    for (int i = 0; i < n; ++i) {
        if (seen[static_cast<std::size_t>(classes[i])]) return false;
        seen[static_cast<std::size_t>(classes[i])] = true;
        moved = moved || classes[i] != i;
    }
    return moved;
}

}  // namespace

std::optional<MqdfTables> RestrictedTables(const MqdfTables& tables, const std::int32_t* oldClasses, int n) {
    if (n <= 0 || n > tables.classCount) return std::nullopt;
    for (int i = 0; i < n; ++i)
        if (oldClasses[i] < 0 || oldClasses[i] >= tables.classCount) return std::nullopt;
    // Relies on the range check above: with n equal to the class count, it keeps IsReordering
    // inside its n flags. Keeping all classes in place would change nothing, so it counts as no
    // edit.
    if (n == tables.classCount && !IsReordering(oldClasses, n)) return std::nullopt;
    MqdfTables source = tables;
    ExpandQuantizedBase(source);
    if (!NormaliseBaseMap(source)) return std::nullopt;
    const std::int64_t D = source.dimension, k = source.eigenvectors;
    // Built up from empty rather than trimmed, so the source's storedDelta is not carried over to
    // the new set of classes.
    MqdfTables next;
    next.meanLayout = source.meanLayout;
    next.dimension = source.dimension;
    next.eigenvectors = source.eigenvectors;
    next.meanOffset = source.meanOffset;
    next.meanScale = source.meanScale;
    next.classCount = n;
    for (int i = 0; i < n; ++i) {
        next.indexMap.push_back(i);
        // The old class number serves directly as the base row, which the normalised map
        // guarantees.
        next.base.Append(source.base, oldClasses[i], source.meanLayout, D, k);
    }
    // Added prototypes keep their relative order and take the list position of their class as the
    // new number. With oldClasses {4, 2}, one of class 2 becomes class 1 and one of class 3 is
    // dropped.
    for (std::int32_t a = 0; a < source.AddedCount(); ++a) {
        const std::int32_t cls = source.indexMap[source.classCount + a];
        const std::int32_t* position = std::find(oldClasses, oldClasses + n, cls);
        if (position == oldClasses + n) continue;
        next.indexMap.push_back(static_cast<std::int32_t>(position - oldClasses));
        next.added.Append(source.added, a, source.meanLayout, D, k);
    }
    return next;
}

namespace {

// Validated edit inputs appended as one prototype of the layout's form.
bool AppendPrototype(MqdfTables& t, bool asBase, std::span<const std::int16_t> mean,
                     std::span<const std::int32_t> eigenvalues, std::span<const std::int16_t> eigenvectors,
                     std::int32_t residual) {
    const std::size_t D = static_cast<std::size_t>(t.dimension), k = static_cast<std::size_t>(t.eigenvectors);
    if (mean.size() != D) return false;
    MqdfPrototypeTables& set = asBase ? t.base : t.added;
    // Only the mean is stored in this layout, so the eigenvalues, eigenvectors and residual are
    // ignored and their sizes not checked.
    if (t.meanLayout) {
        for (std::int16_t m : mean) set.byteMeans.push_back(QuantizeMean(m, t.meanOffset, t.meanScale));
        return true;
    }
    // All sizes are checked before the first append, so a refusal never leaves the parallel arrays
    // with different row counts. The index map and class count are left to the caller.
    if (eigenvalues.size() != k || eigenvectors.size() != k * D) return false;
    auto append = [](auto& to, auto from) { to.insert(to.end(), from.begin(), from.end()); };
    append(set.means, mean);
    append(set.vectors, eigenvectors);
    append(set.eigenvalues, eigenvalues);
    set.residuals.push_back(residual);
    return true;
}

// The tables an edit starts from: full precision, base prototype c of class c.
std::optional<MqdfTables> EditableCopy(const MqdfTables& tables) {
    MqdfTables copy = tables;
    ExpandQuantizedBase(copy);
    // The edits below use a class number as a base row, so tables that cannot be normalised are
    // refused.
    if (!NormaliseBaseMap(copy)) return std::nullopt;
    copy.storedDelta.reset();  // every edit recomputes the common residual variance
    return copy;
}

}  // namespace

std::optional<MqdfTables> TablesWithNewClass(const MqdfTables& tables, std::span<const std::int16_t> mean,
                                             std::span<const std::int32_t> eigenvalues,
                                             std::span<const std::int16_t> eigenvectors, std::int32_t residual) {
    // Class numbers are int16 in the class lists.
    if (tables.classCount >= 32767) return std::nullopt;
    std::optional<MqdfTables> edited = EditableCopy(tables);
    if (!edited) return std::nullopt;
    MqdfTables& next = *edited;
    if (!AppendPrototype(next, true, mean, eigenvalues, eigenvectors, residual)) return std::nullopt;
    // The new base prototype C belongs to the new class C; the added prototypes follow it.
    next.indexMap.insert(next.indexMap.begin() + next.classCount, next.classCount);
    // Raised only after the insertion, which needs the old count as both position and value: with
    // 3 classes, {0, 1, 2, 1} becomes {0, 1, 2, 3, 1}.
    ++next.classCount;
    return edited;
}

std::optional<MqdfTables> TablesWithNewPrototype(const MqdfTables& tables, std::span<const std::int16_t> mean,
                                                 std::span<const std::int32_t> eigenvalues,
                                                 std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                                                 std::int32_t cls) {
    // A class's prototype list holds at most 32,767 entries.
    if (cls < 0 || cls >= tables.classCount ||
        std::count(tables.indexMap.begin(), tables.indexMap.end(), cls) >= 32767) {
        return std::nullopt;
    }
    std::optional<MqdfTables> edited = EditableCopy(tables);
    if (!edited) return std::nullopt;
    if (!AppendPrototype(*edited, false, mean, eigenvalues, eigenvectors, residual)) return std::nullopt;
    // Goes last, matching the row just appended to the added set; the class count stays.
    edited->indexMap.push_back(cls);
    return edited;
}

std::optional<MqdfTables> TablesWithoutClass(const MqdfTables& tables, std::int32_t cls) {
    if (cls < 0 || cls >= tables.classCount) return std::nullopt;
    const std::optional<MqdfTables> editable = EditableCopy(tables);
    if (!editable) return std::nullopt;
    const MqdfTables& source = *editable;
    const std::int64_t D = source.dimension, k = source.eigenvectors;
    MqdfTables next = source;
    // Added prototypes: drop those of the class, move those above it one class down.
    for (std::int32_t a = source.AddedCount() - 1; a >= 0; --a) {
        // Running from the last row down keeps the lower positions valid in next while rows are
        // erased; the class is read from the untouched source.
        if (source.indexMap[source.classCount + a] != cls) continue;
        next.indexMap.erase(next.indexMap.begin() + source.classCount + a);
        next.added.Erase(a, next.meanLayout, D, k);
    }
    // The base row goes after the added ones, because the loop above still offsets into next's map
    // by the old class count.
    next.base.Erase(cls, next.meanLayout, D, k);
    next.indexMap.erase(next.indexMap.begin() + cls);
    --next.classCount;
    // Base entries are reset to their own row number, added ones above cls move down. Removing
    // class 1 from {0, 1, 2, 2, 1, 0} with 3 classes leaves {0, 2, 2, 0}, renumbered to {0, 1, 1,
    // 0}.
    for (std::int32_t e = 0; e < next.PrototypeCount(); ++e) {
        if (e < next.classCount) {
            next.indexMap[e] = e;
        } else if (next.indexMap[e] > cls) {
            --next.indexMap[e];
        }
    }
    return next;
}

bool CommitDictionaryEdit(MQDFDictionary& dictionary,
                          const std::function<std::optional<MqdfTables>(const MqdfTables&)>& edit,
                          const std::string& fileName, std::optional<EditStamp> stamp) {
    if (!dictionary.IsLoaded()) return false;
    // The edit sees the live tables read-only and must return its own, with base prototype c
    // belonging to class c, as the streamed form needs.
    std::optional<MqdfTables> next = edit(dictionary.Tables());
    if (!next) return false;
    const std::string path = MakeResourcePath(fileName);
    if (path.empty() || !WriteFileAtomically(path, WithEditStamp(StreamedDictionaryBytes(*next), stamp))) return false;
    dictionary.Replace(std::move(*next));
    return true;
}

std::vector<std::uint8_t> StreamedDictionaryBytes(const MqdfTables& tables) {
    return tables.meanLayout ? WriteStreamedMean(tables) : WriteStreamedMqdf(tables);
}

bool WriteStreamedDictionary(const std::string& path, const MQDFDictionary& dictionary,
                             std::optional<EditStamp> stamp) {
    if (!dictionary.IsLoaded()) return false;
    // Normalising works on a copy, so the dictionary keeps its own index map. Unlike an edit, this
    // neither expands a quantized base nor clears storedDelta here.
    MqdfTables normalised = dictionary.Tables();
    if (!NormaliseBaseMap(normalised)) return false;  // a class without prototypes has no streamed form
    return WriteFileAtomically(path, WithEditStamp(StreamedDictionaryBytes(normalised), stamp));
}

}  // namespace velmora
