#pragma once
// The part name tables and readings the build names the part dictionary with, loaded once for
// the tests that generate traces.
#include "make-traces/PartDictionary.h"
#include "make-traces/PartNames.h"

namespace velmora::traces {

inline const PartNameTables& ShippedNames() {
    static const PartNameTables names = PartNameTables::Load(VELMORA_PART_NAMES);
    return names;
}

inline const KanjiReadings& ShippedReadings() {
    static const KanjiReadings readings = LoadKanjidic(VELMORA_KANJIDIC);
    return readings;
}

// GenerateTraces with those tables, dropping the report of unnamed parts.
inline std::vector<std::string> GenerateShipped(const std::string& kanjivgFolder, const std::string& outFolder,
                                                const TraceSelection& selection) {
    std::vector<UnnamedPart> unnamed;
    return GenerateTraces(kanjivgFolder, outFolder, selection, ShippedNames(), ShippedReadings(), unnamed);
}

}  // namespace velmora::traces
