// The context dictionary made from word lists: its image reloads through the engine's reader,
// real words score above their shuffled letters, and registered words inherit ordinary values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Common/ModelFileNames.h"
#include "ContextStatistics.h"
#include "TempFolder.h"
#include "IpadicWords.h"
#include "LineModelBuild.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/ContextDictionaryImage.h"

namespace velmora::linemodels {
namespace {

// Lines in the word lists' layout (as UTF-8): surface, ids, cost, parts of speech, ..., reading.
const char* const kWordLines[] = {
    "学校,1285,1285,1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー",
    "先生,1285,1285,2050,名詞,一般,*,*,*,*,先生,センセイ,センセー",
    "学生,1285,1285,2200,名詞,一般,*,*,*,*,学生,ガクセイ,ガクセー",
    "がっこう,1285,1285,6000,名詞,一般,*,*,*,*,がっこう,ガッコウ,ガッコー",
    "こうえん,1285,1285,5000,名詞,一般,*,*,*,*,こうえん,コウエン,コーエン",
    "公園,1285,1285,2500,名詞,一般,*,*,*,*,公園,コウエン,コーエン",
    "行く,772,772,3500,動詞,自立,*,*,五段・カ行促音便,基本形,行く,イク,イク",
    "いっしょ,1285,1285,4000,名詞,一般,*,*,*,*,いっしょ,イッショ,イッショ",
    "きょう,1285,1285,3000,名詞,副詞可能,*,*,*,*,きょう,キョウ,キョー",
    "学級,1285,1285,4200,名詞,一般,*,*,*,*,学級,ガッキュウ,ガッキュー",
    "東京,1293,1293,3000,名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー",
    "は,261,261,3865,助詞,係助詞,*,*,*,*,は,ハ,ワ",
    "へ,150,150,4000,助詞,格助詞,一般,*,*,*,へ,ヘ,エ",
    "を,156,156,4183,助詞,格助詞,一般,*,*,*,を,ヲ,ヲ",
};

std::vector<IpadicEntry> FixtureEntries() {
    std::vector<IpadicEntry> entries;
    for (const char* line : kWordLines)
        if (auto entry = ParseIpadicEntry(line, {})) entries.push_back(std::move(*entry));
    return entries;
}

std::vector<WeightedWord> FixtureWords() {
    const auto entries = FixtureEntries();
    auto words = ParticlePhrases(entries, {});
    for (const auto& e : entries) words.insert(words.end(), e.forms.begin(), e.forms.end());
    return words;
}

double SequenceScore(const ContextDictionary& dictionary, const std::vector<std::uint16_t>& codes) {
    double score = 0;
    std::uint16_t a = 0, b = 0;
    for (const auto c : codes) {
        score += dictionary.LogProbability(a, b, c);
        a = b;
        b = c;
    }
    return score;
}

double SequenceScore(const ContextDictionary& dictionary, const std::string& utf8) {
    return SequenceScore(dictionary, WordCodes(utf8));
}

class BuiltDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temp_ = new velmora::testing::TempFolder();
        folder_ = new std::filesystem::path(temp_->Path());
        tables_ = new ContextDictionaryTables(BuildContextDictionary(FixtureWords()));
        ASSERT_TRUE(
            WriteContextDictionaryImage((*folder_ / ModelImagePath(kContextDictionaryFileName)).string(), *tables_));
        dictionary_ = new ContextDictionary((*folder_ / kContextDictionaryFileName).string());
    }
    static void TearDownTestSuite() {
        delete dictionary_;
        delete tables_;
        delete folder_;
        delete temp_;
    }
    static velmora::testing::TempFolder* temp_;
    static std::filesystem::path* folder_;
    static ContextDictionaryTables* tables_;
    static ContextDictionary* dictionary_;
};
velmora::testing::TempFolder* BuiltDictionary::temp_ = nullptr;
std::filesystem::path* BuiltDictionary::folder_ = nullptr;
ContextDictionaryTables* BuiltDictionary::tables_ = nullptr;
ContextDictionary* BuiltDictionary::dictionary_ = nullptr;

