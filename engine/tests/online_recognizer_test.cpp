/*
 * Takes the online recognizer from model files on disk to ranked classes and back to files. A
 * builder writes a small model to a scratch directory and the recognizer loads it;
 * PrefilterClasses picks the classes a pattern can fill, MatchClasses prepares the pattern and
 * ranks a class list in place, and ScoreClasses fills in the scores still at -1. Ranking leaves
 * scores behind that ScoreClasses reuses, so they must not outlive a change of records or class
 * list. Code that edits the list through Classes() has to call UpdateLongestTemplate afterwards.
 * Reported scores are distances: smaller is better.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "Common/ByteCursor.h"
#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using namespace testing_online;

constexpr std::uint16_t kHiraganaA = 0x82A0;
constexpr std::uint16_t kHiraganaI = 0x82A2;
constexpr std::uint16_t kHiraganaU = 0x82A4;
constexpr std::uint16_t kKanjiIchi = 0x88EA;
constexpr std::uint16_t kKanjiNi = 0x93F1;

// The record counts decide which templates a pattern fits. A template made from n records has n
// states, and a template of s states needs at least s / 2 records, rounded down, and no fewer than
// two; the 6-record template therefore needs three.
const std::vector<std::vector<Stroke>> kPatterns = {
    {{{0, 0}, {100, 0}}},                                     // 2 records
    {{{0, 0}, {60, 0}, {60, 80}, {0, 80}}},                   // 4 records
    {{{0, 0}, {90, 10}}, {{45, -30}, {45, 70}}, {{10, 90}}},  // 6 records, ending in a dot
    {{{5, 5}}},                                               // a single dot: 2 records
};

// The distance that MatchClasses reports for a pattern matched against its own template.
int SelfDistance(std::size_t n) { return static_cast<int>(-static_cast<double>(SelfMatchScore(n)) * 4.0 / n); }

// Each test gets its own directory and builder, as gtest makes a new fixture object per test.
// Classes are added first and Load is called after that: the recognizer sees only what the builder
// held when the files were written.
class OnlineRecognizerTest : public ::testing::Test {
protected:
    std::string FinePath() const { return directory.File(kOnlineTemplateFileName); }
    std::string IndexPath() const { return directory.File(kOnlineClassMapFileName); }

    // Uses EXPECT_FALSE because the fatal ASSERT form returns without a value and cannot stand in
    // a function that has a result.
    std::unique_ptr<MRFOnlineRecognizer> Load() {
        builder.WriteFiles(directory.Path());
        auto recognizer = std::make_unique<MRFOnlineRecognizer>(FinePath().c_str(), IndexPath().c_str());
        EXPECT_FALSE(recognizer->HasFailed());
        return recognizer;
    }

    // Class k is made from kPatterns[k] (kana for the first two, kanji for the others).
    void AddPatternClasses() {
        const std::uint16_t codes[] = {kHiraganaA, kHiraganaI, kKanjiIchi, kKanjiNi};
        for (std::size_t k = 0; k < kPatterns.size(); ++k)
            builder.AddTemplate(builder.AddClass(codes[k]), FeaturesOf(kPatterns[k]));
    }

    static std::vector<int> AllClasses(int count) {
        std::vector<int> classes(count);
        std::iota(classes.begin(), classes.end(), 0);
        return classes;
    }

    ScratchDirectory directory;
    OnlineModelBuilder builder;
};

TEST_F(OnlineRecognizerTest, LoadsBothFilesOrStaysFailed) {
    AddPatternClasses();
    builder.WriteFiles(directory.Path());
    {
        MRFOnlineRecognizer recognizer(FinePath().c_str(), IndexPath().c_str());
        EXPECT_FALSE(recognizer.HasFailed());
        EXPECT_EQ(recognizer.Classes().size(), 4u);
        EXPECT_EQ(recognizer.FullClassMap(), builder.ClassMap());
        EXPECT_EQ(recognizer.LongestTemplateStates(), 6);  // 7 points from 6 records
    }
    // Without a class map nothing is read and nothing is raised.
    MRFOnlineRecognizer withoutIndex(FinePath().c_str(), directory.File("absent.res").c_str());
    EXPECT_TRUE(withoutIndex.HasFailed());
    // Without an image the recognizer cannot be made.
    try {
        MRFOnlineRecognizer withoutImage(directory.File("absent.res").c_str(), IndexPath().c_str());
        ADD_FAILURE() << "a missing image must raise";
    } catch (const RecognizerException& e) {
        EXPECT_EQ(e.line(), 196);
    }
}

TEST_F(OnlineRecognizerTest, TruncatedFilesAreModelErrorsNotCrashes) {
    AddPatternClasses();
    builder.WriteFiles(directory.Path());
    // One file at a time is cut by a byte and put back before the next, so each error comes from
    // the file named by path. The load after the loop shows that both are whole again.
    for (const std::string& path : {IndexPath(), ModelImagePath(FinePath())}) {
        const auto good = *ReadWholeFile(path);
        const std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
        ASSERT_TRUE(WriteFileAtomically(path, cut));
        EXPECT_THROW(MRFOnlineRecognizer(FinePath().c_str(), IndexPath().c_str()), ModelFileError) << path;
        ASSERT_TRUE(WriteFileAtomically(path, good));
    }
    EXPECT_NO_THROW(MRFOnlineRecognizer(FinePath().c_str(), IndexPath().c_str()));
}

TEST_F(OnlineRecognizerTest, FailedRecognizerLeavesEverythingAlone) {
    AddPatternClasses();
    builder.WriteFiles(directory.Path());
    MRFOnlineRecognizer recognizer(FinePath().c_str(), directory.File("absent.res").c_str());
    ASSERT_TRUE(recognizer.HasFailed());

    CharacterPattern pattern = PatternOf(kPatterns[1]);
    // The values 7 and -1 serve as marks: a failed recognizer has to return 0 or false without
    // touching its outputs. The active map sends every index to class 0, so an empty result cannot
    // be blamed on an empty map.
    std::vector<std::int16_t> out = {7, 7};
    OnlineClassMap active;
    active.fill(0);
    EXPECT_EQ(recognizer.PrefilterClasses(pattern, out, active), 0);
    EXPECT_EQ(out, (std::vector<std::int16_t>{7, 7}));
    std::vector<int> classes = {0, 1}, scores = {-1, -1};
    EXPECT_EQ(recognizer.MatchClasses(pattern, classes, scores, 30), 0);
    EXPECT_FALSE(recognizer.ScoreClasses(pattern, classes, scores));
    EXPECT_EQ(scores, (std::vector<int>{-1, -1}));
    recognizer.WriteModel(directory.File("out.res").c_str(), directory.File("outIndex.res").c_str());
    EXPECT_FALSE(FileExists(directory.File("out.res")));
    EXPECT_FALSE(FileExists(directory.File("outIndex.res")));

    // Templates alone do not make it usable: every class would map through an unread map.
    recognizer.LoadImage(FinePath().c_str());
    EXPECT_TRUE(recognizer.HasFailed());
    EXPECT_EQ(recognizer.FullClassMap()[SjisToClassIndex(kHiraganaA)], kNoClass);
}

TEST_F(OnlineRecognizerTest, PrefilterKeepsActiveClassesWithATemplateShortEnough) {
    // Seven points are 6 states and need 3 records. Nine points are 8 states and need 4, but that
    // class passes on its second, shorter template, because one that fits is enough.
    const int needsThree = builder.AddClass(kHiraganaA);
    builder.AddPlainTemplate(needsThree, 7);
    const int fromLine = builder.AddClass(kKanjiIchi);
    builder.AddPlainTemplate(fromLine, 9);
    builder.AddTemplate(fromLine, FeaturesOf(kPatterns[0]));  // the second template fits two records
    // Its 3-point template would fit every written case below, yet number 2 is in none of the
    // expected lists, since no entry of the active map leads to this class.
    const int withoutIndex = builder.AddClass(0xA0A0);
    builder.AddPlainTemplate(withoutIndex, 3);
    builder.AddClass(kHiraganaI);  // no templates
    const int inactive = builder.AddClass(kHiraganaU);
    builder.AddPlainTemplate(inactive, 3);
    auto recognizer = Load();

    OnlineClassMap active = builder.ClassMap();
    // The class and its template are still loaded; only the active map passed in by the caller
    // leaves it out.
    active[SjisToClassIndex(kHiraganaU)] = kNoClass;
    struct Case {
        std::vector<Stroke> strokes;
        std::vector<std::int16_t> expected;
    };
    const Case cases[] = {
        {kPatterns[0], {1, -1}},                      // two records: the 7-point template needs three
        {{{{0, 0}, {60, 0}, {60, 80}}}, {0, 1, -1}},  // three records: just enough for 7 points
        {kPatterns[1], {0, 1, -1}},                   // four records
        {{}, {-1}},                                   // nothing written
    };
    for (const Case& c : cases) {
        CharacterPattern pattern = PatternOf(c.strokes);
        std::vector<std::int16_t> out;
        // The list ends with -1, which the returned count leaves out.
        EXPECT_EQ(recognizer->PrefilterClasses(pattern, out, active), static_cast<int>(c.expected.size()) - 1);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(OnlineRecognizerTest, EachPatternRanksItsOwnClassFirstWithItsSelfScore) {
    AddPatternClasses();
    auto recognizer = Load();
    for (std::size_t k = 0; k < kPatterns.size(); ++k) {
        CharacterPattern pattern = PatternOf(kPatterns[k]);
        std::vector<int> classes = AllClasses(4), scores(4, -1);
        // The limit of 30 is more than the 4 classes, so only the fit of the templates can shorten
        // the list. The dot, with 2 records, cannot fill class 2, since 6 / 2 = 3.
        const int kept = recognizer->MatchClasses(pattern, classes, scores, 30);
        ASSERT_GE(kept, 1) << k;
        EXPECT_EQ(classes[0], static_cast<int>(k));
        // The record count is read after the call because it is MatchClasses that fills
        // featureSequence here.
        const std::size_t n = pattern.featureSequence.size();
        EXPECT_EQ(scores[0], SelfDistance(n)) << k;
        EXPECT_TRUE(std::is_sorted(scores.begin(), scores.begin() + kept)) << k;
        // Only classes whose template the pattern can fill are kept.
        for (int i = 0; i < kept; ++i)
            EXPECT_LE(static_cast<std::size_t>((FeaturesOf(kPatterns[classes[i]]).size()) / 2), n) << k;
    }
}

TEST_F(OnlineRecognizerTest, KeepingFewerClassesKeepsTheBestOfTheFullRanking) {
    AddPatternClasses();
    // The four equal templates tie with each other, so a cut at 1, 2 or 3 can fall inside a run of
    // equal scores and still has to give the front of the full ranking.
    for (std::size_t k = 0; k < kPatterns.size(); ++k)  // four katakana sharing one slanted line
        builder.AddTemplate(builder.AddClass(0x8340 + static_cast<int>(k)), FeaturesOf({{{0, 0}, {100, 30}}}));
    auto recognizer = Load();
    CharacterPattern pattern = PatternOf({{{0, 0}, {100, 10}}});
    std::vector<int> all = AllClasses(8), allScores(8, -1);
    const int keptAll = recognizer->MatchClasses(pattern, all, allScores, 30);
    ASSERT_GE(keptAll, 3);
    for (int keep : {1, 2, 3}) {
        CharacterPattern copy = PatternOf({{{0, 0}, {100, 10}}});
        std::vector<int> classes = AllClasses(8), scores(8, -1);
        ASSERT_EQ(recognizer->MatchClasses(copy, classes, scores, keep), keep);
        for (int i = 0; i < keep; ++i) {
            EXPECT_EQ(classes[i], all[i]) << keep;
            EXPECT_EQ(scores[i], allScores[i]) << keep;
        }
    }
}

TEST_F(OnlineRecognizerTest, EqualScoresKeepTheListOrder) {
    AddPatternClasses();
    // Class 4 has the template of class 1 under another code, so their scores are equal and only
    // the order of the list can decide between them.
    const int twin = builder.AddClass(kHiraganaU);
    builder.AddTemplate(twin, FeaturesOf(kPatterns[1]));  // the same template as class 1
    auto recognizer = Load();
    struct Case {
        std::vector<int> list;
        int keep;
        std::vector<int> expectedFront;
    };
    const Case cases[] = {
        {{1, 0, twin, 2}, 30, {1, twin}},
        {{twin, 3, 1}, 30, {twin, 1}},
        {{twin, 1}, 1, {twin}},  // a score equal to the K-th best does not replace it
        {{1, twin}, 1, {1}},
    };
    for (const Case& c : cases) {
        CharacterPattern pattern = PatternOf(kPatterns[1]);
        std::vector<int> classes = c.list, scores(c.list.size(), -1);
        const int kept = recognizer->MatchClasses(pattern, classes, scores, c.keep);
        ASSERT_GE(kept, static_cast<int>(c.expectedFront.size()));
        EXPECT_EQ(std::vector<int>(classes.begin(), classes.begin() + c.expectedFront.size()), c.expectedFront);
        if (c.expectedFront.size() == 2) {
            EXPECT_EQ(scores[0], scores[1]);
        }
        if (c.keep == 1) {
            EXPECT_EQ(kept, 1);
        }
    }
}

TEST_F(OnlineRecognizerTest, ClassesOutsideTheListAreNeverKept) {
    AddPatternClasses();
    auto recognizer = Load();
    CharacterPattern pattern = PatternOf(kPatterns[0]);
    // The classes are 0 to 3, so 4 is the first number past the end. The one valid class stands
    // last in the list and has to move to the front.
    std::vector<int> classes = {-1, 99, 4, 0}, scores(4, -1);
    EXPECT_EQ(recognizer->MatchClasses(pattern, classes, scores, 30), 1);
    EXPECT_EQ(classes[0], 0);
}

TEST_F(OnlineRecognizerTest, ScoreClassesFillsOnlyTheMissingScores) {
    AddPatternClasses();
    auto recognizer = Load();
    CharacterPattern pattern = PatternOf(kPatterns[2]);
    // ScoreClasses does not prepare the pattern itself: without records it returns false.
    std::vector<int> scores = {-1};
    EXPECT_FALSE(recognizer->ScoreClasses(pattern, std::vector<int>{2}, scores));  // not prepared yet

    std::vector<int> list = {2};
    ASSERT_EQ(recognizer->MatchClasses(pattern, list, scores, 30), 1);
    const int n = static_cast<int>(pattern.featureSequence.size());
    // A class may occur twice, and each place is handled on its own: the first holds -1 and is
    // computed, the second already holds 5 and stays.
    const std::vector<int> classes = {2, 2, 99, 0};
    scores = {-1, 5, -1, -1};
    ASSERT_TRUE(recognizer->ScoreClasses(pattern, classes, scores));
    // Dividing by n before multiplying gives the same integer as SelfDistance, because multiplying
    // a double by 4 is exact.
    EXPECT_EQ(scores[0], static_cast<int>((static_cast<double>(SelfMatchScore(n)) / n) * -4.0));
    EXPECT_EQ(scores[1], 5);
    EXPECT_EQ(scores[2], static_cast<int>(8888888.0 / n * 4.0));  // no class: no template fits
    EXPECT_GT(scores[3], scores[0]);
}

// ScoreClasses reuses the scores of classes that the last MatchClasses of the same records ran
// to the end; its results must be those of a recognizer that never matched anything.
TEST_F(OnlineRecognizerTest, ScoresAfterRankingEqualScoresComputedAfresh) {
    AddPatternClasses();
    for (std::size_t k = 0; k < kPatterns.size(); ++k) {  // second templates, and classes that rank low
        builder.AddTemplate(static_cast<int>(k), FeaturesOf(kPatterns[(k + 1) % kPatterns.size()]));
        builder.AddTemplate(builder.AddClass(0x8340 + static_cast<int>(k)), FeaturesOf({{{0, 0}, {100, 30}}}));
    }
    auto ranking = Load();
    // Reads the files that Load() has just written, so it has to come after it.
    auto fresh = std::make_unique<MRFOnlineRecognizer>(FinePath().c_str(), IndexPath().c_str());
    const std::vector<int> all = AllClasses(8);
    // Prepares the pattern itself, since this recognizer never runs MatchClasses. It captures
    // fresh by reference and so follows the change made to its class list further down.
    auto freshScores = [&](const std::vector<Stroke>& strokes) {
        CharacterPattern pattern = PatternOf(strokes);
        PrepareOnlinePattern(pattern);
        std::vector<int> scores(all.size(), -1);
        EXPECT_TRUE(fresh->ScoreClasses(pattern, all, scores));
        return scores;
    };
    for (std::size_t k = 0; k < kPatterns.size(); ++k) {
        for (int keep : {1, 3, 30}) {  // keeping one class prunes nearly every later template
            CharacterPattern pattern = PatternOf(kPatterns[k]);
            std::vector<int> classes = all, kept(all.size(), -1);
            ranking->MatchClasses(pattern, classes, kept, keep);
            std::vector<int> scores(all.size(), -1);
            // A pruned match holds only a partial score, which is higher than the final one and so
            // gives too small a distance. Reusing it would make a weak class look good; such
            // classes have to be matched again in full.
            ASSERT_TRUE(ranking->ScoreClasses(pattern, all, scores));
            EXPECT_EQ(scores, freshScores(kPatterns[k])) << k << ", keep " << keep;
        }
        // A different pattern after the ranking is scored on its own records.
        const std::vector<Stroke>& otherStrokes = kPatterns[(k + 1) % kPatterns.size()];
        CharacterPattern other = PatternOf(otherStrokes);
        PrepareOnlinePattern(other);
        std::vector<int> scores(all.size(), -1);
        ASSERT_TRUE(ranking->ScoreClasses(other, all, scores));
        EXPECT_EQ(scores, freshScores(otherStrokes)) << k;
    }
    // A changed class list forgets the ranking's scores.
    CharacterPattern pattern = PatternOf(kPatterns[1]);
    std::vector<int> classes = all, kept(all.size(), -1);
    ranking->MatchClasses(pattern, classes, kept, 30);
    // Erasing the first class shifts the rest: number 0 now means the former class 1, and 7 no
    // class at all. Scores kept under the old numbers would be one place off. Both recognizers get
    // the same change so that their results stay comparable.
    ranking->Classes().erase(ranking->Classes().begin());
    ranking->UpdateLongestTemplate();
    fresh->Classes().erase(fresh->Classes().begin());
    fresh->UpdateLongestTemplate();
    std::vector<int> scores(all.size(), -1);
    ASSERT_TRUE(ranking->ScoreClasses(pattern, all, scores));
    EXPECT_EQ(scores, freshScores(kPatterns[1]));
}

TEST_F(OnlineRecognizerTest, OneRecordMatchesNothing) {
    AddPatternClasses();
    auto recognizer = Load();
    CharacterPattern pattern = PatternOf(kPatterns[3]);
    // Records that are already there are used as they are; preparing the strokes would have given
    // two.
    pattern.featureSequence.resize(1);  // a sequence of one record
    std::vector<int> classes = AllClasses(4), scores(4, -1);
    EXPECT_EQ(recognizer->MatchClasses(pattern, classes, scores, 30), 0);
    // Puts every entry back to -1 so that ScoreClasses computes it: 8888888 / 1 * 4 = 35555552.
    scores.assign(4, -1);
    ASSERT_TRUE(recognizer->ScoreClasses(pattern, AllClasses(4), scores));
    EXPECT_EQ(scores, std::vector<int>(4, 35555552));
}

TEST_F(OnlineRecognizerTest, RestrictionRenumbersTheKeptClassesInClassIndexOrder) {
    // Class 5 has the lower class index (a hiragana), class 2 the higher one (a kanji).
    const std::uint16_t codes[] = {0x8141, 0x8142, kKanjiNi, 0x8143, 0x8144, kHiraganaA};
    for (std::uint16_t code : codes) builder.AddClass(code);
    builder.AddPlainTemplate(2, 5);
    builder.AddPlainTemplate(5, 3);
    builder.AddPlainTemplate(0, 20);
    builder.ClassMap()[kFirstPrivateClassIndex + 3] = 40;  // registered in an earlier run
    auto recognizer = Load();
    // Taken as a copy, because the class list changes in RestrictClasses. Its points pointer is
    // compared later: the kept template has to go on pointing to the same data.
    const OnlineTemplate kanjiTemplate = recognizer->Classes()[2].templates[0];

    // The map holds the old class numbers at the class indexes to keep. New numbers follow the
    // index order, so the former class 5 becomes 0 and class 2 becomes 1. Number 40 has no class
    // behind it, but it still takes a place.
    OnlineClassMap marked;
    marked.fill(kNoClass);
    marked[SjisToClassIndex(kHiraganaA)] = 5;
    marked[SjisToClassIndex(kKanjiNi)] = 2;
    marked[kFirstPrivateClassIndex + 3] = 40;
    std::vector<std::string> messages;
    auto previous = SetDiagnosticsHook(
        [&](const std::string& text, const std::string& caption) { messages.push_back(text + "|" + caption); });
    recognizer->RestrictClasses(marked, 3);
    EXPECT_TRUE(messages.empty());

    const auto& classes = recognizer->Classes();
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].code, kHiraganaA);
    EXPECT_EQ(classes[1].code, kKanjiNi);
    EXPECT_EQ(classes[1].templates[0].points, kanjiTemplate.points);
    // The code follows from the place in the private range: the index is kFirstPrivateClassIndex +
    // 3, and 0xF040 + 3 = 0xF043.
    EXPECT_EQ(classes[2].code, 0xF043);  // kept without templates, numbering in step
    EXPECT_TRUE(classes[2].templates.empty());
    // Every entry is checked, so the codes of dropped classes, such as 0x8141, have to be back at
    // kNoClass.
    for (int index = 0; index < kClassIndexCount; ++index) {
        std::int16_t expected = kNoClass;
        if (index == SjisToClassIndex(kHiraganaA)) expected = 0;
        if (index == SjisToClassIndex(kKanjiNi)) expected = 1;
        if (index == kFirstPrivateClassIndex + 3) expected = 2;
        ASSERT_EQ(recognizer->FullClassMap()[index], expected) << index;
    }
    EXPECT_EQ(recognizer->LongestTemplateStates(), 4);  // the 20-point template went with class 0

    // A count that does not match the marked classes is reported; the classes are kept anyway.
    marked.fill(kNoClass);
    // Since the first call this class has number 1, and the map has to name it by its current
    // number. The count passed is 2 while one class is marked.
    marked[SjisToClassIndex(kKanjiNi)] = 1;
    recognizer->RestrictClasses(marked, 2);
    SetDiagnosticsHook(previous);
    EXPECT_EQ(messages, std::vector<std::string>{"extract character error|"});
    ASSERT_EQ(recognizer->Classes().size(), 1u);
    EXPECT_EQ(recognizer->Classes()[0].code, kKanjiNi);
}

// Reads the template file back: per class its code and its templates' raw points.
struct WrittenClass {
    std::uint16_t code;
    std::vector<std::vector<std::uint8_t>> templates;
};
// The layout is an int32 class count, then per class an int16 template count, an int16 zero, the
// uint16 code and the templates, each a uint8 point count followed by its points.
std::vector<WrittenClass> ReadTemplateFile(const std::string& path) {
    const auto bytes = *ReadWholeFile(path);
    ByteCursor cursor(bytes, path);
    std::vector<WrittenClass> classes(cursor.Read<std::int32_t>());
    for (auto& record : classes) {
        const auto templateCount = cursor.Read<std::int16_t>();
        EXPECT_EQ(cursor.Read<std::int16_t>(), 0);
        record.code = cursor.Read<std::uint16_t>();
        for (int t = 0; t < templateCount; ++t) {
            const std::size_t points = cursor.Read<std::uint8_t>();
            // The size of a point depends on whether the code is kanji, so the code has to be read
            // before the templates.
            auto raw = cursor.ReadBytes(points * TemplatePointBytes(IsKanjiCode(record.code)));
            record.templates.emplace_back(raw.begin(), raw.end());
        }
    }
    EXPECT_TRUE(cursor.AtEnd());
    return classes;
}

TEST_F(OnlineRecognizerTest, WriteModelWritesTheTemplateFileAndTheClassMap) {
    AddPatternClasses();
    auto recognizer = Load();
    // A class without templates is written too, with a template count of 0. Leaving such a class
    // out would shift the numbers of those after it, and the class map would no longer agree.
    recognizer->Classes().push_back({0xF040, {}});  // as the register adds a character
    const std::string fine = directory.File("fine.res"), index = directory.File("index.res");
    recognizer->WriteModel(fine.c_str(), index.c_str());

    const auto written = ReadTemplateFile(fine);
    ASSERT_EQ(written.size(), 5u);
    for (std::size_t c = 0; c < written.size(); ++c) {
        const OnlineClass& record = recognizer->Classes()[c];
        EXPECT_EQ(written[c].code, record.code);
        ASSERT_EQ(written[c].templates.size(), record.templates.size());
        for (std::size_t t = 0; t < record.templates.size(); ++t) {
            const auto& view = record.templates[t];
            const std::vector<std::uint8_t> expected(
                view.points, view.points + view.pointCount * TemplatePointBytes(record.IsKanji()));
            EXPECT_EQ(written[c].templates[t], expected) << c;
        }
    }
    EXPECT_EQ(*ReadWholeFile(index), SerializeOnlineClassMap(recognizer->FullClassMap()));
}

TEST_F(OnlineRecognizerTest, WriteModelRaisesForFilesThatCannotBeWritten) {
    AddPatternClasses();
    auto recognizer = Load();
    const std::string fine = directory.File("fine.res"), nowhere = directory.File("no/such/dir/file.res");
    try {
        recognizer->WriteModel(nowhere.c_str(), directory.File("index.res").c_str());
        ADD_FAILURE() << "expected a failure for the template file";
    } catch (const RecognizerException& e) {
        EXPECT_EQ(e.line(), 750);
    }
    // The template file is written first. If that fails, no class map may be left behind without
    // the templates its numbers refer to.
    EXPECT_FALSE(FileExists(directory.File("index.res")));
    try {
        recognizer->WriteModel(fine.c_str(), nowhere.c_str());
        ADD_FAILURE() << "expected a failure for the class map file";
    } catch (const RecognizerException& e) {
        EXPECT_EQ(e.line(), 761);
    }
    EXPECT_EQ(ReadTemplateFile(fine).size(), 4u);  // complete although the class map failed
}

// The register changes the class list in place and then calls UpdateLongestTemplate, which also
// refreshes what the prefilter knows of every class.
TEST_F(OnlineRecognizerTest, LongestTemplateAndPrefilterFollowTheClassList) {
    AddPatternClasses();
    auto recognizer = Load();
    EXPECT_EQ(MRFOnlineRecognizer::DefaultScore(), 3000);
    OnlineClassMap active = builder.ClassMap();
    // At first number 4 has no class behind it and is passed over; once the class is added below,
    // it is passed over for having no templates.
    active[SjisToClassIndex(0xF040)] = 4;
    auto prefiltered = [&] {
        CharacterPattern pattern = PatternOf(kPatterns[0]);  // two records: class 2 needs three
        std::vector<std::int16_t> out;
        recognizer->PrefilterClasses(pattern, out, active);
        return out;
    };
    EXPECT_EQ(prefiltered(), (std::vector<std::int16_t>{0, 1, 3, -1}));

    recognizer->Classes().push_back({0xF040, {}});  // admitted, but without templates
    recognizer->UpdateLongestTemplate();
    EXPECT_EQ(recognizer->LongestTemplateStates(), 6);
    EXPECT_EQ(prefiltered(), (std::vector<std::int16_t>{0, 1, 3, -1}));

    // The active map is not changed, so its numbers now reach other classes: 2 leads to the former
    // class 3, 3 to the class without templates and 4 to nothing. The longest template left comes
    // from the 4-record pattern.
    recognizer->Classes().erase(recognizer->Classes().begin() + 2);  // the 6-record pattern
    recognizer->UpdateLongestTemplate();
    EXPECT_EQ(recognizer->LongestTemplateStates(), 4);
    EXPECT_EQ(prefiltered(), (std::vector<std::int16_t>{0, 1, 2, -1}));  // class 3 moved to 2

    // The class stays in the list and keeps its number, so the others are still 1 and 2; it drops
    // out of the result only because nothing is left to match.
    recognizer->Classes()[0].templates.clear();
    recognizer->UpdateLongestTemplate();
    EXPECT_EQ(prefiltered(), (std::vector<std::int16_t>{1, 2, -1}));
}

}  // namespace
}  // namespace velmora
