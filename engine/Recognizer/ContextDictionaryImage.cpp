/*
 * Converts the context dictionary's tables to and from a binary image made of a fixed header of
 * 32-bit words and a body holding the arrays. Only the level-1 count is stored; decoding derives
 * the lengths of levels 2 and 3 by adding up the child counts of the level above, so the levels
 * must be read from the top down. Both directions apply the same check on child runs, and the
 * encoder tests the tables completely before it writes a byte.
 */
#include "Recognizer/ContextDictionaryImage.h"

#include <limits>

#include "Common/FileIO.h"
#include "Common/ModelImage.h"

namespace velmora {
namespace {

// Header word indexes.
enum Word {
    // Words 0 to 13 hold the offset of their table from the start of the body, and an index times
    // 4 is the word's byte position in the header. Changing a value here changes the image format.
    kLevel2Codes = 0,
    kLevel2InnerBigrams = 1,
    kLevel2InitialBigrams = 2,
    kLevel1ChildCounts = 3,
    kLevel1ChildStarts = 4,
    kLevel2ChildCounts = 5,
    kLevel3Codes = 6,
    kLevel3Values = 7,
    kLevel2ChildStarts = 8,
    kTrigramTable = 9,
    kBigramTable = 10,
    kUnigrams = 11,
    kInitialUnigrams = 12,
    kLevel1Codes = 13,
    kUnused = 14,
    kLevel1Count = 15,
    kBodySize = 16,
    kWordCount = 17,
};
static_assert(kWordCount * 4 == kContextImageHeaderSize);

template <typename T>
std::vector<T> ReadTable(const ModelImage& image, Word word, std::size_t count, const char* what) {
    return image.CursorAt(image.HeaderWord(word * 4), what).ReadArray<T>(count, what);
}

// Checks that runs (count, start) are contiguous from 0 and returns their total length.
template <typename Count>
std::size_t CheckRuns(const std::vector<Count>& counts, const std::vector<std::int32_t>& starts,
                      const std::string& name, const char* what) {
    // Each start must equal the sum of the counts before it: counts 2, 0, 3 need starts 0, 2, 2
    // and give the total 5. The sum is 64-bit so that it cannot wrap while being compared with
    // 32-bit starts. Both vectors must have the same length, which the callers ensure beforehand.
    std::int64_t next = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] < 0 || starts[i] != next)
            throw ModelFileError(name, std::string(what) + ": child runs are not contiguous");
        next += counts[i];
    }
    return static_cast<std::size_t>(next);
}

}  // namespace

ContextDictionaryTables DecodeContextDictionaryImage(std::vector<std::uint8_t> bytes, const std::string& name) {
    const ModelImage image = ModelImage::FromBytes(std::move(bytes), name, kContextImageHeaderSize, kBodySize * 4);
    ContextDictionaryTables t;
    // Only the low half of the word counts, read as a signed number: 0xFFFF becomes -1 and is
    // refused, before the conversion to size_t could turn it into a huge length.
    const auto level1Count = static_cast<std::int16_t>(image.HeaderWord(kLevel1Count * 4) & 0xFFFF);
    if (level1Count < 0) image.Fail("negative level-1 entry count");
    const auto l1 = static_cast<std::size_t>(level1Count);
    t.level1Codes = ReadTable<std::uint16_t>(image, kLevel1Codes, l1, "level-1 codes");
    t.level1ChildCounts = ReadTable<std::int16_t>(image, kLevel1ChildCounts, l1, "level-1 child counts");
    t.level1ChildStarts = ReadTable<std::int32_t>(image, kLevel1ChildStarts, l1, "level-1 child starts");
    t.unigrams = ReadTable<float>(image, kUnigrams, l1, "unigram table");
    t.initialUnigrams = ReadTable<float>(image, kInitialUnigrams, l1, "initial unigram table");
    const std::size_t l2 = CheckRuns(t.level1ChildCounts, t.level1ChildStarts, name, "level 1");

    t.level2Codes = ReadTable<std::uint16_t>(image, kLevel2Codes, l2, "level-2 codes");
    t.level2InnerBigrams = ReadTable<std::uint16_t>(image, kLevel2InnerBigrams, l2, "level-2 inner bigrams");
    t.level2InitialBigrams = ReadTable<std::uint16_t>(image, kLevel2InitialBigrams, l2, "level-2 initial bigrams");
    t.level2ChildCounts = ReadTable<std::int16_t>(image, kLevel2ChildCounts, l2, "level-2 child counts");
    t.level2ChildStarts = ReadTable<std::int32_t>(image, kLevel2ChildStarts, l2, "level-2 child starts");
    const std::size_t l3 = CheckRuns(t.level2ChildCounts, t.level2ChildStarts, name, "level 2");

    t.level3Codes = ReadTable<std::uint16_t>(image, kLevel3Codes, l3, "level-3 codes");
    t.level3Values = ReadTable<std::uint8_t>(image, kLevel3Values, l3, "level-3 values");
    // These two tables have fixed sizes, independent of how many entries the levels hold.
    t.trigramTable = ReadTable<float>(image, kTrigramTable, kTrigramTableSize, "trigram table");
    t.bigramTable = ReadTable<float>(image, kBigramTable, kBigramTableSize, "bigram table");
    t.bodySize = static_cast<std::int32_t>(image.BodySize());
    return t;
}

