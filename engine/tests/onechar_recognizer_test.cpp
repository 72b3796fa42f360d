// The one-character recognizer on the test model set, whose classifiers know a few hand-drawn
// characters: recognition, the admitted characters, fixed character sets, the point list, load
// failures and writing the models back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "EngineFixture.h"
#include "HandDrawnClassifierModel.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"

namespace velmora {
namespace {

using testing::HandDrawnCharacter;
using testing::HandDrawnCharacters;

// Shift_JIS codes with the lead byte in the high half, so the text "\x88\xEA" used further down
// names kOne.
constexpr std::uint16_t kOne = 0x88EA;    // kanji "one"
constexpr std::uint16_t kTen = 0x8F5C;    // kanji "ten"
constexpr std::uint16_t kMouth = 0x8CFB;  // kanji "mouth"
constexpr std::uint16_t kKu = 0x82AD;     // hiragana
constexpr std::uint16_t kDigitOne = 0x8250;

// Throws for an unknown code, so a wrong constant in a test ends that test instead of handing back
// a reference to nothing.
const HandDrawnCharacter& Drawing(std::uint16_t code) {
    for (const HandDrawnCharacter& c : HandDrawnCharacters())
        if (c.code == code) return c;
    throw std::logic_error("no drawing");
}

// The drawing as engine strokes, moved and scaled the way another writer's ink would be.
std::vector<Stroke> StrokesOf(const HandDrawnCharacter& character, int scale = 1, int shift = 0) {
    // Scaling comes before shifting: at scale 3 and shift 200 a coordinate of 20 becomes 260. The
    // number of strokes and their order stay as drawn.
    std::vector<Stroke> strokes(character.strokes.size());
    for (std::size_t s = 0; s < strokes.size(); ++s)
        for (const InkPoint& p : character.strokes[s])
            strokes[s].points.push_back({p.x * scale + shift, p.y * scale + shift});
    return strokes;
}

class OneCharacterRecognizerTest : public testing::EngineFixture {
protected:
    // The base class goes first because the recognizer loads its models in the constructor, which
    // takes no path. The load result can therefore be checked right after construction, and a
    // failed load stops the test here.
    void SetUp() override {
        EngineFixture::SetUp();
        recognizer_ = std::make_unique<VelmoraCharacterRecognizer>();
        ASSERT_FALSE(recognizer_->HasLoadFailed());
    }

    // Runs one recognition and returns its codes best first. The result also stays in the
    // recognizer, so a test can call Codes() again afterwards without another run.
    std::vector<std::uint16_t> Recognize(const HandDrawnCharacter& character, int scale = 1, int shift = 0) {
        const std::vector<Stroke> strokes = StrokesOf(character, scale, shift);
        recognizer_->RecognizeStrokes(strokes.data(), static_cast<int>(strokes.size()));
        return Codes();
    }
    // The list is as long as the candidate count, with unused places left in as 0. Candidate codes
    // are signed 16-bit values: 0x88EA is held as -30486, and the cast turns it back into the code
    // the tests compare with.
    std::vector<std::uint16_t> Codes() const {
        std::vector<std::uint16_t> codes;
        for (const RecognizerCandidate& c : recognizer_->Candidates())
            codes.push_back(static_cast<std::uint16_t>(c.code));
        return codes;
    }
    // The non-zero codes, as a set.
    static std::set<std::uint16_t> Made(const std::vector<std::uint16_t>& codes) {
        // Dropping the zeros leaves the characters that were really proposed. The set loses the
        // ranking, so tests that care about the first place look at Codes() instead.
        std::set<std::uint16_t> made;
        for (std::uint16_t c : codes)
            if (c != 0) made.insert(c);
        return made;
    }