TEST_F(BuiltDictionary, ReloadsThroughTheEngineReaderWithTheSameTables) {
    const auto reread = ReadContextDictionaryImage((*folder_ / ModelImagePath(kContextDictionaryFileName)).string());
    EXPECT_EQ(reread.level1Codes, tables_->level1Codes);
    EXPECT_EQ(reread.level2Codes, tables_->level2Codes);
    EXPECT_EQ(reread.level3Values, tables_->level3Values);
    EXPECT_EQ(reread.bigramTable, tables_->bigramTable);
    ASSERT_TRUE(dictionary_->IsLoaded());
    // Every character of the words is a first-level entry, sorted ascending.
    for (const char* word : {"学", "校", "が", "っ", "こ", "う", "ょ"}) {
        const auto code = WordCodes(word).at(0);
        EXPECT_TRUE(std::binary_search(reread.level1Codes.begin(), reread.level1Codes.end(), code)) << word;
    }
    EXPECT_TRUE(std::is_sorted(reread.level1Codes.begin(), reread.level1Codes.end()));
}

TEST_F(BuiltDictionary, RealWordsScoreAboveTheirShuffledLetters) {
    const struct {
        const char* real;
        const char* shuffled;
    } cases[] = {
        {"がっこう", "うこっが"},
        {"がっこう", "っがうこ"},
        {"せんせい", "いせんせ"},
        {"学校", "校学"},
        {"いっしょ", "しょいっ"},
        {"きょう", "ょうき"},
        {"こうえん", "えんうこ"},
        // Word joins that the particle phrases teach.
        {"きょうは", "はきょう"},
        {"がっこうへ", "へがっこう"},
        {"こうえんを", "をこうえん"},
    };
    for (const auto& c : cases)
        EXPECT_GT(SequenceScore(*dictionary_, c.real), SequenceScore(*dictionary_, c.shuffled) + 1.0)
            << c.real << " vs " << c.shuffled;
}

// Sentences that no word list holds as a whole, made of its words and particles: every shuffle of
// their characters scores lower, by a margin that grows with the sentence.
TEST_F(BuiltDictionary, RealSentencesScoreAboveTheirShuffles) {
    const char* const sentences[] = {"きょうはがっこうへ行く", "先生は学校へ行く", "学生はこうえんを",
                                     "がっこうへいっしょに行く", "学級は公園へ"};
    std::mt19937 random(20261216);
    for (const char* sentence : sentences) {
        const auto codes = WordCodes(sentence);
        ASSERT_GE(codes.size(), 6u) << sentence;
        const double real = SequenceScore(*dictionary_, codes);
        int compared = 0;
        for (int k = 0; k < 30; ++k) {
            auto shuffled = codes;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            if (shuffled == codes) continue;
            ++compared;
            EXPECT_GT(real, SequenceScore(*dictionary_, shuffled) + 0.5 * static_cast<double>(codes.size()))
                << sentence << " vs a shuffle";
        }
        EXPECT_GT(compared, 20) << sentence;
    }
}

TEST_F(BuiltDictionary, ProbabilitiesAreLogarithmsOfAtMostOne) {
    for (float u : tables_->unigrams) EXPECT_LE(u, 0.0f);
    for (float u : tables_->initialUnigrams) EXPECT_LE(u, 0.0f);
    const auto ga = WordCodes("が").at(0), tsu = WordCodes("っ").at(0), ko = WordCodes("こ").at(0);
    const double trigram = dictionary_->LogProbability(ga, tsu, ko);
    EXPECT_LE(trigram, 0.0);
    EXPECT_GT(trigram, dictionary_->LogProbability(0, tsu, ko) - 5.0);  // seen context: a likely continuation
    // A character that no word holds gets the engine's unknown values.
    const auto unknown = WordCodes("鬱").at(0);
    EXPECT_DOUBLE_EQ(dictionary_->LogProbability(0, 0, unknown), -18.42);
    EXPECT_DOUBLE_EQ(dictionary_->LogProbability(ga, tsu, unknown), -20.73);
}

