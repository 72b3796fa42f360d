// Words become sound-symbol codes, and arrangements of tiles become codes the same way, whatever
// the number of symbols.
#include "SoundSymbols.h"

#include <gtest/gtest.h>

namespace velmora::lessons {
namespace {

TEST(SoundSymbolsTest, WordsEncodeOneDigitPerSymbol) {
    const struct {
        const char* word;
        const char* code;
    } cases[] = {
        {"かあさん", "90201"},
        {"がっこう", "90302"},
        {"きゃく", "940"},
        {"きゅうしょく", "94240"},
        {"こうそう", "90202"},
        {"さかな", "9000"},
        {"けいさつ", "90000"},
        {"ああ", "900"},
        {"ちょうちょう", "94242"},
        // Ten symbols: the code no longer fits 32 bits and still compares whole.
        {"おかあさんといっしょに", "90020100340"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundSymbolCode(QString::fromUtf8(c.word)), QString::fromUtf8(c.code)) << c.word;
}

TEST(SoundSymbolsTest, LongVowelIndexFindsTheFirstEntryTheWordBeginsWith) {
    EXPECT_EQ(LongVowelIndex(QStringLiteral("かあさん")), 0);
    EXPECT_EQ(LongVowelIndex(QStringLiteral("ろうか")), 38);
    EXPECT_EQ(LongVowelIndex(QStringLiteral("ぽう")), 63);
    EXPECT_EQ(LongVowelIndex(QStringLiteral("きゃあ")), 64);
    EXPECT_EQ(LongVowelIndex(QStringLiteral("びょういん")), 96);
    EXPECT_EQ(LongVowelIndex(QStringLiteral("こお")), -1);
    EXPECT_EQ(LongVowelIndex(QString()), -1);
}

TEST(SoundSymbolsTest, ArrangementsReadLeftToRight) {
    EXPECT_EQ(ArrangementCode({}), QStringLiteral("9"));
    EXPECT_EQ(ArrangementCode({{1, 300}, {0, 100}, {2, 200}, {0, 10}}), QStringLiteral("90021"));
    // Equal Left: the digits add up in the same place, with a carry.
    EXPECT_EQ(ArrangementCode({{2, 50}, {2, 50}}), QStringLiteral("904"));
    EXPECT_EQ(ArrangementCode({{4, 7}, {4, 7}, {4, 7}}), QStringLiteral("9012"));
    EXPECT_EQ(ArrangementCode({{4, 7}, {4, 7}, {4, 7}, {1, 9}}), QStringLiteral("90121"));
    std::vector<PlacedTile> ten;
    const QString digits = QStringLiteral("0020100340");
    for (int k = 0; k < digits.size(); ++k) ten.push_back({digits[k].digitValue(), 100 + 10 * k});
    EXPECT_EQ(ArrangementCode(ten), QStringLiteral("90020100340"));
}

}  // namespace
}  // namespace velmora::lessons