    std::unique_ptr<VelmoraCharacterRecognizer> recognizer_;
};

TEST_F(OneCharacterRecognizerTest, EveryDrawingComesBackAsItselfFirst) {
    struct Case {
        int scale, shift;
    };
    // The same ink is tried as drawn and again at three times the size and moved by 200, so a
    // match that depended on absolute position or size would fail in the second round.
    for (const Case& placement : {Case{1, 0}, Case{3, 200}}) {
        for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
            const std::vector<std::uint16_t> codes = Recognize(character, placement.scale, placement.shift);
            // Ten is the candidate count of a recognizer on which SetCandidateCount was not
            // called. The assertion also guards codes[0] below.
            ASSERT_EQ(codes.size(), 10u);
            EXPECT_EQ(codes[0], character.code) << character.utf8 << " scale " << placement.scale;
        }
    }
}

TEST_F(OneCharacterRecognizerTest, CandidatesCarryBothScoresAndTheirCombinationBestFirst) {
    Recognize(Drawing(kMouth));
    const auto candidates = recognizer_->Candidates();
    const RecognizerCandidate& best = candidates[0];
    EXPECT_EQ(best.codeHigh, kMouth >> 8);
    EXPECT_EQ(best.codeLow, kMouth & 0xFF);
    int made = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const RecognizerCandidate& c = candidates[i];
        // Code 0 marks an unused place, and its combined score must be exactly 0.0. The score
        // alone cannot mark it, since the order of real candidates rests on values that may be
        // negative.
        if (c.code == 0) {
            EXPECT_EQ(c.combinedScore, 0.0) << i;
            continue;
        }
        ++made;
        EXPECT_GE(c.onlineScore, 0) << i;
        EXPECT_GE(c.offlineScore, 0) << i;
        // The combination is computed again from the two stored scores, so a candidate whose
        // scores were taken from different classes would show up here.
        EXPECT_DOUBLE_EQ(c.combinedScore,
                         CombineScores(static_cast<int>(c.onlineScore), static_cast<int>(c.offlineScore)));
        if (i > 0) {
            EXPECT_LE(c.combinedScore, candidates[i - 1].combinedScore) << i;
        }
    }
    EXPECT_GT(made, 1) << "other classes come behind the best one";
    // The classifiers know no characters beyond the drawings, so more candidates than drawings
    // would mean that a class was listed twice.
    EXPECT_LE(made, static_cast<int>(HandDrawnCharacters().size()));

    const int n = recognizer_->CandidateCount();
    std::vector<char> bytes(2 * n);
    std::vector<std::uint16_t> codes(n);
    // The score array has three runs of n values with one extra value after the first: combined
    // scores from 0, a repeat of the best one at n, online scores from n + 1 and offline scores
    // from 2n + 1. For n = 10 that is 31 values, with the online run at 11 and the offline run at
    // 21.
    std::vector<double> scores(3 * n + 1);
    recognizer_->GetCandidates(bytes.data(), codes.data(), scores.data());
    for (int i = 0; i < n; ++i) {
        // Plain char may be signed, so a lead byte such as 0x8C would compare as a negative number
        // without the cast.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[2 * i]), candidates[i].codeHigh);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[2 * i + 1]), candidates[i].codeLow);
        EXPECT_EQ(codes[i], static_cast<std::uint16_t>(candidates[i].code));
        EXPECT_EQ(scores[i], candidates[i].combinedScore);
        EXPECT_EQ(scores[n + 1 + i], candidates[i].onlineScore);
        EXPECT_EQ(scores[2 * n + 1 + i], candidates[i].offlineScore);
    }
    EXPECT_EQ(scores[n], scores[0]);
}

TEST_F(OneCharacterRecognizerTest, FewerCandidatesKeepTheBestOfTheLongerList) {
    const std::vector<std::uint16_t> ten = Recognize(Drawing(kTen));
    // A new count clears the candidates, so the drawing is recognised a second time; the longer
    // result is already copied into ten.
    recognizer_->SetCandidateCount(2);
    EXPECT_EQ(Recognize(Drawing(kTen)), (std::vector<std::uint16_t>{ten[0], ten[1]}));
}

