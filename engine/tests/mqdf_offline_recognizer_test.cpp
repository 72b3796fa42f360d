/*
 * Tests the offline recognizer against small synthetic models written to a directory of the test's
 * own, from loading through classification to edits that rewrite the files. The fixture writes a
 * model, opens it and runs the first pass; RescoreFine and ScoreClasses then work on the vector
 * which that pass or ComputePrimaryVector left in the recognizer, so one of them must run first.
 * Synthetic classes eight apart share a stroke, which is why ties occur and candidate order
 * decides them. Two tests outside the fixture cover UTF-8 numbering and the projection on their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"
#include "SyntheticOfflineModel.h"

namespace velmora {
namespace {

using testing::DirectionStroke;
using testing::ScopedResourceDirectory;
using testing::SyntheticCharacter;
using testing::SyntheticCode;
using testing::SyntheticOfflineModel;

// Passes three names, yet MissingFilesLeaveItNotLoaded shows that the recognizer also needs the
// coarse and C files, which it has to find itself.
std::unique_ptr<MQDFOfflineRecognizer> Open(const ScopedResourceDirectory& dir) {
    return std::make_unique<MQDFOfflineRecognizer>(
        dir.File(kOfflineFineFileName), dir.File(kOfflineCompressionFileName), dir.File(kOfflineIndexFileName));
}

// Collects the diagnostics texts during one test.
class CapturedMessages {
public:
    CapturedMessages() {
        // The hook captures this, so the object must stay in place until the destructor puts the
        // previous hook back.
        previous_ = SetDiagnosticsHook([this](const std::string& text, const std::string&) { texts.push_back(text); });
    }
    ~CapturedMessages() { SetDiagnosticsHook(previous_); }
    std::vector<std::string> texts;

private:
    DiagnosticsHook previous_;
};

class OfflineRecognizerTest : public ::testing::Test {
protected:
    void Load(int classes) { Load(SyntheticOfflineModel(classes)); }
    void Load(const OfflineModel& model) {
        ASSERT_TRUE(WriteOfflineModel(dir_.Directory(), model));
        recognizer_ = Open(dir_);
        ASSERT_TRUE(recognizer_->IsLoaded());
    }
    // Runs the first pass on the stroke of one direction and returns the classes it wrote. The
    // slots start at -7, which is no class, so one counted but not written would show. The buffer
    // has at least one slot even for a fine N of 0.
    std::vector<std::int32_t> Primary(int direction, int coarseN = 200, int fineN = 70) {
        CharacterPattern pattern = DirectionStroke(direction);
        std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(fineN, 1)), -7);
        const int n = recognizer_->ClassifyPrimary(pattern, out.data(), coarseN, fineN);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    ScopedResourceDirectory dir_;
    std::unique_ptr<MQDFOfflineRecognizer> recognizer_;
};

TEST_F(OfflineRecognizerTest, RecognisesEachDirectionOfItsModel) {
    Load(16);
    EXPECT_EQ(recognizer_->ClassCount(), 16);
    for (int direction = 0; direction < 8; ++direction) {
        std::vector<std::int32_t> classes = Primary(direction);
        ASSERT_EQ(classes.size(), 16u);  // at most fine N candidates: all of them, in candidate order
        std::vector<std::int32_t> all(16);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(classes, all);
        std::vector<std::int32_t> scores(16);
        // Reorders classes in place with the lowest score first and keeps the best 5 of 16.
        const int kept = recognizer_->RescoreFine(classes.data(), scores.data(), 16, 5);
        ASSERT_EQ(kept, 5);
        // Classes d and d + 8 have the same stroke: the earlier one is offered first.
        EXPECT_EQ(classes[0], direction);
        EXPECT_EQ(classes[1], direction + 8);
        EXPECT_LE(scores[0], scores[2]);
        std::int32_t single = -1;
        // Scoring one class alone must give the score it had in the ranking, as both read the same
        // stored vector.
        recognizer_->ScoreClasses(&classes[0], &single, 1);
        EXPECT_EQ(single, scores[0]);

        CharacterPattern joined = DirectionStroke(direction);
        std::vector<std::int32_t> secondary(70);
        EXPECT_EQ(recognizer_->ClassifySecondary(joined, secondary.data(), 200, 70), 16);
    }
}

TEST_F(OfflineRecognizerTest, MissingFilesLeaveItNotLoaded) {
    for (const char* file :
         {kOfflineFineFileName, kOfflineCoarseFileName, kOfflineCoarseCFileName, kOfflineCoarseDCFileName,
          kOfflineCompressionFileName, kOfflineCompressionCFileName, kOfflineIndexFileName}) {
        // Writes the full set again in each pass, so that the file removed in the pass before is
        // back and exactly one is missing.
        ASSERT_TRUE(WriteOfflineModel(dir_.Directory(), SyntheticOfflineModel(4)));
        std::string path = dir_.File(file);
        // Some parts are stored as an image under another path; whichever form was written is the
        // one to remove.
        if (!FileExists(path)) path = ModelImagePath(path);
        std::filesystem::remove(path);
        // A missing file is not an error of the constructor: it yields an object that reports not
        // loaded and answers 0. Damaged files throw instead.
        const auto recognizer = Open(dir_);
        EXPECT_FALSE(recognizer->IsLoaded()) << file;
        CharacterPattern pattern = DirectionStroke(0);
        std::int32_t out[4];
        EXPECT_EQ(recognizer->ClassifyPrimary(pattern, out, 200, 70), 0);
        EXPECT_EQ(recognizer->ClassToCode(0), 0);
        char text[5] = "zzz";
        EXPECT_EQ(recognizer->CodeToUtf8(SyntheticCode(0), text), 0);
        // Not loaded, the call leaves the buffer as it was; a loaded recognizer that finds no
        // character empties it.
        EXPECT_STREQ(text, "zzz");
    }
}

TEST_F(OfflineRecognizerTest, BrokenFilesRaiseModelFileError) {
    struct Case {
        const char* name;
        void (*breakModel)(OfflineModel&);
    };
    // The model has 4 classes, 0 to 3, so a map entry of 9 points past them. The other two cases
    // break sizes that must agree between files.
    const Case cases[] = {
        {"too few compression rows",
         [](OfflineModel& m) { m.first = testing::PlaneAverages(testing::kFineDimension - 1); }},
        {"coarse wider than fine",
         [](OfflineModel& m) { m.coarse = testing::MeanTables(4, testing::PlaneAverages(11), 11, false); }},
        {"index map beyond the classes", [](OfflineModel& m) { m.index.classIndexMap[5000] = 9; }},
    };
    for (const Case& c : cases) {
        OfflineModel model = SyntheticOfflineModel(4);
        c.breakModel(model);
        ASSERT_TRUE(WriteOfflineModel(dir_.Directory(), model));
        EXPECT_THROW(Open(dir_), ModelFileError) << c.name;
    }
    // Writes an intact model first, because the last case left a broken one; the two bytes cut off
    // are then the only difference.
    ASSERT_TRUE(WriteOfflineModel(dir_.Directory(), SyntheticOfflineModel(4)));
    auto index = ReadWholeFile(dir_.File(kOfflineIndexFileName));
    index->resize(index->size() - 2);
    ASSERT_TRUE(WriteFileAtomically(dir_.File(kOfflineIndexFileName), *index));
    EXPECT_THROW(Open(dir_), ModelFileError);
}

TEST_F(OfflineRecognizerTest, CodeAndCharacterConversions) {
    Load(4);
    char text[5];
    EXPECT_EQ(recognizer_->CodeToUtf8(SyntheticCode(1), text), 3);
    EXPECT_STREQ(text, "\xE3\x81\x82");                   // あ
    EXPECT_EQ(recognizer_->CodeToUtf8(0x889F, text), 0);  // a kanji without class
    EXPECT_STREQ(text, "");
    EXPECT_EQ(recognizer_->CodeToUtf8(0xA0A0, text), 0);  // no class index at all
    EXPECT_EQ(recognizer_->ClassToCode(2), SyntheticCode(2));
    EXPECT_EQ(recognizer_->ClassToCode(-1), 0);
    EXPECT_EQ(recognizer_->ClassToCode(4), 0);
    struct Case {
        const char* text;
        int cls;
    };
    // There are two kinds of miss: -1 for one well-formed character that has no class, and 4, one
    // past the last class, for input that is not exactly one character of up to three bytes. A cut
    // sequence, a lone continuation byte and a null pointer are of the second kind.
    const Case cases[] = {
        {"\xE3\x81\x82", 1},
        {"\xE3\x81\x81", 0},
        {"\xE4\xB8\x80", -1},  // 一 has no class
        {"A", -1},
        {"", 4},
        {"\xF0\x9F\x98\x80", 4},
        {"\x81", 4},
        {"\xE3\x81", 4},
        {"ab", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(recognizer_->Utf8ToClass(c.text), c.cls) << c.text;
    EXPECT_EQ(recognizer_->Utf8ToClass(nullptr), 4);
}

TEST(Utf8Index, NumbersCharactersOfUpToThreeBytes) {
    struct Case {
        const char* text;
        int index;
    };
    // The index is the code point plus 0, 128 or 2240 for one, two or three bytes. C3 A9 is
    // U+00E9, so 233 + 128 = 361; E3 81 82 is U+3042, so 12354 + 2240 = 14594. Two-byte values end
    // at 2047 + 128 = 2175, below the three-byte offset, so the ranges do not overlap.
    const Case cases[] = {{"A", 65},
                          {"\xC3\xA9", 0xE9 + 128},
                          {"\xE3\x81\x82", 0x3042 + 2240},
                          {"\xEF\xBF\xBF", 0xFFFF + 2240},
                          {"\xC3", kInvalidUtf8Index},
                          {"\xC3\x41", kInvalidUtf8Index}};
    for (const Case& c : cases) EXPECT_EQ(Utf8ToIndex(c.text), c.index) << c.text;
    EXPECT_EQ(PackedUtf8ToIndex(0xE38182), 0x3042 + 2240);
    EXPECT_EQ(PackedUtf8ToIndex(0xC3A9), 0xE9 + 128);
    EXPECT_EQ(PackedUtf8ToIndex(0x41), 65);
    // A packed character holds its bytes with the first one highest. 16777216 is 2 to the 24th,
    // the first value that needs a fourth byte; 0 and a lone continuation byte 0x80 are refused
    // too.
    EXPECT_EQ(PackedUtf8ToIndex(16777216), kInvalidUtf8Index);
    EXPECT_EQ(PackedUtf8ToIndex(0), kInvalidUtf8Index);
    EXPECT_EQ(PackedUtf8ToIndex(0x80), kInvalidUtf8Index);
    char text[5];
    EXPECT_EQ(UnpackUtf8(0xE38182, text), 3);
    EXPECT_STREQ(text, "\xE3\x81\x82");
    EXPECT_EQ(UnpackUtf8(0, text), 0);
    EXPECT_STREQ(text, "");
}

TEST(Projection, AddsOneHalfAndTruncatesTowardZero) {
    CompressionMatrix matrix;
    matrix.rows = 3;
    matrix.weights.assign(3 * kOfflineFeatureCount, 0.0);
    // Each row weighs a single feature, so each output shows one product. −2.7 + 0.5 = −2.2 is cut
    // to −2, where rounding to nearest or down would give −3.
    matrix.weights[0] = -0.1;                            // 27 × −0.1 = −2.7 → −2
    matrix.weights[kOfflineFeatureCount + 1] = 0.5;      // 5 × 0.5 = 2.5 → 3
    matrix.weights[2 * kOfflineFeatureCount + 2] = 1e6;  // beyond int16: saturated
    std::vector<std::int16_t> features(kOfflineFeatureCount, 0);
    features[0] = 27;
    features[1] = 5;
    features[2] = 100;
    std::int16_t out[3];
    Project(features, matrix, out);
    EXPECT_EQ(out[0], -2);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 32767);
}

TEST_F(OfflineRecognizerTest, FewCandidatesSkipTheMatching) {
    Load(100);
    std::vector<std::int16_t> candidates(60);
    std::iota(candidates.begin(), candidates.end(), 0);
    // The order is shuffled with a fixed seed, so an unsorted result proves that the candidates
    // are passed through as given. The closing -1 added next is not part of the count of 60.
    std::shuffle(candidates.begin(), candidates.end(), std::mt19937(3));
    candidates.push_back(-1);
    recognizer_->SetCandidateClasses(candidates.data(), 60);
    const auto classes = Primary(3);
    EXPECT_EQ(classes, std::vector<std::int32_t>(candidates.begin(), candidates.end() - 1));

    CapturedMessages messages;
    const std::int16_t none[] = {-1};
    recognizer_->SetCandidateClasses(none, 0);
    EXPECT_TRUE(Primary(3).empty());
    EXPECT_TRUE(messages.texts.empty());

    // 80 candidates with fine N 70: no coarse stage, but the second dictionary narrows to 70,
    // and the stroke's own classes come first.
    recognizer_->ResetCandidateClasses();
    std::vector<std::int16_t> eighty(80);
    std::iota(eighty.begin(), eighty.end(), 0);
    eighty.push_back(-1);
    recognizer_->SetCandidateClasses(eighty.data(), 80);
    const auto narrowed = Primary(3);
    ASSERT_EQ(narrowed.size(), 70u);
    EXPECT_EQ(narrowed[0], 3);
}

TEST_F(OfflineRecognizerTest, CoarseStageStartsAboveOnePointTwoTimesCoarseN) {
    // Class 5's coarse means are far from its stroke, so the coarse stage drops it.
    OfflineModel model = SyntheticOfflineModel(300);
    // Row 5 of the byte means starts at 5 × kCoarseDimension. Only the coarse tables change, so
    // class 5 can still be kept where that stage is skipped.
    for (int j = 0; j < testing::kCoarseDimension; ++j)
        model.coarse.base.byteMeans[5 * testing::kCoarseDimension + j] = 255;
    Load(model);
    // With coarse N 200 the limit is 1.2 × 200 = 240. At 240 candidates the coarse stage is
    // skipped and class 5 survives; at 241 it runs and drops the class. Both return 70 classes, so
    // the count alone would not show the difference.
    for (int count : {240, 241}) {
        std::vector<std::int16_t> candidates(static_cast<std::size_t>(count));
        std::iota(candidates.begin(), candidates.end(), 0);
        candidates.push_back(-1);
        recognizer_->SetCandidateClasses(candidates.data(), count);
        const auto classes = Primary(5);
        ASSERT_EQ(classes.size(), 70u) << count;
        const bool kept = std::find(classes.begin(), classes.end(), 5) != classes.end();
        EXPECT_EQ(kept, count == 240) << count;
    }
}

TEST_F(OfflineRecognizerTest, FirstStageWithoutUsableDistancesReportsAnError) {
    OfflineModel model = SyntheticOfflineModel(300);
    model.coarse.meanOffset = 32767;  // every quantized target far below the byte means
    // All 300 classes are affected, and 300 is above 240, so the coarse stage runs and has no
    // class to pass on.
    std::fill(model.coarse.base.byteMeans.begin(), model.coarse.base.byteMeans.end(), std::uint8_t{255});
    Load(model);
    CapturedMessages messages;
    EXPECT_TRUE(Primary(2).empty());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"MQDFRecog error"});
}

TEST_F(OfflineRecognizerTest, RescoringFewerCandidatesThanAsked) {
    Load(16);
    std::vector<std::int32_t> classes = {9, 1, 4};
    std::vector<std::int32_t> scores(3, -1);
    CharacterPattern pattern = DirectionStroke(1);
    // Fills the stored vector without a classification, which lets the test choose the candidates
    // itself.
    recognizer_->ComputePrimaryVector(pattern);
    ASSERT_EQ(recognizer_->RescoreFine(classes.data(), scores.data(), 3, 35), 3);
    // 9 and 1 are the same stroke with the same prototype: the tie keeps the candidate order.
    EXPECT_EQ(classes[0], 9);
    EXPECT_EQ(classes[1], 1);
    EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
    const std::int32_t missing[] = {40};
    std::int32_t score = 0;
    recognizer_->ScoreClasses(missing, &score, 1);  // a class the dictionary does not have
    EXPECT_EQ(score, MQDFOfflineRecognizer::kEmptyClassScore);
}

TEST_F(OfflineRecognizerTest, RestrictionKeepsTheMappedClasses) {
    Load(16);
    // A restriction map is indexed by class index and holds the current class, or -1 to drop it.
    // The number passed beside it must equal the count of entries that are not -1.
    std::vector<std::int16_t> map(kClassIndexCount, -1);
    map[testing::SyntheticClassIndex(5)] = 5;
    map[testing::SyntheticClassIndex(3)] = 3;
    std::vector<std::int16_t> tooMany = map;
    tooMany[testing::SyntheticClassIndex(7)] = 7;
    EXPECT_FALSE(recognizer_->RestrictClasses(tooMany.data(), 2));
    EXPECT_EQ(recognizer_->ClassCount(), 16);
    EXPECT_FALSE(recognizer_->RestrictClasses(map.data(), 3));  // names fewer than counted
    EXPECT_EQ(recognizer_->ClassCount(), 16);

    ASSERT_TRUE(recognizer_->RestrictClasses(map.data(), 2));
    EXPECT_EQ(recognizer_->ClassCount(), 2);
    // Class 5 was entered first, yet old class 3 becomes 0 and old class 5 becomes 1: the new
    // numbers follow the class index, not the order of entry.
    EXPECT_EQ(recognizer_->ClassToCode(0), SyntheticCode(3));  // class-index order
    EXPECT_EQ(recognizer_->ClassToCode(1), SyntheticCode(5));
    EXPECT_EQ(recognizer_->Utf8ToClass("\xE3\x81\x86"), 1);  // U+3046, class 5 before
    for (auto which :
         {OfflineDictionary::Fine, OfflineDictionary::Coarse, OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC})
        EXPECT_EQ(recognizer_->Dictionary(which).ClassCount(), 2);
    EXPECT_EQ(recognizer_->CandidateCount(), 2);
    auto classes = Primary(5);
    std::vector<std::int32_t> scores(2);
    ASSERT_EQ(recognizer_->RescoreFine(classes.data(), scores.data(), 2, 2), 2);
    EXPECT_EQ(classes[0], 1);
}

// An index that knows a class the dictionaries do not hold cannot be restricted with them: the
// restriction changes nothing rather than number the index and the dictionaries differently.
TEST_F(OfflineRecognizerTest, ARestrictionTheDictionariesCannotFollowChangesNothing) {
    OfflineModel model = SyntheticOfflineModel(8);
    // Code, character and map entry are added together to keep the index consistent: with classes
    // 0 to 7 present, the new one is 8. Its character is 0, so utf8Map gets no entry.
    model.index.codes.push_back(0xF040);
    model.index.characters.push_back(0);
    model.index.classIndexMap[SjisToClassIndex(0xF040)] = 8;
    Load(model);
    std::vector<std::int16_t> map(kClassIndexCount, -1);
    map[testing::SyntheticClassIndex(2)] = 2;
    map[SjisToClassIndex(0xF040)] = 8;
    // The count of 2 matches the map, so the refusal comes from class 8, which the dictionaries
    // lack.
    EXPECT_FALSE(recognizer_->RestrictClasses(map.data(), 2));
    EXPECT_EQ(recognizer_->ClassCount(), 9);
    EXPECT_EQ(recognizer_->ClassToCode(8), 0xF040);
    for (auto which :
         {OfflineDictionary::Fine, OfflineDictionary::Coarse, OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC})
        EXPECT_EQ(recognizer_->Dictionary(which).ClassCount(), 8);
    // Classes all of them hold still restrict.
    map[SjisToClassIndex(0xF040)] = -1;
    map[testing::SyntheticClassIndex(6)] = 6;
    ASSERT_TRUE(recognizer_->RestrictClasses(map.data(), 2));
    EXPECT_EQ(recognizer_->ClassCount(), 2);
    EXPECT_EQ(recognizer_->Dictionary(OfflineDictionary::Fine).ClassCount(), 2);
}

TEST_F(OfflineRecognizerTest, IndexEditsShiftTheLaterClasses) {
    Load(4);
    // Takes the packed UTF-8 character, the Shift JIS code and the position. Inserting at 0 moves
    // old class 0 to 1, and both the code and the UTF-8 lookups must follow.
    ASSERT_TRUE(recognizer_->AddIndexEntryWithUtf8(0xE4B880, 0x889F, 0));  // 一 at the front
    EXPECT_EQ(recognizer_->ClassCount(), 5);
    EXPECT_EQ(recognizer_->ClassToCode(0), 0x889F);
    EXPECT_EQ(recognizer_->ClassToCode(1), SyntheticCode(0));
    EXPECT_EQ(recognizer_->Utf8ToClass("\xE4\xB8\x80"), 0);
    EXPECT_EQ(recognizer_->Utf8ToClass("\xE3\x81\x81"), 1);
    EXPECT_FALSE(recognizer_->AddIndexEntry(0x889F, 2));  // already has a class
    EXPECT_FALSE(recognizer_->AddIndexEntry(0xA0A0, 2));  // no class index
    // The file holds the edit.
    const auto file = ReadWholeFile(dir_.File(kOfflineIndexFileName));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(ReadOfflineIndex(*file, "index").codes, recognizer_->Index().codes);

    // Takes a class index, not a code, hence the conversion.
    ASSERT_TRUE(recognizer_->RemoveIndexEntry(SjisToClassIndex(0x889F)));
    EXPECT_EQ(recognizer_->ClassCount(), 4);
    EXPECT_EQ(recognizer_->ClassToCode(0), SyntheticCode(0));
    EXPECT_EQ(recognizer_->Utf8ToClass("\xE4\xB8\x80"), -1);
    EXPECT_EQ(recognizer_->Utf8ToClass("\xE3\x81\x81"), 0);
    EXPECT_FALSE(recognizer_->RemoveIndexEntry(SjisToClassIndex(0x889F)));
}

TEST_F(OfflineRecognizerTest, PrivateClassesAreAddedAndRemovedInEveryDictionary) {
    Load(4);
    const auto vector = [&](OfflineDictionary which) {
        const int d = recognizer_->Dictionary(which).GetDimension();
        return std::vector<std::int16_t>(static_cast<std::size_t>(d), 50);
    };
    const std::vector<std::int32_t> lambdas = {30000, 10000};
    // Two vectors of kFineDimension stored one behind the other, one for each lambda: the first
    // points along axis 0, the second along axis 1.
    std::vector<std::int16_t> vectors(2 * testing::kFineDimension, 0);
    vectors[0] = 1000;
    vectors[testing::kFineDimension + 1] = 1000;
    const std::uint16_t code = 0xF040;
    // The fine class must come first: it creates the index entry, and before that the code has no
    // class to which a coarse one could belong.
    EXPECT_FALSE(
        recognizer_->AddCoarseClass(OfflineDictionary::Coarse, vector(OfflineDictionary::Coarse), {}, {}, 0, code));
    ASSERT_TRUE(recognizer_->AddFineClass(vector(OfflineDictionary::Fine), lambdas, vectors, 4000, code));
    EXPECT_EQ(recognizer_->ClassCount(), 5);
    EXPECT_EQ(recognizer_->ClassToCode(4), code);
    EXPECT_EQ(recognizer_->CandidateCount(), 5);
    for (auto which : {OfflineDictionary::Coarse, OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC})
        ASSERT_TRUE(recognizer_->AddCoarseClass(which, vector(which), {}, {}, 0, code));
    EXPECT_FALSE(recognizer_->AddFineClass(vector(OfflineDictionary::Fine), lambdas, vectors, 4000, code));
    // Gives class 1 a second prototype. Prototypes 0 to 3 came with the model and 4 with the
    // private class, so this one is 5 and class 1 owns 1 and 5.
    ASSERT_TRUE(recognizer_->AddPrototypeForCode(OfflineDictionary::Fine, vector(OfflineDictionary::Fine), lambdas,
                                                 vectors, 4000, SyntheticCode(1)));
    EXPECT_EQ(recognizer_->Dictionary(OfflineDictionary::Fine).PrototypesOf(1), (std::vector<std::int32_t>{1, 5}));
    // The streamed files were written beside the images.
    EXPECT_TRUE(FileExists(dir_.File(kOfflineFineFileName)));
    EXPECT_TRUE(FileExists(dir_.File(kOfflineCoarseDCFileName)));

    ASSERT_TRUE(recognizer_->RemoveClassForCode(code));
    EXPECT_EQ(recognizer_->ClassCount(), 4);
    for (auto which :
         {OfflineDictionary::Fine, OfflineDictionary::Coarse, OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC})
        EXPECT_EQ(recognizer_->Dictionary(which).ClassCount(), 4);
    EXPECT_FALSE(recognizer_->RemoveClassForCode(code));
}

TEST_F(OfflineRecognizerTest, FailedFineRemovalRestoresTheIndexEntry) {
    Load(4);
    // A directory in the way of the fine dictionary's file makes its rewrite fail.
    std::filesystem::create_directory(dir_.File(kOfflineFineFileName));
    EXPECT_FALSE(recognizer_->RemoveClassForCode(SyntheticCode(2)));
    // The failed rewrite must leave no half-removed class: the count, the code and the lookups in
    // both directions still have to agree.
    EXPECT_EQ(recognizer_->ClassCount(), 4);
    EXPECT_EQ(recognizer_->ClassToCode(2), SyntheticCode(2));
    char text[5];
    EXPECT_EQ(recognizer_->CodeToUtf8(SyntheticCode(2), text), 3);
    EXPECT_EQ(recognizer_->Utf8ToClass(text), 2);
    EXPECT_EQ(recognizer_->Dictionary(OfflineDictionary::Fine).ClassCount(), 4);
}

TEST_F(OfflineRecognizerTest, IndexWithMoreClassesThanTheDictionaries) {
    // As after a registration whose streamed dictionaries are not the images read at start: the
    // index knows one class more than the dictionaries.
    OfflineModel model = SyntheticOfflineModel(8);
    model.index.codes.push_back(0xF040);
    model.index.characters.push_back(0);
    model.index.classIndexMap[SjisToClassIndex(0xF040)] = 8;
    Load(model);
    EXPECT_EQ(recognizer_->ClassCount(), 9);
    // Nine candidates stay below fine N 70, so the first pass returns them all, class 8 included;
    // it is the rescoring that passes over the class without prototypes.
    auto classes = Primary(2);
    EXPECT_EQ(classes.size(), 9u);
    std::vector<std::int32_t> scores(9);
    const int kept = recognizer_->RescoreFine(classes.data(), scores.data(), 9, 9);
    EXPECT_EQ(kept, 8);  // the class without prototypes anywhere is passed over
    EXPECT_EQ(classes[0], 2);
    const std::int32_t missing[] = {8};
    std::int32_t score = 0;
    recognizer_->ScoreClasses(missing, &score, 1);
    // ScoreClasses answers by position and does not drop an entry, so a class without prototypes
    // gets the fixed empty score instead.
    EXPECT_EQ(score, MQDFOfflineRecognizer::kEmptyClassScore);
}

TEST_F(OfflineRecognizerTest, WrittenModelReadsBackAlike) {
    Load(6);
    const ScopedResourceDirectory out;
    ASSERT_TRUE(recognizer_->WriteModel(out.Directory()));
    const auto fine = MQDFDictionary(out.Directory() + kOfflineFineFileName, false);
    ASSERT_TRUE(fine.IsLoaded());
    EXPECT_EQ(fine.ClassCount(), 6);
    const auto coarse = ReadWholeFile(out.Directory() + kOfflineCoarseFileName);
    ASSERT_TRUE(coarse.has_value());
    EXPECT_EQ(ReadStreamedMean(*coarse, "coarse").base.byteMeans,
              recognizer_->Dictionary(OfflineDictionary::Coarse).Tables().base.byteMeans);
    const auto index = ReadWholeFile(out.Directory() + kOfflineIndexFileName);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(ReadOfflineIndex(*index, "index").utf8Map, recognizer_->Index().utf8Map);
    // A directory that does not exist gives false, not an exception.
    EXPECT_FALSE(recognizer_->WriteModel("/nonexistent/dir/"));
}

}  // namespace
}  // namespace velmora
