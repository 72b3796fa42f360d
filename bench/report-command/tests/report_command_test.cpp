/*
 * Checks the word walk and the failure handling shared by the report commands, using command lines
 * built in memory. The walk is tested first by itself, with options that take a value and one
 * whose value is missing. Then it runs inside a parse function handed to RunReportCommand, once
 * throwing and once giving a value that becomes the exit code.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ReportCommand.h"

namespace velmora::report {
namespace {

// A command line as main() receives it.
struct CommandLine {
    std::vector<std::string> words;
    // Points into the strings of words, so words must not change once this is filled. There is no
    // closing null pointer as in main(), so readers have to go by argc().
    std::vector<char*> argv;
    explicit CommandLine(std::vector<std::string> w) : words(std::move(w)) {
        for (std::string& word : words) argv.push_back(word.data());
    }
    int argc() const { return static_cast<int>(argv.size()); }
};

TEST(ReportCommand, OptionsTakeTheWordAfterThemAndOtherWordsStandAlone) {
    CommandLine line({"report", "models", "--out", "report.md", "--all"});
    std::vector<std::pair<std::string, std::string>> seen;
    ForEachWord(line.argc(), line.argv.data(), [&](const std::string& word, const NextWord& next) {
        seen.emplace_back(word, word == "--out" ? next() : "");
    });
    // The program's name is not handed on, and report.md does not show up as a word of its own
    // because next() has moved the walk past it.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"models", ""}, {"--out", "report.md"}, {"--all", ""}};
    EXPECT_EQ(seen, expected);
}

TEST(ReportCommand, AnOptionAtTheEndWithoutItsValueIsRefused) {
    CommandLine line({"report", "--seed"});
    // Caught by hand, not with EXPECT_THROW, so that the message can be checked too.
    try {
        ForEachWord(line.argc(), line.argv.data(), [](const std::string&, const NextWord& next) { next(); });
        FAIL() << "a missing value was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "--seed wants a value");
    }
}

TEST(ReportCommand, AFailureIsToldWithTheProgramsNameAndEndsInOne) {
    CommandLine line({"report", "--bad"});
    const auto parse = [](int argc, char** argv) {
        ForEachWord(argc, argv, [](const std::string& word, const NextWord&) {
            throw std::invalid_argument("unknown option " + word);
        });
        return 0;
    };
    testing::internal::CaptureStderr();
    // The run function would give 0, so the 1 shows that the exception from parse skipped it.
    const int code =
        RunReportCommand("velmora-test-report", line.argc(), line.argv.data(), parse, [](int) { return 0; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmora-test-report: unknown option --bad\n");
    EXPECT_EQ(code, 1);
}

TEST(ReportCommand, ASuccessfulRunGivesItsOwnCode) {
    CommandLine line({"report", "7"});
    const auto parse = [](int argc, char** argv) {
        int value = 0;
        ForEachWord(argc, argv, [&](const std::string& word, const NextWord&) { value = std::stoi(word); });
        return value;
    };
    EXPECT_EQ(RunReportCommand("velmora-test-report", line.argc(), line.argv.data(), parse, [](int v) { return v; }),
              7);
}

}  // namespace
}  // namespace velmora::report