TEST_F(OneCharacterRecognizerTest, ChangingTheCandidateCountClearsTheCandidates) {
    Recognize(Drawing(kKu));
    // Ten is the count already in force. Setting it again must leave the last result alone, while
    // the change to 25 below replaces it with 25 empty places.
    recognizer_->SetCandidateCount(10);
    EXPECT_EQ(Codes()[0], kKu) << "the same count keeps the candidates";
    recognizer_->SetCandidateCount(25);
    EXPECT_EQ(Codes(), std::vector<std::uint16_t>(25, 0));
    recognizer_->SetCandidateCount(0);
    EXPECT_TRUE(Codes().empty());
    // Nothing can be kept, not even the fallback; the ranking takes nothing.
    Recognize(Drawing(kKu));
    EXPECT_TRUE(Codes().empty());
    Stroke dot;
    dot.points = {{5, 5}};
    recognizer_->RecognizeStrokes(&dot, 1);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(OneCharacterRecognizerTest, OnlyAdmittedCharactersAreCandidates) {
    const std::vector<std::uint16_t> kanji{kOne, kMouth, kTen};
    struct Case {
        const char* what;
        std::vector<FilterRequest> filters;
        std::set<std::uint16_t> allowed;
    };
    const std::vector<std::uint16_t> custom{kKu, kDigitOne};
    // A request with category 0 carries custom codes, the others name a category and leave the
    // codes empty. Requests in one list add up: the second case admits the custom hiragana and the
    // digits.
    const Case cases[] = {
        {"kanji only", {{kJis1Kanji, {}}}, {kOne, kMouth, kTen}},
        {"custom codes and digits", {{0, custom}, {kNumeric, {}}}, {kKu, kDigitOne}},
        {"hiragana", {{kHiragana, {}}}, {kKu, 0x82B5}},
    };
    for (const Case& c : cases) {
        // The cases share one recognizer, so each call must replace the filters of the case
        // before; kanji left over from the first case would break the third.
        recognizer_->ApplyFilters(c.filters);
        for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
            const std::set<std::uint16_t> made = Made(Recognize(character));
            // Ink of a character outside the filter still gets an answer, namely the nearest
            // admitted characters, so the list may not be empty here.
            ASSERT_FALSE(made.empty()) << c.what << " " << character.utf8;
            for (std::uint16_t code : made)
                EXPECT_TRUE(c.allowed.count(code)) << c.what << " gave " << std::hex << code;
            // When the drawn character is itself admitted, the filter must not cost it the first
            // place. Codes() still holds the run made above.
            if (c.allowed.count(character.code)) {
                EXPECT_EQ(Codes()[0], character.code) << c.what << " " << character.utf8;
            }
        }
    }
}

TEST_F(OneCharacterRecognizerTest, AllCategoriesOffAdmitsEverything) {
    // Categories are numbered from 1, and 0 is kept for custom codes in a filter request. With
    // none switched on and no custom codes there is no restriction, which is different from
    // admitting nothing.
    for (int c = 1; c <= kCategoryCount; ++c) recognizer_->SetCategory(c, false);
    for (int c = 1; c <= kCategoryCount; ++c) EXPECT_FALSE(recognizer_->GetCategory(c));
    EXPECT_EQ(Recognize(Drawing(kKu))[0], kKu);
    recognizer_->AddCustomFilterCodes("\x88\xEA");  // one
    // One custom code is enough to bring the restriction back, even with the categories off: the
    // ink is a hiragana, yet the kanji is the sole answer.
    EXPECT_EQ(Made(Recognize(Drawing(kKu))), (std::set<std::uint16_t>{kOne}));
    EXPECT_STREQ(recognizer_->GetCustomFilter(), "\x88\xEA");
    recognizer_->ClearCustomFilter();
    // A cleared filter reads back as a null pointer, so callers must test for null before they
    // treat the result as text.
    EXPECT_EQ(recognizer_->GetCustomFilter(), nullptr);
    EXPECT_EQ(Recognize(Drawing(kKu))[0], kKu);
}

TEST_F(OneCharacterRecognizerTest, WhenNoClassSurvivesTheFirstAdmittedCharacterStandsIn) {
    // A lone dot is far shorter than the template of "mouth": the online prefilter passes no
    // class, so neither classifier proposes one.
    Stroke dot;
    dot.points = {{50, 50}};
    struct Case {
        const char* custom;
        std::uint16_t expected;
    };
    for (const Case& c : {Case{"\x8C\xFB", kMouth}}) {
        // Categories and custom codes are both reset before the code is added, which leaves the
        // expected character as the one admitted character and so as the first.
        recognizer_->ClearCustomFilter();
        for (int category = 1; category <= kCategoryCount; ++category) recognizer_->SetCategory(category, false);
        recognizer_->AddCustomFilterCodes(c.custom);
        recognizer_->RecognizeStrokes(&dot, 1);
        const auto candidates = recognizer_->Candidates();
        // Candidate codes are signed, so the expected value is narrowed the same way: 0x8CFB
        // becomes -29445.
        EXPECT_EQ(candidates[0].code, static_cast<std::int16_t>(c.expected)) << c.custom;
        EXPECT_EQ(candidates[0].codeHigh, c.expected >> 8);
        EXPECT_EQ(candidates[0].onlineScore, 3000);
        EXPECT_EQ(candidates[0].offlineScore, 3000);
        EXPECT_NEAR(candidates[0].combinedScore, -3393.36, 1e-9);
        for (std::size_t i = 1; i < candidates.size(); ++i) EXPECT_EQ(candidates[i].code, 0) << i;
    }
}

