#pragma once
// Edits of one offline dictionary's prototypes and its streamed files: restriction to a subset
// of classes, a new class, a further prototype of a class, the removal of a class. Each edit
// works on a copy of the tables and gives the edited tables, or nothing when it does not apply
// (the tables unchanged); the dictionary scores the result once it takes it (Replace). In the
// mean layout the edits use the mean only. Every edit recomputes δ by the rule.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"
#include "LatticeManager/VelmoraCharacterRecognizer/ModelEditStamp.h"

namespace velmora {

// Keeps the listed classes, renumbered 0..n-1 in list order; nothing unless every listed class
// exists and 0 < n < C, or n = C with every class listed once and some out of its place (a
// renumbering of all classes).
std::optional<MqdfTables> RestrictedTables(const MqdfTables& tables, const std::int32_t* oldClasses, int n);
// A new class C with one base prototype; nothing when the inputs do not have the layout's sizes
// or the class numbers (int16 in the class lists) are used up.
std::optional<MqdfTables> TablesWithNewClass(const MqdfTables& tables, std::span<const std::int16_t> mean,
                                             std::span<const std::int32_t> eigenvalues,
                                             std::span<const std::int16_t> eigenvectors, std::int32_t residual);
// A further prototype of class cls; nothing for a class outside 0..C-1, one with 32,767
// prototypes already, or inputs of the wrong sizes.
std::optional<MqdfTables> TablesWithNewPrototype(const MqdfTables& tables, std::span<const std::int16_t> mean,
                                                 std::span<const std::int32_t> eigenvalues,
                                                 std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                                                 std::int32_t cls);
// Without class cls and its prototypes; the classes above it move one down.
std::optional<MqdfTables> TablesWithoutClass(const MqdfTables& tables, std::int32_t cls);

// Applies an edit to a loaded dictionary and rewrites its streamed file at
// MakeResourcePath(fileName), ending with the stamp when there is one; the dictionary takes the
// edited tables only once the file is written. False (nothing changed) when not loaded, the edit
// does not apply or the file is not written.
bool CommitDictionaryEdit(MQDFDictionary& dictionary,
                          const std::function<std::optional<MqdfTables>(const MqdfTables&)>& edit,
                          const std::string& fileName, std::optional<EditStamp> stamp);

// The streamed file of the tables' layout; base prototype c must belong to class c.
std::vector<std::uint8_t> StreamedDictionaryBytes(const MqdfTables& tables);
// Writes the streamed file of a loaded dictionary (any index map), ending with the stamp when
// there is one; false when not loaded, when a class has no prototype (no streamed form) or the
// file is not written.
bool WriteStreamedDictionary(const std::string& path, const MQDFDictionary& dictionary,
                             std::optional<EditStamp> stamp);

// The byte a mean-layout dictionary stores for a full-precision mean component.
std::uint8_t QuantizeMean(std::int16_t mean, std::int16_t offset, std::int16_t scale);

}  // namespace velmora