ContextDictionaryTables ReadContextDictionaryImage(const std::string& imagePath) {
    auto bytes = ReadWholeFile(imagePath);
    if (!bytes) throw ModelFileError(imagePath, "cannot be opened");
    return DecodeContextDictionaryImage(std::move(*bytes), imagePath);
}

std::vector<std::uint8_t> EncodeContextDictionaryImage(const ContextDictionaryTables& t) {
    const std::size_t l1 = t.level1Codes.size();
    // The decoder reads this count as a signed 16-bit number, so 32767 is the largest that
    // survives a round trip.
    if (l1 > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        throw ModelFileError("context image", "too many level-1 entries");
    // Lengths are compared before CheckRuns is called, because it indexes the starts by the size
    // of the counts.
    if (t.level1ChildCounts.size() != l1 || t.level1ChildStarts.size() != l1 || t.unigrams.size() != l1 ||
        t.initialUnigrams.size() != l1)
        throw ModelFileError("context image", "level-1 tables differ in length");
    const std::size_t l2 = t.level2Codes.size();
    if (CheckRuns(t.level1ChildCounts, t.level1ChildStarts, "context image", "level 1") != l2 ||
        t.level2InnerBigrams.size() != l2 || t.level2InitialBigrams.size() != l2 || t.level2ChildCounts.size() != l2 ||
        t.level2ChildStarts.size() != l2)
        throw ModelFileError("context image", "level-2 tables differ in length");
    if (CheckRuns(t.level2ChildCounts, t.level2ChildStarts, "context image", "level 2") != t.level3Codes.size() ||
        t.level3Values.size() != t.level3Codes.size())
        throw ModelFileError("context image", "level-3 tables differ in length");
    if (t.trigramTable.size() != kTrigramTableSize || t.bigramTable.size() != kBigramTableSize)
        throw ModelFileError("context image", "probability tables have the wrong size");

    ByteWriter header, body;
    std::int32_t offsets[kWordCount] = {};
    // The offset is taken after the padding, so it names the table's first byte. Three 16-bit
    // codes fill 6 bytes, and a table placed after them begins at 8.
    auto place = [&](Word word, const auto& values) {
        body.PadTo(4);
        offsets[word] = static_cast<std::int32_t>(body.Size());
        body.WriteArray(std::span(values));
    };
    // The order of placement is free as far as the decoder is concerned, since it finds each table
    // through its header word.
    place(kLevel1Codes, t.level1Codes);
    place(kLevel1ChildCounts, t.level1ChildCounts);
    place(kLevel1ChildStarts, t.level1ChildStarts);
    place(kUnigrams, t.unigrams);
    place(kInitialUnigrams, t.initialUnigrams);
    place(kLevel2Codes, t.level2Codes);
    place(kLevel2InnerBigrams, t.level2InnerBigrams);
    place(kLevel2InitialBigrams, t.level2InitialBigrams);
    place(kLevel2ChildCounts, t.level2ChildCounts);
    place(kLevel2ChildStarts, t.level2ChildStarts);
    place(kLevel3Codes, t.level3Codes);
    place(kLevel3Values, t.level3Values);
    place(kTrigramTable, t.trigramTable);
    place(kBigramTable, t.bigramTable);
    offsets[kUnused] = 0;
    offsets[kLevel1Count] = static_cast<std::int32_t>(l1);
    // Taken once the last table is placed, so that it covers the complete body.
    offsets[kBodySize] = static_cast<std::int32_t>(body.Size());
    for (std::int32_t word : offsets) header.Write(word);
    header.WriteBytes(body.Bytes());
    return header.Bytes();
}

// Inconsistent tables raise ModelFileError while the bytes are being built, before the file is
// touched; false reports a failed write.
bool WriteContextDictionaryImage(const std::string& imagePath, const ContextDictionaryTables& tables) {
    return WriteFileAtomically(imagePath, EncodeContextDictionaryImage(tables));
}

}  // namespace velmora