TEST_F(OneCharacterRecognizerTest, FixedCharacterSetsRestrictBothModels) {
    struct Case {
        const char* text;
        std::set<std::uint16_t> admitted;
    };
    const Case cases[] = {
        {"\x88\xEA\x88\xEA\x8F\x5C", {kOne, kTen}},  // a repeated character counts once
        {"\x82\xAD", {kKu}},
    };
    for (const Case& c : cases) {
        recognizer_->SetRecognitionCodes(c.text);
        ASSERT_FALSE(recognizer_->HasLoadFailed());
        // The class count is taken from the offline model itself, which shows that the model was
        // cut down and the characters were not just filtered out of the answers. The first text
        // has three characters but leaves two classes.
        EXPECT_EQ(recognizer_->GetOfflineRecognizer()->ClassCount(), static_cast<int>(c.admitted.size())) << c.text;
        for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
            const std::set<std::uint16_t> made = Made(Recognize(character));
            ASSERT_FALSE(made.empty()) << c.text << " " << character.utf8;
            for (std::uint16_t code : made) EXPECT_TRUE(c.admitted.count(code)) << std::hex << code;
            if (c.admitted.count(character.code)) {
                EXPECT_EQ(Codes()[0], character.code) << character.utf8;
            }
        }
    }
    // A new fixed set starts from the full models again.
    recognizer_->SetRecognitionCodes("\x8C\xFB");
    // "Mouth" was in neither earlier text, so it could not come back if the new set were cut from
    // the models already reduced.
    EXPECT_EQ(Recognize(Drawing(kMouth))[0], kMouth);
}

TEST_F(OneCharacterRecognizerTest, AFixedSetWithoutKnownCharactersAdmitsNothingUntilTheNextFilterChange) {
    for (const char* text : {"", "\x82\xA0"}) {  // empty, and a hiragana the models do not know
        recognizer_->SetRecognitionCodes(text);
        const std::vector<Stroke> strokes = StrokesOf(Drawing(kKu));
        // The point list is used directly because this call reports success. It returns true even
        // though no candidate comes out: the ink was processed, and merely nothing was admitted.
        ASSERT_TRUE(recognizer_->RecognizePointList([&] {
            RawPointList list;
            recognizer_->StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), list);
            return list;
        }()));
        EXPECT_EQ(Codes(), std::vector<std::uint16_t>(10, 0)) << "no candidate at all, not even the fallback";
        // Clearing the custom filter counts as a filter change even when there was none to clear.
        // The admitted characters are worked out anew, and since no filter is set the drawing is
        // recognised again.
        recognizer_->ClearCustomFilter();
        EXPECT_EQ(Recognize(Drawing(kKu))[0], kKu);
    }
}

TEST_F(OneCharacterRecognizerTest, PointListMarksStrokesAndRepeatsLonePoints) {
    std::vector<Stroke> strokes(4);
    // Coordinates are cut to 16 bits in the list: 70000 arrives as 4464 and -70000 as -4464.
    strokes[0].points = {{70000, -70000}};
    strokes[1].points = {};
    strokes[2].points = {{1, 2}, {3, 4}, {5, 6}};
    strokes[3].points = {{7, 8}, {9, 10}};
    RawPointList list;
    recognizer_->StrokesToPointList(strokes.data(), 4, list);
    struct Expected {
        int x, y, state;
    };
    // State 2 opens a stroke, 0 continues it and 4 closes it. A lone point is written twice so
    // that its stroke has both an opening and a closing entry, and the empty stroke leaves no
    // trace: 2 + 0 + 3 + 2 = 7 entries.
    const Expected expected[] = {{70000 - 65536, -70000 + 65536, 2},
                                 {70000 - 65536, -70000 + 65536, 4},
                                 {1, 2, 2},
                                 {3, 4, 0},
                                 {5, 6, 4},
                                 {7, 8, 2},
                                 {9, 10, 4}};
    ASSERT_EQ(list.count, 7);
    for (int i = 0; i < list.count; ++i) {
        EXPECT_EQ(list.points[i].x, expected[i].x) << i;
        EXPECT_EQ(list.points[i].y, expected[i].y) << i;
        EXPECT_EQ(list.points[i].state, expected[i].state) << i;
    }
    // The same list is filled again, so the count must be reset and not added to the seven entries
    // from before.
    recognizer_->StrokesToPointList(strokes.data(), 0, list);
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(recognizer_->RecognizePointList(list)) << "an empty list recognises nothing";
}

