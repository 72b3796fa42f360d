/*
 * Selects the characters, then runs each through loading, tracing and splitting into parts. Trace
 * files are saved one by one, while the entries of the grouping file, the part dictionary and the
 * lesson table gather in memory and are saved after the last character. An exception on the way
 * therefore leaves those collected files unwritten, though traces already saved stay.
 */
#include "make-traces/TraceGenerator.h"

#include "kanjivg/KanjiVgReader.h"
#include "make-traces/StrokeBlocks.h"
#include "make-traces/StrokeTrace.h"
#include "modules/shared/PickerCharacters.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>

namespace velmora::traces {
namespace {

using modules::kPickerLists;

// The range takes the letters including small and voiced forms; the two single values are the
// iteration marks.
bool IsHiragana(char32_t c) { return (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E; }

void MakeFolder(const std::string& folder) {
    if (!platform::ForceDirectories(folder))
        throw platform::FileCreateError("Cannot create folder \"" + folder + "\".");
}

}  // namespace

TraceSelection PickerSelection(const std::string& kanjivgFolder) {
    TraceSelection selection;
    // List 0 holds the picker's kana and is checked below, so the kanji start at list 1.
    for (std::size_t list = 1; list < kPickerLists.size(); ++list)
        for (const char32_t c : platform::DecodeUtf8(kPickerLists[list].characters)) selection.kanji.push_back(c);
    for (const char32_t c : kanjivg::ListCodePoints(kanjivgFolder))
        if (IsHiragana(c)) selection.kana.push_back(c);
    for (const char32_t c : platform::DecodeUtf8(kPickerLists[0].characters)) {
        // The search relies on ListCodePoints returning ascending code points, an order the filter
        // above keeps.
        if (!std::binary_search(selection.kana.begin(), selection.kana.end(), c))
            throw kanjivg::KanjiVgError(kanjivgFolder + ": no file for " + platform::EncodeUtf8(c));
    }
    return selection;
}

std::vector<std::string> GenerateTraces(const std::string& kanjivgFolder, const std::string& outFolder,
                                        const TraceSelection& selection, const PartNameTables& names,
                                        const KanjiReadings& readings, std::vector<UnnamedPart>& unnamed) {
    const std::string tracesFolder = outFolder + "/traces";
    // Creating the inner folder also creates the traces folder above it, so one call serves both.
    MakeFolder(tracesFolder + "/Kana");
    std::vector<std::string> filesRead;
    platform::StringList blockFile;
    platform::StringList partFile;
    const auto writeOne = [&](char32_t codePoint, const std::string& folder, bool kanji) {
        const kanjivg::Character character = kanjivg::LoadCharacter(kanjivgFolder, codePoint);
        // Recorded after loading, so a file that fails to load never enters the list.
        filesRead.push_back(kanjivgFolder + "/" + kanjivg::CharacterFileName(codePoint));
        const std::string name = platform::EncodeUtf8(codePoint);
        TraceFileLines(MakeTraceStrokes(character)).SaveToFile(folder + "/" + name + ".txt");
        const std::vector<CharacterPart> parts = CharacterParts(character);
        AddBlockEntry(blockFile, name, StrokeBlocks(character));
        // Kana get a trace and a block entry but no part entry. ClueWords also appends to the
        // caller's unnamed list here.
        if (kanji) AddPartEntry(partFile, name, parts, ClueWords(name, parts, names, readings, unnamed));
    };
    // The order of these two loops sets the order of entries in the grouping file: kanji first,
    // then kana.
    for (const char32_t c : selection.kanji) writeOne(c, tracesFolder, true);
    for (const char32_t c : selection.kana) writeOne(c, tracesFolder + "/Kana", false);
    blockFile.SaveToFile(tracesFolder + "/KJBlock.txt");
    partFile.SaveToFile(tracesFolder + "/KDic.txt");
    return filesRead;
}

std::vector<std::string> WritePartTable(const std::string& kanjivgFolder, const std::string& outPath,
                                        const std::vector<char32_t>& characters) {
    std::vector<std::string> filesRead;
    platform::StringList table;
    for (const char32_t c : characters) {
        const int grade = modules::SchoolGrade(c);
        // Grade 0 means no school grade. The throw comes before the table is saved, so one such
        // character stops the whole table.
        if (grade == 0) throw kanjivg::KanjiVgError(platform::EncodeUtf8(c) + " is not a kanji of a school grade");
        const kanjivg::Character character = kanjivg::LoadCharacter(kanjivgFolder, c);
        filesRead.push_back(kanjivgFolder + "/" + kanjivg::CharacterFileName(c));
        std::vector<std::string> ends{""};
        int end = 0;
        // The sum is updated inside the call, so each field holds the total so far: blocks of 2
        // and 4 strokes give ",2,6", and the last field equals the sum of all blocks.
        for (const int count : StrokeBlocks(character)) ends.push_back(std::to_string(end += count));
        table.Add(platform::EncodeUtf8(c));
        table.Add(platform::JoinDelimited({"", std::to_string(grade)}));
        table.Add(platform::JoinDelimited(ends));
    }
    table.SaveToFile(outPath);
    return filesRead;
}

}  // namespace velmora::traces
