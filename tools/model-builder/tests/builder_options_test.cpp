/*
 * Feeds argument lists to ParseBuilderOptions and checks either the settings that come out or the
 * exact text of the refusal. Parse starts from default-constructed options, and Refusal runs it
 * and turns a thrown OptionError into its message, so bad input can be compared as plain strings
 * in a table. The tests go from accepted values, through the tie between the two sample counts, to
 * the refusals and the font options. They share no state, so each can run alone and in any order.
 */
#include "BuilderOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::modelbuilder {
namespace {

// Fresh defaults on each call keep one parse from colouring the next; a test that needs other
// defaults calls ParseBuilderOptions itself.
BuilderOptions Parse(const std::vector<std::string>& args) { return ParseBuilderOptions(args, BuilderOptions{}); }

// The message of the refusal, or "" when the options were taken.
std::string Refusal(const std::vector<std::string>& args) {
    // Only OptionError counts as a refusal. Any other exception leaves this function and fails the
    // test that called it, so a crash in parsing can't pass for a proper message.
    try {
        Parse(args);
    } catch (const OptionError& error) {
        return error.what();
    }
    // No expected message in the refusal table is empty, so input that is wrongly accepted shows
    // up there as a mismatch.
    return "";
}

// One long command line sets many options at once, which also shows that they don't disturb each
// other. The values differ where they can, so a value stored in the wrong field is likely to be
// noticed.
TEST(BuilderOptionsTest, TakesNumbersInTheirPlainForm) {
    // Several values sit on the edge of their range: the seed is the largest 64-bit unsigned
    // number, the kana factor is 1, and the online samples and the evaluation count are 0. The
    // options without a value stand between and before others, so taking the next argument as
    // their value would upset the parse.
    const BuilderOptions options = Parse({"--samples",
                                          "5",
                                          "--seed",
                                          "18446744073709551615",
                                          "--threads",
                                          "4",
                                          "--kana-factor",
                                          "1",
                                          "--online-samples",
                                          "0",
                                          "--templates",
                                          "2",
                                          "--evaluate",
                                          "0",
                                          "--segmented-share",
                                          "0.25",
                                          "--online-segmented-share",
                                          "1",
                                          "--kana-varied-share",
                                          "0.1",
                                          "--online-kana-varied-share",
                                          "0.3",
                                          "--kana-strength",
                                          "1.75",
                                          "--kana-templates",
                                          "9",
                                          "--kana-variant-share",
                                          "0.05",
                                          "--online-scale",
                                          "1.5",
                                          "--offline-scale",
                                          "2.5",
                                          "--mouse-share",
                                          "0.3",
                                          "--kana-mouse-share",
                                          "0",
                                          "--online-mouse-share",
                                          "0.4",
                                          "--flick-share",
                                          "0.2",
                                          "--online-flick-share",
                                          "0.35",
                                          "--flick-leave-small-kana",
                                          "--force",
                                          "--quiet",
                                          "--classes",
                                          "small"});
    EXPECT_EQ(options.settings.trainingSamples, 5);
    // This is 2^64 - 1. Reading the seed through a signed 64-bit integer or a double would lose
    // it, and the refusal table holds the next number up as the first one too large.
    EXPECT_EQ(options.settings.seed, 18446744073709551615ull);
    EXPECT_EQ(options.settings.threads, 4);
    EXPECT_EQ(options.settings.kanaSampleFactor, 1);
    // An explicit 0 is kept as it is, although --samples itself takes nothing under 2.
    EXPECT_EQ(options.settings.online.trainingSamples, 0);
    EXPECT_EQ(options.settings.online.scoreScale, 1.5);
    EXPECT_EQ(options.settings.offline.distanceScale, 2.5);
    EXPECT_EQ(options.settings.online.templatesPerClass, 2);
    EXPECT_EQ(options.evaluatePerClass, 0);
    EXPECT_DOUBLE_EQ(options.settings.segmentedShare, 0.25);
    EXPECT_DOUBLE_EQ(options.settings.online.segmentedShare, 1.0);
    EXPECT_DOUBLE_EQ(options.settings.kanaVariety.variedShare, 0.1);
    EXPECT_DOUBLE_EQ(options.settings.online.kanaVariedShare, 0.3);
    EXPECT_DOUBLE_EQ(options.settings.kanaVariety.strongest, 1.75);
    EXPECT_EQ(options.settings.online.kanaTemplatesPerClass, 9);
    EXPECT_DOUBLE_EQ(options.settings.online.kanaVariantShare, 0.05);
    EXPECT_DOUBLE_EQ(options.settings.mouseShare, 0.3);
    // ASSERT rather than EXPECT, because the next line dereferences the optional, which is
    // undefined when it is empty. The same holds for the other optional shares below.
    ASSERT_TRUE(options.settings.kanaMouseShare.has_value()) << "a kana share of 0 is given, not left to the mouse share";
    EXPECT_DOUBLE_EQ(*options.settings.kanaMouseShare, 0.0);
    // A second parse with the general share alone shows that the kana share stays empty instead of
    // receiving a copy of 0.3. An empty optional and a given 0 are therefore two different states.
    EXPECT_FALSE(ParseBuilderOptions({"--mouse-share", "0.3"}, {}).settings.kanaMouseShare.has_value());
    ASSERT_TRUE(options.settings.online.mouseShare.has_value());
    EXPECT_DOUBLE_EQ(*options.settings.online.mouseShare, 0.4);
    EXPECT_FALSE(ParseBuilderOptions({"--mouse-share", "0.3"}, {}).settings.online.mouseShare.has_value());
    EXPECT_DOUBLE_EQ(options.settings.flickShare, 0.2);
    ASSERT_TRUE(options.settings.online.flickShare.has_value());
    EXPECT_DOUBLE_EQ(*options.settings.online.flickShare, 0.35);
    EXPECT_FALSE(ParseBuilderOptions({"--flick-share", "0.2"}, {}).settings.online.flickShare.has_value());
    // With no arguments the flick share is 0, so flicks have to be asked for.
    EXPECT_DOUBLE_EQ(ParseBuilderOptions({}, {}).settings.flickShare, 0.0);
    EXPECT_TRUE(options.settings.flickLeavesSmallKana);
    EXPECT_FALSE(ParseBuilderOptions({"--flick-share", "0.2"}, {}).settings.flickLeavesSmallKana);
    EXPECT_TRUE(options.force);
    // --quiet is stored the other way round: giving it turns showProgress off.
    EXPECT_FALSE(options.settings.showProgress);
    EXPECT_EQ(options.settings.classSet, ClassSet::Small);
}

// When --online-samples isn't given, the online count becomes the smaller of its default and
// --samples. An online count given outright above --samples is refused instead of lowered, as the
// 11 against 10 row of the refusal table shows.
TEST(BuilderOptionsTest, WithoutOnlineSamplesTheOnlineModelTakesAtMostTheSamples) {
    // The default is set here so that the expected numbers don't depend on the builder's own
    // default.
    BuilderOptions defaults;
    defaults.settings.online.trainingSamples = 80;
    // The smaller of 80 and 30 is 30.
    EXPECT_EQ(ParseBuilderOptions({"--samples", "30"}, defaults).settings.online.trainingSamples, 30);
    // The smaller of 80 and 300 is 80: more samples don't raise the online count.
    EXPECT_EQ(ParseBuilderOptions({"--samples", "300"}, defaults).settings.online.trainingSamples, 80);
}

// The messages are compared whole, so changing a range, a wording or the list of fonts in the
// parser means changing the rows here too.
TEST(BuilderOptionsTest, RefusesWhatIsNotANumberInRangeNamingOptionAndValue) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The rows cover a number with trailing text, a leading space or plus sign, an empty value,
    // nan, values just outside a range and values too large for the type. Others pass the number
    // check and fail a later one: a kana strength of 0.2 lies within 0 to 2 but under the weakest
    // strength of 0.3. The last kinds are a missing value, an unknown option and an unknown name.
    const Case cases[] = {
        {{"--samples", "5x"}, "--samples wants a whole number from 2 to 2147483647, not \"5x\""},
        {{"--samples", "1"}, "--samples wants a whole number from 2 to 2147483647, not \"1\""},
        {{"--samples", " 5"}, "--samples wants a whole number from 2 to 2147483647, not \" 5\""},
        {{"--samples", "99999999999"}, "--samples wants a whole number from 2 to 2147483647, not \"99999999999\""},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--seed", "18446744073709551616"},
         "--seed wants a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
        {{"--seed", "+3"}, "--seed wants a whole number from 0 to 18446744073709551615, not \"+3\""},
        {{"--threads", "0"}, "--threads wants a whole number from 1 to 256, not \"0\""},
        {{"--threads", "2.5"}, "--threads wants a whole number from 1 to 256, not \"2.5\""},
        {{"--kana-factor", ""}, "--kana-factor wants a whole number from 1 to 2147483647, not \"\""},
        {{"--evaluate", "-2"}, "--evaluate wants a whole number from 0 to 2147483647, not \"-2\""},
        {{"--segmented-share", "1.5"}, "--segmented-share wants a number from 0 to 1, not \"1.5\""},
        {{"--segmented-share", "0.5%"}, "--segmented-share wants a number from 0 to 1, not \"0.5%\""},
        {{"--online-segmented-share", "nan"}, "--online-segmented-share wants a number from 0 to 1, not \"nan\""},
        {{"--mouse-share", "-0.1"}, "--mouse-share wants a number from 0 to 1, not \"-0.1\""},
        {{"--kana-mouse-share", "1.2"}, "--kana-mouse-share wants a number from 0 to 1, not \"1.2\""},
        {{"--online-mouse-share", "x"}, "--online-mouse-share wants a number from 0 to 1, not \"x\""},
        {{"--flick-share", "1.01"}, "--flick-share wants a number from 0 to 1, not \"1.01\""},
        {{"--online-flick-share", "-1"}, "--online-flick-share wants a number from 0 to 1, not \"-1\""},
        {{"--kana-strength", "2.5"}, "--kana-strength wants a number from 0 to 2, not \"2.5\""},
        {{"--kana-strength", "0.2"}, "--kana-strength is under the weakest kana strength 0.3"},
        {{"--kana-templates", "0"}, "--kana-templates wants a whole number from 1 to 2147483647, not \"0\""},
        {{"--online-scale", "0"}, "--online-scale wants a number from 0.1 to 20, not \"0\""},
        {{"--offline-scale", "25"}, "--offline-scale wants a number from 0.1 to 20, not \"25\""},
        {{"--samples", "10", "--online-samples", "11"}, "--online-samples 11 is more than the 10 samples per class"},
        {{"--samples"}, "missing value after --samples"},
        {{"--classes", "huge"}, "unknown class set \"huge\""},
        {{"--colour"}, "unknown option --colour"},
        {{"--font-samples", "-1"}, "--font-samples wants a whole number from 0 to 1000, not \"-1\""},
        {{"--font-scope", "kana"}, "--font-scope wants all, hiragana-kanji or kanji"},
        {{"--font-near-untrained-margin", "0"}, "--font-near-untrained-margin wants a number from 0.05 to 1, not \"0\""},
        {{"--font-near-untrained-margin", "1.5"},
         "--font-near-untrained-margin wants a number from 0.05 to 1, not \"1.5\""},
        {{"--leave-out-font", "arial"},
         "unknown font \"arial\" (the fonts: klee, ipag, ipam, ipaexg, ipaexm, notosans, notoserif, maruberi, "
         "hanazono, takao, vlgothic, umeplus, bizudm)"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the first argument names the
    // failing row. Each row therefore needs at least one argument, since front() on an empty
    // vector is undefined.
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.args), c.message) << c.args.front();
}

