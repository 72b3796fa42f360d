/*
 * Exercises a three-level character tree that scores how likely a code is after the two before it,
 * using a small image written to disk for each fixture test. Lookups go from a first code to its
 * run of children in level 2, and from there to a run in level 3; the stored values are indexes
 * into two tables of log probabilities. The tests follow the back-off between levels, the
 * insertion of words, the reload that restricting performs, and the encoding, decoding and writing
 * of the tables. Each change must leave runs sorted and contiguous, because searches and the
 * encoder depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Common/ByteCursor.h"
#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "TempFolder.h"

namespace velmora {
namespace {

// Codes of the fixture: "ｏ" "ｒ" (the reference bigram), "文" "部" "省" (the reference trigram).
constexpr std::uint16_t kO = 0x828F, kR = 0x8292, kBun = 0x95B6, kBu = 0x9594, kSho = 0x8FC8;
// Hiragana "あ" "い" "う", unknown to the fixture.
constexpr std::uint16_t kA = 0x82A0, kI = 0x82A2, kU = 0x82A4;

// Level 1: ｏ, 部, 文 (sorted by code). ｏ→ｒ; 部→省; 文→部→省 with trigram value 7, and 文→部→ｒ
// with value 3 (so that re-registering it visibly changes the value).
ContextDictionaryTables FixtureTables() {
    // Child starts are running sums of the child counts: counts 1, 1, 1 give starts 0, 1, 2. In
    // level 2 the first two entries have no children, so the run of 文→部 also starts at 0.
    ContextDictionaryTables t;
    t.level1Codes = {kO, kBu, kBun};
    t.level1ChildCounts = {1, 1, 1};
    t.level1ChildStarts = {0, 1, 2};
    t.unigrams = {-5.0f, -6.0f, -7.0f};
    t.initialUnigrams = {-8.0f, -9.0f, -10.0f};
    // Parallel arrays, one slot per bigram in the order of their parents: slot 0 is ｏ→ｒ, slot 1 is
    // 部→省, slot 2 is 文→部. Inner and initial indexes differ by one so that a test can tell which of
    // them was used.
    t.level2Codes = {kR, kSho, kBu};
    t.level2InnerBigrams = {10, 20, 30};
    t.level2InitialBigrams = {11, 21, 31};
    t.level2ChildCounts = {0, 0, 2};
    t.level2ChildStarts = {0, 0, 0};
    t.level3Codes = {kR, kSho};
    t.level3Values = {3, 7};
    // Each slot holds a different value, so a score reveals the index behind it: bigram index 20
    // gives -2.0, 21 gives -2.1, and trigram index 7 gives -0.07.
    for (std::size_t i = 0; i < kBigramTableSize; ++i) t.bigramTable[i] = -static_cast<float>(i) / 10.0f;
    for (std::size_t i = 0; i < kTrigramTableSize; ++i) t.trigramTable[i] = -static_cast<float>(i) / 100.0f;
    return t;
}

std::string SjisText(std::initializer_list<std::uint16_t> codes) {
    std::string text;
    // High byte first, as the codes are read back: 0x82A0 becomes the bytes 82 A0. A code with a
    // zero low byte would end the text early once it is passed on through c_str().
    for (std::uint16_t c : codes) {
        text.push_back(static_cast<char>(c >> 8));
        text.push_back(static_cast<char>(c & 0xFF));
    }
    return text;
}

class ContextDictionaryTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a test may overwrite the image
    // without affecting the others. The fatal assertion keeps a test body from running when the
    // image could not be written.
    void SetUp() override {
        base_ = dir_.File(kContextDictionaryFileName);
        ASSERT_TRUE(WriteContextDictionaryImage(ModelImagePath(base_), FixtureTables()));
    }
    testing::TempFolder dir_;
    std::string base_;
};

// Without tables the score is a neutral 0, even for 0xF140, which lies between two codes that a
// loaded dictionary scores as user-defined. Registering a word does not start a tree either.
TEST(ContextDictionaryEmpty, ScoresZeroForEverything) {
    ContextDictionary empty;
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_EQ(empty.LogProbability(0, 0, kA), 0.0);
    EXPECT_EQ(empty.LogProbability(kA, kI, 0xF140), 0.0);
    EXPECT_EQ(empty.TransitionScore(kA, kI), 0.0);
    empty.AddWord(SjisText({kA, kI, kU}).c_str());
    EXPECT_TRUE(empty.Tables().level1Codes.empty());
}

TEST_F(ContextDictionaryTest, LogProbabilityBacksOffFromTrigramToUnigram) {
    ContextDictionary d(base_);
    const auto& t = FixtureTables();
    struct Case {
        const char* name;
        std::uint16_t a, b, c;
        double expected;
    };
    // The trigram is tried first, then the bigram, then the unigram. For (ｏ, 部, 省) the only child
    // of ｏ is ｒ, so the trigram fails and the inner index 20 of 部→省 gives -2.0. With 0 as the
    // first code the same pair uses its initial index 21, giving -2.1. Two zeros mean that the
    // text starts here, and select the initial unigram. A user-defined code overrides all of this,
    // whether it is the current character or one before it.
    const Case cases[] = {
        {"known trigram wins over its known bigram", kBun, kBu, kSho, t.trigramTable[7]},
        {"trigram unknown: inner bigram", kO, kBu, kSho, t.bigramTable[20]},
        {"text start with one character before: initial bigram", 0, kBu, kSho, t.bigramTable[21]},
        {"text start: initial unigram", 0, 0, kBun, t.initialUnigrams[2]},
        {"text start, unknown character", 0, 0, kA, kUnknownInitialLogProbability},
        {"bigram unknown: unigram", kA, kBu, kBun, t.unigrams[2]},
        {"initial bigram unknown: unigram", 0, kA, kO, t.unigrams[0]},
        {"nothing known", kA, kI, kU, kUnknownLogProbability},
        {"user-defined current", kBun, kBu, 0xF040, kUserDefinedLogProbability},
        {"user-defined before", 0xF9FC, kBu, kSho, kUserDefinedLogProbability},
        {"just below the user-defined area", kA, kI, 0xF03F, kUnknownLogProbability},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(d.LogProbability(c.a, c.b, c.c), c.expected) << c.name;
    // The transition score of a pair uses the initial index, 21, and not the inner index, 20.
    EXPECT_DOUBLE_EQ(d.TransitionScore(kBu, kSho), t.bigramTable[21]);
}

TEST_F(ContextDictionaryTest, OnePreparedPrefixServesEveryThirdCharacter) {
    ContextDictionary d(base_);
    ContextDictionary empty;
    // Covers text start, codes known at different levels, an unknown one and a user-defined one.
    // All 8 x 8 x 8 = 512 triples are compared for both dictionaries, and exactly: the prepared
    // path must yield the same double as the direct one.
    const std::uint16_t codes[] = {0, kO, kR, kBun, kBu, kSho, kA, 0xF040};
    for (const ContextDictionary* dictionary : {&d, &empty}) {
        for (const std::uint16_t a : codes) {
            for (const std::uint16_t b : codes) {
                const ContextDictionary::Prefix prefix = dictionary->PreparePrefix(a, b);
                for (const std::uint16_t c : codes)
                    EXPECT_EQ(dictionary->LogProbability(prefix, c, dictionary->FindFirst(c)),
                              dictionary->LogProbability(a, b, c))
                        << std::hex << a << " " << b << " " << c;
            }
        }
    }
    // The prefix stores positions in the tree, not scores: the slot of the pair in level 2 and the
    // slot of its second code in level 1. Such positions are tied to the tables they were looked
    // up in.
    EXPECT_EQ(d.PreparePrefix(kBun, kBu).pair, d.FindBigram(kBun, kBu));
    EXPECT_EQ(d.PreparePrefix(kBun, kBu).second, d.FindFirst(kBu));
}

// New entries take their values from two existing ones: ｏ→ｒ supplies the bigram indexes 10 and 11,
// and 文→部→省 supplies the trigram value 7.
TEST_F(ContextDictionaryTest, DefaultsComeFromTheReferenceEntries) {
    ContextDictionary d(base_);
    EXPECT_EQ(d.DefaultInnerBigram(), 10);
    EXPECT_EQ(d.DefaultInitialBigram(), 11);
    EXPECT_EQ(d.DefaultTrigramValue(), 7);
}

TEST_F(ContextDictionaryTest, DefaultsAreZeroWithoutReferenceEntries) {
    // Only the last link of each reference entry is replaced, and the runs stay sorted, so the
    // image remains valid and the lookups alone fail. The new image must be on disk before the
    // dictionary is constructed, since the constructor loads it.
    ContextDictionaryTables t = FixtureTables();
    t.level2Codes[0] = kA;  // ｏ→あ instead of ｏ→ｒ
    t.level3Codes = {kR, kU};
    ASSERT_TRUE(WriteContextDictionaryImage(ModelImagePath(base_), t));
    ContextDictionary d(base_);
    EXPECT_EQ(d.DefaultInnerBigram(), 0);
    EXPECT_EQ(d.DefaultInitialBigram(), 0);
    EXPECT_EQ(d.DefaultTrigramValue(), 0);
}

TEST_F(ContextDictionaryTest, RegisteringAThreeCharacterWord) {
    ContextDictionary d(base_);
    // A word (あ, い, う) yields the trigram あ→い→う and both bigrams, あ→い and い→う. This makes あ and い
    // first characters, while う appears only as a child.
    d.AddWord(SjisText({kA, kI, kU}).c_str());
    const auto& t = d.Tables();
    const int trigram = d.FindTrigram(kA, kI, kU);
    ASSERT_GE(trigram, 0);
    EXPECT_EQ(t.level3Values[trigram], 7);
    const int first = d.FindBigram(kA, kI);
    ASSERT_GE(first, 0);
    EXPECT_EQ(t.level2InnerBigrams[first], 10);
    EXPECT_EQ(t.level2InitialBigrams[first], 11);
    EXPECT_GE(d.FindBigram(kI, kU), 0);
    EXPECT_LT(d.FindFirst(kU), 0) << "the last character gets no level-1 entry";
    EXPECT_DOUBLE_EQ(d.LogProbability(kA, kI, kU), t.trigramTable[7]);
    // A new first character is stored with the unknown values, in single precision.
    EXPECT_DOUBLE_EQ(d.LogProbability(0, 0, kA), static_cast<float>(kUnknownInitialLogProbability));
    // う→あ is not a bigram, so the lookup falls back to the unigram that あ received when it was
    // registered.
    EXPECT_DOUBLE_EQ(d.LogProbability(kU, kU, kA), static_cast<float>(kUnknownLogProbability));
    // The tree stays sorted and contiguous: it still encodes as a valid image.
    EXPECT_NO_THROW(EncodeContextDictionaryImage(t));
}

TEST_F(ContextDictionaryTest, RegisteringResetsKnownEntriesToTheDefaults) {
    ContextDictionary d(base_);
    ASSERT_DOUBLE_EQ(d.LogProbability(kBun, kBu, kR), FixtureTables().trigramTable[3]);
    // The trigram is already there with value 3, so its score moves from -0.03 to -0.07 in place.
    // Only 部→ｒ is new: it has to go before 省 in the run of 部, because 0x8292 is smaller than
    // 0x8FC8.
    d.AddWord(SjisText({kBun, kBu, kR}).c_str());
    EXPECT_DOUBLE_EQ(d.LogProbability(kBun, kBu, kR), FixtureTables().trigramTable[7]);
    EXPECT_EQ(d.Tables().level3Codes.size(), 2u) << "no new trigram for a known one";
    EXPECT_EQ(d.Tables().level2InnerBigrams[d.FindBigram(kBu, kR)], 10) << "bigram 部ｒ added with defaults";
}

TEST_F(ContextDictionaryTest, ShortAndMalformedWords) {
    ContextDictionary d(base_);
    const auto before = d.Tables().level2Codes.size();
    d.AddWord(SjisText({kA}).c_str());
    d.AddWord("");
    d.AddWord(nullptr);
    EXPECT_EQ(d.Tables().level2Codes.size(), before) << "a word of one character adds no bigram";
    d.AddWord(SjisText({kA, kI}).c_str());
    EXPECT_GE(d.FindBigram(kA, kI), 0) << "a word of two adds (c0, c1, 0)";
    // The word reads as the codes う and 0x8200, since the missing trail byte counts as zero. It is
    // then registered like any other word of two characters.
    const std::string odd = SjisText({kU}) + "\x82";  // a lone lead byte at the end
    d.AddWord(odd.c_str());
    EXPECT_GE(d.FindBigram(kU, 0x8200), 0);
    EXPECT_NO_THROW(EncodeContextDictionaryImage(d.Tables()));
}

TEST_F(ContextDictionaryTest, RestrictionKeepsTheNamedFirstCharactersOnly) {
    ContextDictionary d(base_);
    // The filter acts as a set: the second 文 changes nothing, あ adds nothing, and the result keeps
    // the tree's order, not that of the text.
    const std::string text = SjisText({kBun, kO, kBun, kA});  // repeated and unknown codes
    d.RestrictToCharacters(text.c_str());
    const auto& t = d.Tables();
    EXPECT_EQ(t.level1Codes, (std::vector<std::uint16_t>{kO, kBun}));
    // Dropping 部 also removes its child 省 from level 2. The run of 文 therefore moves from slot 2
    // to slot 1, and its start must be renumbered with it.
    EXPECT_EQ(t.level1ChildStarts, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(t.level2Codes, (std::vector<std::uint16_t>{kR, kBu}));
    EXPECT_EQ(t.level2ChildStarts, (std::vector<std::int32_t>{0, 0}));
    EXPECT_DOUBLE_EQ(d.LogProbability(kBun, kBu, kSho), FixtureTables().trigramTable[7]);
    // 部 is gone as a first character, though it survives as the child of 文. The two roles are
    // stored separately.
    EXPECT_DOUBLE_EQ(d.LogProbability(0, 0, kBu), kUnknownInitialLogProbability);
    EXPECT_NO_THROW(EncodeContextDictionaryImage(t));
}

TEST_F(ContextDictionaryTest, RestrictionReloadsAndDropsRegisteredWords) {
    ContextDictionary d(base_);
    // Each restriction starts again from the image on disk, so words have to be registered after
    // restricting, not before. An empty text means no filter, not an empty tree.
    d.RestrictToCharacters(SjisText({kO}).c_str());
    d.AddWord(SjisText({kO, kA, kI}).c_str());
    ASSERT_GE(d.FindTrigram(kO, kA, kI), 0);
    d.RestrictToCharacters(SjisText({kO}).c_str());
    EXPECT_LT(d.FindTrigram(kO, kA, kI), 0);
    d.RestrictToCharacters("");
    EXPECT_EQ(d.Tables().level1Codes, FixtureTables().level1Codes) << "an empty text reloads the full image";
}

TEST_F(ContextDictionaryTest, WrittenLayoutCarriesCountsThatAgreeWithTheTree) {
    ContextDictionary d(base_);
    d.AddWord(SjisText({kA, kI, kU}).c_str());
    const std::string out = dir_.File("written.res");
    d.Write(out);
    const auto bytes = ReadWholeFile(out);
    ASSERT_TRUE(bytes);
    ByteCursor cursor(*bytes, out);
    ASSERT_EQ(std::memcmp(cursor.ReadBytes(11).data(), "nikei02.tgr", 11), 0);
    // The image has a 68-byte header before its body. The written field keeps the size of the
    // loaded image even though the added word has made the tree larger, so it can't be used to
    // work out the length of this file.
    const auto imageBody = static_cast<std::int32_t>(EncodeContextDictionaryImage(FixtureTables()).size() - 68);
    EXPECT_EQ(cursor.Read<std::int32_t>(), imageBody) << "the body size as read from the image";
    const auto l1 = cursor.Read<std::int16_t>();
    const auto l2 = cursor.Read<std::int32_t>();
    const auto l3 = cursor.Read<std::int32_t>();
    const auto& t = d.Tables();
    EXPECT_EQ(static_cast<std::size_t>(l1), t.level1Codes.size());
    EXPECT_EQ(static_cast<std::size_t>(l2), t.level2Codes.size());
    EXPECT_EQ(static_cast<std::size_t>(l3), t.level3Codes.size());
    // The head takes 25 bytes and the two fixed tables 263168. Each level-1 entry adds 16 bytes,
    // each level-2 entry 12 and each level-3 entry 3. The added word brings the counts to 5, 5 and
    // 3, so the file has 25 + 263168 + 80 + 60 + 9 = 263342 bytes.
    const std::size_t expectedSize = 11 + 4 + 2 + 4 + 4 + 4 * l1 + 4 * l1 + 262144 + 1024 + 2 * l1 + 2 * l1 + 4 * l1 +
                                     2 * l2 + 2 * l2 + 2 * l2 + 4 * l2 + 2 * l2 + 2 * l3 + l3;
    EXPECT_EQ(bytes->size(), expectedSize);
    // Passes the two 4-byte arrays of level 1 and both fixed tables, which come before the level-1
    // codes.
    cursor.Skip(8 * l1 + 262144 + 1024);
    EXPECT_EQ(cursor.ReadArray<std::uint16_t>(l1), t.level1Codes);
}

TEST_F(ContextDictionaryTest, WritingIntoAMissingFolderRaises) {
    ContextDictionary d(base_);
    EXPECT_THROW(d.Write(dir_.File(std::string("missing/") + kContextDictionaryFileName)), ContextException);
    // A dictionary with nothing loaded does not raise, even where a loaded one fails to write.
    ContextDictionary empty;
    EXPECT_NO_THROW(empty.Write(dir_.File(std::string("missing/") + kContextDictionaryFileName)));
}

TEST_F(ContextDictionaryTest, AMissingImageRaisesAndAFailedReloadKeepsTheTree) {
    EXPECT_THROW(ContextDictionary(dir_.File("absent")), ContextException);
    ContextDictionary d(base_);
    // Thirty bytes are less than the header, so decoding fails during the reload. The old tables
    // may be replaced only after decoding has succeeded; otherwise the dictionary would be left
    // empty or half filled.
    ASSERT_TRUE(WriteFileAtomically(ModelImagePath(base_), std::vector<std::uint8_t>(30, 0)));
    EXPECT_THROW(d.RestrictToCharacters(SjisText({kO}).c_str()), ModelFileError);
    EXPECT_EQ(d.Tables().level1Codes, FixtureTables().level1Codes);
    EXPECT_TRUE(d.IsLoaded());
}

TEST(ContextDictionaryImage, RoundTrips) {
    const auto tables = FixtureTables();
    const auto decoded = DecodeContextDictionaryImage(EncodeContextDictionaryImage(tables), "fixture");
    EXPECT_EQ(decoded.level1Codes, tables.level1Codes);
    EXPECT_EQ(decoded.level1ChildStarts, tables.level1ChildStarts);
    EXPECT_EQ(decoded.unigrams, tables.unigrams);
    EXPECT_EQ(decoded.initialUnigrams, tables.initialUnigrams);
    EXPECT_EQ(decoded.level2Codes, tables.level2Codes);
    EXPECT_EQ(decoded.level2InnerBigrams, tables.level2InnerBigrams);
    EXPECT_EQ(decoded.level2InitialBigrams, tables.level2InitialBigrams);
    EXPECT_EQ(decoded.level2ChildCounts, tables.level2ChildCounts);
    EXPECT_EQ(decoded.level3Codes, tables.level3Codes);
    EXPECT_EQ(decoded.level3Values, tables.level3Values);
    EXPECT_EQ(decoded.bigramTable, tables.bigramTable);
    EXPECT_EQ(decoded.trigramTable, tables.trigramTable);
    EXPECT_GT(decoded.bodySize, 0);
}

TEST(ContextDictionaryImage, TruncatedImagesAreRejected) {
    const auto bytes = EncodeContextDictionaryImage(FixtureTables());
    // The first three lengths end before or inside the 68-byte header, 68 leaves a header without
    // a body, and the last two cut the body itself, down to a single missing byte.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{40}, std::size_t{67}, std::size_t{68}, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(DecodeContextDictionaryImage(cut, "cut"), ModelFileError) << "length " << length;
    }
}

TEST(ContextDictionaryImage, InconsistentImagesAreRejected) {
    const auto bytes = EncodeContextDictionaryImage(FixtureTables());
    // Overwrites one 32-bit word of the header in a fresh copy, so each case carries exactly one
    // fault. Word 15 starts at byte 60.
    auto patchWord = [&](int word, std::int32_t value) {
        auto copy = bytes;
        std::memcpy(copy.data() + 4 * word, &value, 4);
        return copy;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
    };
    // The bigram offset in the third case starts four bytes before the end of the body: the start
    // is in range and only a check of the table's end can catch it. The level-1 count is a signed
    // 16-bit number, so 0xFFFF reads as -1, while 30000 is a legal positive value that must be
    // checked against the space available.
    const Case cases[] = {
        {"level-1 codes outside the body", patchWord(13, 1 << 30)},
        {"negative offset", patchWord(10, -8)},
        {"bigram table runs past the body", patchWord(10, static_cast<std::int32_t>(bytes.size() - 68 - 4))},
        {"negative level-1 count", patchWord(15, 0xFFFF)},
        {"level-1 count larger than its tables", patchWord(15, 30000)},
    };
    for (const Case& c : cases) EXPECT_THROW(DecodeContextDictionaryImage(c.image, c.name), ModelFileError) << c.name;

    ContextDictionaryTables broken = FixtureTables();
    broken.level1ChildStarts[2] = 5;  // not contiguous, and beyond level 2
    EXPECT_THROW(EncodeContextDictionaryImage(broken), ModelFileError);
    // Starts again from sound tables, so that the first fault cannot cause the second exception.
    broken = FixtureTables();
    broken.level2ChildCounts[2] = 3;  // more level-3 children than the table holds
    EXPECT_THROW(EncodeContextDictionaryImage(broken), ModelFileError);
}

TEST(ContextDictionaryInsertPosition, ReportsMeetingTheInsertedCode) {
    std::vector<std::string> messages;
    auto previous = SetDiagnosticsHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    const std::vector<std::uint16_t> sorted = {2, 4, 6};
    // The result is the index of the first larger code, which is where the new one goes: 5 belongs
    // before 6, at 2. A code above all others gets the size of the run, 3, and is appended.
    EXPECT_EQ(ContextDictionary::InsertPosition(5, sorted), 2);
    EXPECT_EQ(ContextDictionary::InsertPosition(7, sorted), 3);
    EXPECT_EQ(ContextDictionary::InsertPosition(1, sorted), 0);
    EXPECT_TRUE(messages.empty());
    // Only a run that breaks the tree's order can hold a code that a lookup missed.
    EXPECT_EQ(ContextDictionary::InsertPosition(4, sorted), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"ContextError"}));
    // The hook refers to the local message list, so it must be replaced before that list goes out
    // of scope.
    SetDiagnosticsHook(std::move(previous));
}

TEST(ContextDictionaryFindCode, BinarySearchOverARun) {
    const std::vector<std::uint16_t> run = {3, 5, 8, 13, 21};
    // Finding each element takes the search to both ends and the middle of the run. Misses give
    // -1, for a gap, for a code past the end and for an empty run alike. The run must be sorted.
    for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(ContextDictionary::FindCode(run[i], run), int(i));
    EXPECT_EQ(ContextDictionary::FindCode(4, run), -1);
    EXPECT_EQ(ContextDictionary::FindCode(22, run), -1);
    EXPECT_EQ(ContextDictionary::FindCode(1, {}), -1);
}

}  // namespace
}  // namespace velmora