TEST_F(BuiltDictionary, RegisteredWordsInheritTheValuesOfOrdinaryWords) {
    // The defaults come from the reference entries "ｏｒ" and "文部省", which the builder adds.
    const auto o = WordCodes("ｏ").at(0), r = WordCodes("ｒ").at(0);
    const auto mon = WordCodes("文").at(0), bu = WordCodes("部").at(0), sho = WordCodes("省").at(0);
    EXPECT_GT(dictionary_->LogProbability(0, o, r), -20.73 + 5);
    EXPECT_GT(dictionary_->LogProbability(mon, bu, sho), -5.0);
    EXPECT_EQ(dictionary_->Tables().trigramTable[dictionary_->DefaultTrigramValue()],
              static_cast<float>(dictionary_->LogProbability(mon, bu, sho)));
    EXPECT_GT(dictionary_->Tables().bigramTable[dictionary_->DefaultInnerBigram()], -10.0f);
}

// Two words by hand, "あい" and "あう", beside the reference words "ｏｒ" and "文部省" that the
// builder adds: every history then leaves half of its mass to the lower order (one follower type
// per occurrence, or two of two), so the values the engine falls back to carry log 0.5.
TEST(ContextFallbacks, UnseenContinuationsCarryTheShareTheHistoriesLeaveThem) {
    ContextStatistics statistics;
    statistics.AddWord({WordCodes("あい"), 1.0});
    statistics.AddWord({WordCodes("あう"), 1.0});
    const velmora::testing::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    ASSERT_TRUE(WriteContextDictionaryImage((folder / ModelImagePath(kContextDictionaryFileName)).string(),
                                            statistics.BuildTables()));
    const ContextDictionary dictionary((folder / kContextDictionaryFileName).string());
    ASSERT_TRUE(dictionary.IsLoaded());

    const auto a = WordCodes("あ").at(0), i = WordCodes("い").at(0), u = WordCodes("う").at(0);
    // Nine characters in all, あ twice; the floor spreads a thousandth of the mass over the eight.
    const double total = 9 * (1 + 1e-3), floor = 1e-3 * 9 / 8;
    const double unigramA = (2 + floor) / total, unigramI = (1 + floor) / total;
    // い never comes before あ: the pair is unknown, so the engine reads あ's unigram.
    EXPECT_NEAR(dictionary.LogProbability(u, i, a), std::log(unigramA) + std::log(0.5), 1e-5);
    // あい is a known pair but no trigram ends in it: the engine reads the pair's value.
    const double pairAI = 0.5 * (1.0 / 2) + 0.5 * unigramI;
    EXPECT_NEAR(dictionary.LogProbability(u, a, i), std::log(pairAI) + std::log(0.5), 1e-3);
    // A known trigram and the word start keep their own values.
    EXPECT_GT(dictionary.LogProbability(0, a, i), std::log(pairAI) - 1e-3);
}

TEST(IpadicLines, WordsOfOneLine) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"学校,1285,1285,1624,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー", {"学校", "がっこう"}},
        {"がっこう,1285,1285,6000,名詞,一般,*,*,*,*,がっこう,ガッコウ,ガッコー", {"がっこう"}},
        {"ローマ,1285,1285,3000,名詞,一般,*,*,*,*,ローマ,ローマ,ローマ", {"ローマ"}},
        {"ｶﾅ,1285,1285,3000,名詞,一般,*,*,*,*,ｶﾅ,カナ,カナ", {}},              // half-width kana: no code
        {"学校,1285,1285,1624,名詞", {}},                                      // too few fields
        {"学校,1285,1285,cost,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー", {}},  // malformed cost
    };
    for (const auto& c : cases) {
        const auto words = ParseIpadicLine(c.line, {});
        ASSERT_EQ(words.size(), c.words.size()) << c.line;
        for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].codes, WordCodes(c.words[i])) << c.line;
    }
}