TEST(BuilderOptionsTest, FontTrainingIsOffUnlessAskedForAndFontsAreLeftOutByName) {
    EXPECT_EQ(Parse({}).settings.fonts.samplesPerGlyph, 0);
    // These options also serve the checks for defaults further down: asking for font samples and
    // leaving fonts out must not switch on a filter or change the scope.
    const BuilderOptions options = Parse({"--font-samples", "3", "--leave-out-font", "klee", "--leave-out-font", "ipam"});
    EXPECT_EQ(options.settings.fonts.samplesPerGlyph, 3);
    // A repeated --leave-out-font adds to the list, in the order given.
    EXPECT_EQ(options.settings.fonts.leftOut, (std::vector<std::string>{"klee", "ipam"}));
    EXPECT_EQ(options.settings.fonts.scope, FontScope::All);
    EXPECT_EQ(Parse({"--font-scope", "hiragana-kanji"}).settings.fonts.scope, FontScope::HiraganaAndKanji);
    // A repeated --font-scope replaces the earlier one. Since all is also the default, the first
    // value has to be a different one for this to show that the last wins.
    EXPECT_EQ(Parse({"--font-scope", "hiragana-kanji", "--font-scope", "all"}).settings.fonts.scope, FontScope::All);
    EXPECT_EQ(Parse({"--font-scope", "kanji"}).settings.fonts.scope, FontScope::Kanji);
    EXPECT_FALSE(options.settings.fonts.leaveLookAlikes);
    EXPECT_TRUE(Parse({"--font-leave-look-alikes"}).settings.fonts.leaveLookAlikes);
    // Each switch from here on is checked in both states, off in the options parsed above and on
    // when its own flag is given.
    EXPECT_FALSE(options.settings.offline.projectionWithoutFonts);
    EXPECT_TRUE(Parse({"--projection-without-fonts"}).settings.offline.projectionWithoutFonts);
    EXPECT_FALSE(options.settings.offline.leaveFontSamplesNearUntrained);
    EXPECT_TRUE(Parse({"--font-leave-near-untrained"}).settings.offline.leaveFontSamplesNearUntrained);
    EXPECT_FALSE(options.settings.offline.residualWithoutFonts);
    EXPECT_TRUE(Parse({"--font-residual-without-fonts"}).settings.offline.residualWithoutFonts);
    EXPECT_FALSE(options.settings.offline.gridWithoutFonts);
    EXPECT_TRUE(Parse({"--font-grid-without-fonts"}).settings.offline.gridWithoutFonts);
    EXPECT_EQ(options.settings.offline.nearUntrainedMargin, 1.0);
    // Only the margin is given, without --font-leave-near-untrained, so the filter found on below
    // can come from nothing but the margin.
    const BuilderOptions margin = Parse({"--font-near-untrained-margin", "0.8"});
    EXPECT_EQ(margin.settings.offline.nearUntrainedMargin, 0.8);
    EXPECT_TRUE(margin.settings.offline.leaveFontSamplesNearUntrained) << "a margin means the filter";
}

}  // namespace
}  // namespace velmora::modelbuilder
