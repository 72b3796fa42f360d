/*
 * Runs single dictionary edits on a loaded MQDFDictionary. Each edit builds a complete new set of
 * tables from the current ones instead of changing them in place. Restrict swaps the new set in by
 * itself and touches no file, while the adding and removing edits hand a table builder and a file
 * name to CommitDictionaryEdit and return its answer. Streamed turns the current tables into
 * bytes.
 */
#pragma once
// The dictionary edits as the recognizer applies them, for the dictionary tests.
#include <span>
#include <string>

#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"

namespace velmora::testing {

inline bool Restrict(MQDFDictionary& dictionary, const std::int32_t* oldClasses, int n) {
    auto restricted = RestrictedTables(dictionary.Tables(), oldClasses, n);
    // The restricted tables are built first and moved in only when the dictionary is loaded and
    // the builder gave a result; on false the dictionary keeps its old tables.
    if (!dictionary.IsLoaded() || !restricted) return false;
    dictionary.Replace(std::move(*restricted));
    return true;
}

inline bool AddClass(MQDFDictionary& dictionary, std::span<const std::int16_t> mean,
                     std::span<const std::int32_t> eigenvalues, std::span<const std::int16_t> eigenvectors,
                     std::int32_t residual, const std::string& fileName) {
    return CommitDictionaryEdit(
        dictionary,
        [&](const MqdfTables& t) { return TablesWithNewClass(t, mean, eigenvalues, eigenvectors, residual); },
        fileName, std::nullopt);
}

inline bool AddPrototype(MQDFDictionary& dictionary, std::span<const std::int16_t> mean,
                         std::span<const std::int32_t> eigenvalues, std::span<const std::int16_t> eigenvectors,
                         std::int32_t residual, std::int32_t cls, const std::string& fileName) {
    return CommitDictionaryEdit(
        dictionary,
        [&](const MqdfTables& t) { return TablesWithNewPrototype(t, mean, eigenvalues, eigenvectors, residual, cls); },
        fileName, std::nullopt);
}

inline bool RemoveClass(MQDFDictionary& dictionary, std::int32_t cls, const std::string& fileName) {
    return CommitDictionaryEdit(
        dictionary, [&](const MqdfTables& t) { return TablesWithoutClass(t, cls); }, fileName, std::nullopt);
}

inline std::vector<std::uint8_t> Streamed(const MQDFDictionary& dictionary) {
    return StreamedDictionaryBytes(dictionary.Tables());
}

}  // namespace velmora::testing