TEST(IpadicLines, CommonNounsTakeTheMostLikelyParticles) {
    IpadicWeighting weighting;
    weighting.phraseParticles = 2;  // は and へ, the two cheapest
    const auto entries = FixtureEntries();
    const auto phrases = ParticlePhrases(entries, weighting);
    int nouns = 0;
    for (const auto& e : entries) nouns += e.commonNoun ? static_cast<int>(e.forms.size()) : 0;
    ASSERT_EQ(phrases.size(), static_cast<std::size_t>(nouns * 2));
    // 東京 is a proper name, 行く a verb: neither takes particles.
    for (const auto& p : phrases) {
        EXPECT_NE(std::vector<std::uint16_t>(p.codes.begin(), p.codes.begin() + 2), WordCodes("東京"));
        EXPECT_NE(p.codes.back(), WordCodes("を").at(0));
    }
    const auto school = ParseIpadicLine(kWordLines[0], weighting).at(0);
    const double ha = std::exp(-3865 / weighting.costScale), he = std::exp(-4000 / weighting.costScale);
    auto withHa = WordCodes("学校は");
    const auto it =
        std::find_if(phrases.begin(), phrases.end(), [&](const WeightedWord& w) { return w.codes == withHa; });
    ASSERT_NE(it, phrases.end());
    EXPECT_NEAR(it->weight, school.weight * weighting.phraseShare * ha / (ha + he), 1e-15);
}

TEST(IpadicLines, WeightFallsWithCostAndForProperNames) {
    const IpadicWeighting weighting;
    const auto cheap = ParseIpadicLine("学校,1285,1285,1000,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー", weighting).at(0);
    const auto dear = ParseIpadicLine("学校,1285,1285,3000,名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー", weighting).at(0);
    const auto name =
        ParseIpadicLine("学校,1285,1285,1000,名詞,固有名詞,*,*,*,*,学校,ガッコウ,ガッコー", weighting).at(0);
    EXPECT_NEAR(cheap.weight / dear.weight, std::exp(2000 / weighting.costScale), 1e-9);
    EXPECT_NEAR(name.weight / cheap.weight, weighting.properNounFactor, 1e-12);
    // Costs below the minimum (the lists hold a few far below any ordinary word) count as the minimum.
    const auto negative =
        ParseIpadicLine("連盟,1285,1285,-6716,名詞,一般,*,*,*,*,連盟,レンメイ,レンメイ", weighting).at(0);
    const auto atMinimum =
        ParseIpadicLine("連盟,1285,1285,1000,名詞,一般,*,*,*,*,連盟,レンメイ,レンメイ", weighting).at(0);
    EXPECT_DOUBLE_EQ(negative.weight, atMinimum.weight);
    EXPECT_DOUBLE_EQ(atMinimum.weight, std::exp(-1000 / weighting.costScale));
}

TEST(IpadicLines, WordCodesAreShiftJis) {
    EXPECT_EQ(WordCodes("がっこう"), (std::vector<std::uint16_t>{0x82AA, 0x82C1, 0x82B1, 0x82A4}));
    EXPECT_EQ(WordCodes("学校"), (std::vector<std::uint16_t>{0x8A77, 0x8D5A}));
    EXPECT_TRUE(WordCodes("abc").empty());  // single-byte characters
    EXPECT_TRUE(WordCodes("😀").empty());    // no Shift-JIS code at all
}

TEST(IpadicFolder, MissingFolderIsAnError) {
    EXPECT_THROW(ReadIpadicWords("/nonexistent/ipadic", {}), std::runtime_error);
}

}  // namespace
}  // namespace velmora::linemodels