TEST_F(OneCharacterRecognizerTest, OnePointStrokesTakePartInRecognition) {
    // "ten" with a lone point before it still reads as a character of the model.
    std::vector<Stroke> strokes = StrokesOf(Drawing(kTen));
    Stroke dot;
    dot.points = {{90, 10}};
    // The dot goes in as the last stroke of the ink.
    strokes.push_back(dot);
    recognizer_->RecognizeStrokes(strokes.data(), static_cast<int>(strokes.size()));
    // Any character will do here: the point is that a one-point stroke neither stops the
    // recognition nor empties the first place.
    EXPECT_NE(Codes()[0], 0);
}

TEST_F(OneCharacterRecognizerTest, WritesEveryClassifierFileIntoTheFolder) {
    testing::TempFolder written;
    // The folder is passed with its trailing slash, as in the tests below.
    recognizer_->WriteDictionaries((written.Path() + "/").c_str());
    // These files are checked for existence alone. The byte comparison is kept for the tables in
    // the second loop.
    for (const char* name : {kOnlineTemplateFileName, kOfflineFineFileName, kOfflineCoarseFileName,
                             kOfflineCoarseCFileName, kOfflineCoarseDCFileName})
        EXPECT_TRUE(std::filesystem::exists(written.File(name))) << name;
    // The tables that recognition did not change come back byte for byte.
    for (const char* name : {kOnlineClassMapFileName, kOfflineIndexFileName, kPrivateCharacterFileName})
        EXPECT_EQ(ReadWholeFile(written.File(name)), ReadWholeFile(models_.File(name))) << name;
}

TEST_F(OneCharacterRecognizerTest, AFileThatCannotBeWrittenRaises) {
    EXPECT_THROW(recognizer_->WriteDictionaries((models_.Path() + "/no/such/folder/").c_str()), RecognizerException);
    // A folder in the place of a file: the online model is written, the next file is not.
    for (const char* blocked : {kOfflineIndexFileName, kOfflineCoarseCFileName, kPrivateCharacterFileName}) {
        testing::TempFolder written;
        // A directory under the file's own name makes opening it for writing fail whatever rights
        // the test runs with, and it picks out exactly one file of the set.
        std::filesystem::create_directory(written.File(blocked));
        EXPECT_THROW(recognizer_->WriteDictionaries((written.Path() + "/").c_str()), RecognizerException) << blocked;
        // Writing is not undone on failure: the files written before the blocked one stay in the
        // folder, so after an exception the folder may hold part of a set.
        EXPECT_TRUE(std::filesystem::exists(written.File(kOnlineClassMapFileName))) << blocked;
    }
}

// Takes the name of the model file to remove as its parameter and builds no recognizer in SetUp,
// since the file has to be gone before the constructor runs.
class OneCharacterRecognizerLoadTest : public testing::EngineFixture,
                                       public ::testing::WithParamInterface<std::string> {};

TEST_P(OneCharacterRecognizerLoadTest, AMissingModelFailsTheRecognizerButFiltersStillWork) {
    // Must come before the recognizer is constructed, because that is when the files are loaded.
    RemoveModel(GetParam());
    VelmoraCharacterRecognizer recognizer;
    EXPECT_TRUE(recognizer.HasLoadFailed());
    const std::vector<Stroke> strokes = StrokesOf(Drawing(kOne));
    RawPointList list;
    recognizer.StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), list);
    EXPECT_FALSE(recognizer.RecognizePointList(list));
    recognizer.SetRecognitionCodes("\x88\xEA");
    // Asking for a fixed set does not make a failed recognizer usable: the failure stays flagged
    // for later calls.
    EXPECT_TRUE(recognizer.HasLoadFailed());
    testing::TempFolder written;
    // Unlike a file that cannot be written, this raises nothing. The call returns quietly, and the
    // empty folder is the one sign that no models were there.
    recognizer.WriteDictionaries((written.Path() + "/").c_str());
    EXPECT_TRUE(std::filesystem::is_empty(written.Path())) << "a failed recognizer writes nothing";
    // The category switches do not depend on the models. Turning hiragana off sticks and leaves
    // katakana at its initial setting of on.
    recognizer.SetHiragana(false);
    EXPECT_FALSE(recognizer.GetHiragana());
    EXPECT_TRUE(recognizer.GetKatakana());
}

