/*
 * Scores a character after its one or two predecessors from a three-level tree kept in flat
 * parallel arrays. A first character owns a run of second characters, and each of those owns a run
 * of third ones; a run is a start and a count in the next level's arrays. Lookups are binary
 * searches, so codes must ascend within a run, and runs must follow one another without gaps.
 * Registering words edits the arrays in place and has to keep both rules, while restricting the
 * dictionary reloads the image and rebuilds them.
 */
#include "Recognizer/ContextDictionary.h"

#include <algorithm>
#include <limits>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "Recognizer/ShiftJisText.h"

namespace velmora {
namespace {

// Reference entries whose values registered words take: the bigram of "ｏｒ" and the trigram of
// "文部省".
constexpr std::uint16_t kReferenceBigram[] = {0x828F, 0x8292};
constexpr std::uint16_t kReferenceTrigram[] = {0x95B6, 0x9594, 0x8FC8};

constexpr char kWrittenMagic[] = "nikei02.tgr";

bool IsUserDefined(std::uint16_t code) { return code >= kFirstUserDefinedCode; }

// The view points into the vector itself, so an insertion into that vector invalidates it.
template <typename T>
std::span<const T> Run(const std::vector<T>& values, std::int32_t start, std::int32_t count) {
    return std::span<const T>(values).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

template <typename T>
void InsertAt(std::vector<T>& values, std::size_t at, T value) {
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(at), value);
}

}  // namespace

ContextDictionary::ContextDictionary(const std::string& path) {
    Load(path);
    TakeDefaults();
}

// The tables are assigned only after the image has been read whole, so an exception leaves the old
// dictionary in place. The default values are not refreshed here; only the constructor takes them.
void ContextDictionary::Load(const std::string& path) {
    const std::string imagePath = ModelImagePath(path);
    if (!FileExists(imagePath)) VELMORA_THROW(ContextException, "cannot open " + imagePath);
    tables_ = ReadContextDictionaryImage(imagePath);
    path_ = path;
    loaded_ = true;
}

// The defaults are indexes into the bigram and trigram probability tables, not probabilities. A
// missing reference entry gives index 0.
void ContextDictionary::TakeDefaults() {
    const int bigram = FindBigram(kReferenceBigram[0], kReferenceBigram[1]);
    defaultInnerBigram_ = bigram < 0 ? 0 : tables_.level2InnerBigrams[bigram];
    defaultInitialBigram_ = bigram < 0 ? 0 : tables_.level2InitialBigrams[bigram];
    const int trigram = FindTrigram(kReferenceTrigram[0], kReferenceTrigram[1], kReferenceTrigram[2]);
    defaultTrigramValue_ = trigram < 0 ? 0 : tables_.level3Values[trigram];
}

int ContextDictionary::FindCode(std::uint16_t code, std::span<const std::uint16_t> run) {
    int low = 0;
    int high = static_cast<int>(run.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (run[middle] == code) return middle;
        if (run[middle] < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

// The search ends with low at the first larger code. In the run 10, 20, 30 the code 25 moves low
// to 2, then high to 1, and 2 is returned; an empty run gives 0.
int ContextDictionary::InsertPosition(std::uint16_t code, std::span<const std::uint16_t> run) {
    int low = 0;
    int high = static_cast<int>(run.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (run[middle] == code) {
            ReportMessage("ContextError", "");
            return middle;
        }
        if (run[middle] < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return low;
}

int ContextDictionary::FindFirst(std::uint16_t a) const { return FindCode(a, tables_.level1Codes); }

int ContextDictionary::BigramAfter(int first, std::uint16_t b) const {
    if (first < 0) return -1;
    const std::int32_t start = tables_.level1ChildStarts[first];
    const int at = FindCode(b, Run(tables_.level2Codes, start, tables_.level1ChildCounts[first]));
    // FindCode answers relative to the run: a hit at 3 in a run starting at 40 is level-2 entry
    // 43.
    return at < 0 ? -1 : start + at;
}

int ContextDictionary::TrigramAfter(int bigram, std::uint16_t c) const {
    if (bigram < 0) return -1;
    const std::int32_t start = tables_.level2ChildStarts[bigram];
    const int at = FindCode(c, Run(tables_.level3Codes, start, tables_.level2ChildCounts[bigram]));
    return at < 0 ? -1 : start + at;
}

int ContextDictionary::FindBigram(std::uint16_t a, std::uint16_t b) const { return BigramAfter(FindFirst(a), b); }

int ContextDictionary::FindTrigram(std::uint16_t a, std::uint16_t b, std::uint16_t c) const {
    return TrigramAfter(FindBigram(a, b), c);
}

// With a = 0 the pair stays -1, which is harmless because the scoring reads it only when a is set.
ContextDictionary::Prefix ContextDictionary::PreparePrefix(std::uint16_t a, std::uint16_t b) const {
    Prefix prefix{a, b};
    if (!loaded_) return prefix;
    if (a != 0) prefix.pair = FindBigram(a, b);
    prefix.second = FindFirst(b);
    return prefix;
}

double ContextDictionary::LogProbability(std::uint16_t a, std::uint16_t b, std::uint16_t c) const {
    return LogProbability(PreparePrefix(a, b), c, loaded_ ? FindFirst(c) : -1);
}

// Backs off from the longest context to the shortest: the trigram, then the bigram of b and c,
// then the unigram of c. No penalty is added for backing off. The start of a text has its own
// values: with both predecessors 0 the initial unigram answers, and with only a = 0 the initial
// bigram does, falling back to the ordinary unigram. User-defined codes are settled before any
// lookup.
double ContextDictionary::LogProbability(const Prefix& prefix, std::uint16_t c, int first) const {
    if (!loaded_) return 0.0;
    if (IsUserDefined(prefix.a) || IsUserDefined(prefix.b) || IsUserDefined(c)) return kUserDefinedLogProbability;
    if (prefix.a != 0) {
        if (const int trigram = TrigramAfter(prefix.pair, c); trigram >= 0)
            return tables_.trigramTable[tables_.level3Values[trigram]];
        if (const int bigram = BigramAfter(prefix.second, c); bigram >= 0)
            return tables_.bigramTable[tables_.level2InnerBigrams[bigram]];
    } else if (prefix.b == 0) {
        return first >= 0 ? tables_.initialUnigrams[first] : kUnknownInitialLogProbability;
    } else if (const int bigram = BigramAfter(prefix.second, c); bigram >= 0) {
        return tables_.bigramTable[tables_.level2InitialBigrams[bigram]];
    }
    return first >= 0 ? tables_.unigrams[first] : kUnknownLogProbability;
}

// Passing 0 for a selects the initial bigram values rather than the inner ones.
double ContextDictionary::TransitionScore(std::uint16_t b, std::uint16_t c) const {
    return loaded_ ? LogProbability(0, b, c) : 0.0;
}

void ContextDictionary::AddWord(const char* sjisWord) {
    if (!loaded_) return;
    std::vector<std::uint16_t> codes = ReadShiftJisCodes(sjisWord);
    const std::size_t n = codes.size();
    codes.push_back(0);
    codes.push_back(0);
    // A word ABC gives (A, B, C) and (B, C, 0), so its last pair is registered without a third
    // character. A one-character word adds nothing.
    for (std::size_t j = 0; j + 1 < n; ++j) InsertTrigram(codes[j], codes[j + 1], codes[j + 2]);
}

// Works down the three levels, adding what is missing and giving the pair and the trigram the
// default values even where they already exist. After each insertion the parent's count and the
// starts of later runs are adjusted before the next level is touched, because that level is
// located through them.
void ContextDictionary::InsertTrigram(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    if (IsUserDefined(a) || IsUserDefined(b) || IsUserDefined(c) || a == 0) return;
    constexpr auto kMaxChildren = std::numeric_limits<std::int16_t>::max();
    ContextDictionaryTables& t = tables_;

    int first = FindFirst(a);
    if (first < 0) {
        if (t.level1Codes.size() == static_cast<std::size_t>(kMaxChildren)) return;  // the count is 16-bit
        first = InsertPosition(a, t.level1Codes);
        // The new run is empty and begins where its predecessor's ends: after start 10 and count 4
        // it begins at 14. The next entry also starts at 14, so no start has to move.
        const std::int32_t start = first == 0 ? 0 : t.level1ChildStarts[first - 1] + t.level1ChildCounts[first - 1];
        InsertAt(t.level1Codes, first, a);
        InsertAt<std::int16_t>(t.level1ChildCounts, first, 0);
        InsertAt(t.level1ChildStarts, first, start);
        // A new first character has no trained values: it scores as an unknown one.
        InsertAt(t.unigrams, first, static_cast<float>(kUnknownLogProbability));
        InsertAt(t.initialUnigrams, first, static_cast<float>(kUnknownInitialLogProbability));
    }
    if (b == 0) return;

    const std::int32_t runStart = t.level1ChildStarts[first];
    const auto run = Run(t.level2Codes, runStart, t.level1ChildCounts[first]);
    int second;
    if (const int at = FindCode(b, run); at >= 0) {
        second = runStart + at;
        t.level2InnerBigrams[second] = defaultInnerBigram_;
        t.level2InitialBigrams[second] = defaultInitialBigram_;
    } else {
        if (t.level1ChildCounts[first] == kMaxChildren) return;
        // The position must be found before level2Codes grows, since run still views its old
        // contents.
        second = runStart + InsertPosition(b, run);
        // The preceding entry may belong to another first character; this still holds because
        // level-2 runs are contiguous across the whole level.
        const std::int32_t start = second == 0 ? 0 : t.level2ChildStarts[second - 1] + t.level2ChildCounts[second - 1];
        InsertAt(t.level2Codes, second, b);
        InsertAt(t.level2InnerBigrams, second, defaultInnerBigram_);
        InsertAt(t.level2InitialBigrams, second, defaultInitialBigram_);
        InsertAt<std::int16_t>(t.level2ChildCounts, second, 0);
        InsertAt(t.level2ChildStarts, second, start);
        ++t.level1ChildCounts[first];
        // Later runs move up by one. Counts 2, 3, 1 with starts 0, 2, 5 become counts 3, 3, 1 with
        // starts 0, 3, 6 after an insertion into the first run.
        for (std::size_t k = first + 1; k < t.level1ChildStarts.size(); ++k) ++t.level1ChildStarts[k];
    }
    if (c == 0) return;

    const std::int32_t thirdStart = t.level2ChildStarts[second];
    const auto thirdRun = Run(t.level3Codes, thirdStart, t.level2ChildCounts[second]);
    if (const int at = FindCode(c, thirdRun); at >= 0) {
        t.level3Values[thirdStart + at] = defaultTrigramValue_;
        return;
    }
    // At the 16-bit limit the trigram is dropped, but the pair registered above stays.
    if (t.level2ChildCounts[second] == kMaxChildren) return;
    const int third = thirdStart + InsertPosition(c, thirdRun);
    InsertAt(t.level3Codes, third, c);
    InsertAt(t.level3Values, third, defaultTrigramValue_);
    ++t.level2ChildCounts[second];
    for (std::size_t k = second + 1; k < t.level2ChildStarts.size(); ++k) ++t.level2ChildStarts[k];
}

void ContextDictionary::RestrictToCharacters(const char* sjisText) {
    if (!loaded_) return;
    // Starting from the full image lets a second restriction admit characters that an earlier one
    // removed.
    Load(path_);
    std::vector<std::uint16_t> keep = ReadShiftJisCodes(sjisText);
    if (keep.empty()) return;
    // The codes are appended to level 1 in this order, so they must ascend without duplicates for
    // FindCode to work on the result.
    std::sort(keep.begin(), keep.end());
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());

    const ContextDictionaryTables& full = tables_;
    ContextDictionaryTables kept;
    // Copied whole, because the kept bigram and trigram values are indexes into these tables.
    kept.trigramTable = full.trigramTable;
    kept.bigramTable = full.bigramTable;
    kept.bodySize = full.bodySize;
    for (std::uint16_t code : keep) {
        const int first = FindFirst(code);
        if (first < 0) continue;
        kept.level1Codes.push_back(code);
        kept.level1ChildCounts.push_back(full.level1ChildCounts[first]);
        // Starts are recomputed from the current output size, which closes the gaps left by
        // dropped characters.
        kept.level1ChildStarts.push_back(static_cast<std::int32_t>(kept.level2Codes.size()));
        kept.unigrams.push_back(full.unigrams[first]);
        kept.initialUnigrams.push_back(full.initialUnigrams[first]);
        const std::int32_t start = full.level1ChildStarts[first];
        for (std::int32_t s = start; s < start + full.level1ChildCounts[first]; ++s) {
            kept.level2Codes.push_back(full.level2Codes[s]);
            kept.level2InnerBigrams.push_back(full.level2InnerBigrams[s]);
            kept.level2InitialBigrams.push_back(full.level2InitialBigrams[s]);
            kept.level2ChildCounts.push_back(full.level2ChildCounts[s]);
            kept.level2ChildStarts.push_back(static_cast<std::int32_t>(kept.level3Codes.size()));
            const std::int32_t thirdStart = full.level2ChildStarts[s];
            for (std::int32_t r = thirdStart; r < thirdStart + full.level2ChildCounts[s]; ++r) {
                kept.level3Codes.push_back(full.level3Codes[r]);
                kept.level3Values.push_back(full.level3Values[r]);
            }
        }
    }
    // Replaced only now: full refers to tables_, and FindFirst searches it during the loop.
    tables_ = std::move(kept);
}

void ContextDictionary::Write(const std::string& path) const {
    if (!loaded_) return;
    const ContextDictionaryTables& t = tables_;
    const auto l1 = static_cast<std::int16_t>(t.level1Codes.size());
    std::int32_t l2 = 0, l3 = 0;
    for (std::size_t i = 0; i < t.level1Codes.size(); ++i) {
        const std::int32_t count = t.level1ChildCounts[i];
        l2 += count;
        if (count == 0) continue;
        const std::int32_t s = t.level1ChildStarts[i];
        const std::int32_t last = s + count - 1;
        // The span from the first child's start to the last child's end counts the third-level
        // entries. Children with counts 2, 3, 1 from start 10 end at 16, which gives 6. This
        // relies on contiguous runs, and an entry without children is skipped because it has no
        // last child.
        l3 += t.level2ChildCounts[last] + t.level2ChildStarts[last] - t.level2ChildStarts[s];
    }
    ByteWriter out;
    // The text is written without its terminating NUL.
    out.WriteBytes({reinterpret_cast<const std::uint8_t*>(kWrittenMagic), sizeof(kWrittenMagic) - 1});
    out.Write(t.bodySize);
    out.Write(l1);
    out.Write(l2);
    out.Write(l3);
    out.WriteArray(std::span(t.unigrams));
    out.WriteArray(std::span(t.initialUnigrams));
    out.WriteArray(std::span(t.bigramTable));
    out.WriteArray(std::span(t.trigramTable));
    out.WriteArray(std::span(t.level1Codes));
    out.WriteArray(std::span(t.level1ChildCounts));
    out.WriteArray(std::span(t.level1ChildStarts));
    out.WriteArray(std::span(t.level2Codes));
    out.WriteArray(std::span(t.level2InnerBigrams));
    out.WriteArray(std::span(t.level2InitialBigrams));
    // At level 2 the starts precede the counts, the reverse of level 1.
    out.WriteArray(std::span(t.level2ChildStarts));
    out.WriteArray(std::span(t.level2ChildCounts));
    out.WriteArray(std::span(t.level3Codes));
    out.WriteArray(std::span(t.level3Values));
    if (!WriteFileAtomically(path, out.Bytes())) VELMORA_THROW(ContextException, "cannot write " + path);
}

}  // namespace velmora