// The names come from the list of stored character models, so a file added to that group gets its
// own run of the test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryClassifierFile, OneCharacterRecognizerLoadTest,
                         ::testing::ValuesIn(StoredFileNames(ModelGroup::Character)));

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A registered private character: the cross of the test models at 0xF040, under a user value.
class PrivateCharacterCategoryTest : public testing::EngineFixture {
protected:
    // Replaces the private-character file in the model folder, so it has to be called before a
    // recognizer is constructed. The user value doubles as a category number: the tests pass
    // kPunctuation or kSymbol.
    void Register(std::int32_t userValue) {
        const std::vector<PrivateCharacterSample> samples{
            {{{{20, 20}, {80, 80}}, {{80, 20}, {20, 80}}}, kCross, userValue}};
        // A failed assertion leaves this helper but not the test that called it, which then goes
        // on with the old file.
        ASSERT_TRUE(WritePrivateCharacterFile(models_.File(kPrivateCharacterFileName), samples));
    }
    std::set<std::uint16_t> Candidates(VelmoraCharacterRecognizer& recognizer, std::uint16_t drawing) {
        const std::vector<Stroke> strokes = StrokesOf(Drawing(drawing));
        recognizer.RecognizeStrokes(strokes.data(), static_cast<int>(strokes.size()));
        std::set<std::uint16_t> codes;
        // Unused places are dropped, so the tests can compare with the exact set of proposed
        // characters.
        for (const RecognizerCandidate& c : recognizer.Candidates())
            if (c.code != 0) codes.insert(static_cast<std::uint16_t>(c.code));
        return codes;
    }
    static constexpr std::uint16_t kCross = 0xF040;
    const std::vector<FilterRequest> punctuation_{{kPunctuation, {}}};
};

TEST_F(PrivateCharacterCategoryTest, TheCategoryOfItsUserValueAdmitsIt) {
    Register(kPunctuation);
    VelmoraCharacterRecognizer recognizer;
    ASSERT_FALSE(recognizer.HasLoadFailed());
    ASSERT_EQ(recognizer.PrivateCharacters().size(), 1u);
    // The models know no punctuation: the registered cross is all the category admits.
    recognizer.ApplyFilters(punctuation_);
    // The ink is the kanji "one", which punctuation does not admit, so the cross is the only
    // possible answer however little it resembles the ink.
    EXPECT_EQ(Candidates(recognizer, kOne), (std::set<std::uint16_t>{kCross}));
    // The reverse check: under a category other than its user value the registered character must
    // disappear.
    recognizer.ApplyFilters(std::vector<FilterRequest>{{kHiragana, {}}});
    EXPECT_EQ(Candidates(recognizer, 0x82B5).count(kCross), 0u);
}

TEST_F(PrivateCharacterCategoryTest, AnotherUserValueLeavesTheCategoryWithoutClasses) {
    Register(kSymbol);
    VelmoraCharacterRecognizer recognizer;
    // Taken before any filter is applied, as the yardstick for the filtered run below.
    const std::set<std::uint16_t> unrestricted = Candidates(recognizer, kOne);
    recognizer.ApplyFilters(punctuation_);
    EXPECT_EQ(Candidates(recognizer, kOne), unrestricted) << "nothing restricts";
    // Guards the comparison above: with a single candidate, two equal sets would say little about
    // a missing restriction.
    EXPECT_GT(unrestricted.size(), 1u);
}

TEST_F(PrivateCharacterCategoryTest, FixedCharacterSetsKeepTheRegisteredCharactersThatSurvive) {
    Register(kPunctuation);
    VelmoraCharacterRecognizer recognizer;
    // Text holds the lead byte first, so 0xF040 is written F0 40. The set keeps a class for the
    // cross and also its entry among the registered characters, which still ties it to its
    // category.
    recognizer.SetRecognitionCodes("\x88\xEA\xF0\x40");  // one, cross
    ASSERT_EQ(recognizer.PrivateCharacters().size(), 1u);
    recognizer.ApplyFilters(punctuation_);
    EXPECT_EQ(Candidates(recognizer, kOne), (std::set<std::uint16_t>{kCross}));

    // Without the cross the kept list would be empty, and the old one stays; the cross has no
    // class any more, so the category admits nothing of the models.
    recognizer.SetRecognitionCodes("\x88\xEA");
    EXPECT_EQ(recognizer.PrivateCharacters().size(), 1u);
    recognizer.ApplyFilters(punctuation_);
    // A category that admits no class restricts nothing, and "one" is the single class left in the
    // reduced models, so it alone comes back.
    EXPECT_EQ(Candidates(recognizer, kOne), (std::set<std::uint16_t>{kOne}));
}

}  // namespace
}  // namespace velmora
