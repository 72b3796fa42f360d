/*
 * Checks what a progress bar writes to a stdio stream by running whole stages of Start, Advance
 * and Finish and then examining the captured bytes. Temporary files stand for plain output and a
 * pseudo-terminal for a screen. Redraws are counted as carriage returns, so the terminal must not
 * add any of its own.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>

#include "ProgressBar.h"

namespace velmora::modelbuilder {
namespace {

// Reads the stream from its start; the rewind also makes the switch from writing to reading valid.
// c is an int so that EOF stays distinct from the byte 0xFF.
std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(ProgressBar, RedrawsOncePerPercentAndEndsTheLine) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar bar(true, out, ProgressStyle::Bar);
    bar.Start("features", 1000);
    for (int i = 0; i < 1000; ++i) bar.Advance();
    bar.Finish();
    const std::string text = Contents(out);
    std::fclose(out);
    int redraws = 0;
    for (char c : text) redraws += c == '\r';
    EXPECT_EQ(redraws, 101);  // 0 % to 100 %
    EXPECT_NE(text.find("features"), std::string::npos);
    EXPECT_NE(text.find("100% (1000/1000)"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ProgressBar, DisabledWritesNothing) {
    for (const ProgressStyle style : {ProgressStyle::ForOutput, ProgressStyle::Bar, ProgressStyle::Lines}) {
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        ProgressBar bar(false, out, style);
        bar.Start("features", 10);
        bar.Advance(5);
        bar.Finish();
        EXPECT_TRUE(Contents(out).empty());
        std::fclose(out);
    }
}

// A log file gets a line when a stage starts and one when it is done, never a redrawn bar.
TEST(ProgressBar, OutputThatIsNoTerminalGetsOneLinePerStageStartAndDone) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar bar(true, out);
    bar.Start("training samples", 1000);
    for (int i = 0; i < 1000; ++i) bar.Advance();
    bar.Finish();
    // The same bar runs a second stage, whose count begins again at zero: the text must say 3/3,
    // not 1003.
    bar.Start("online samples", 3);
    bar.Advance(3);
    bar.Finish();
    const std::string text = Contents(out);
    std::fclose(out);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(std::regex_match(text, std::regex("training samples: started \\(1000\\)\n"
                                                  "training samples: done \\(1000/1000\\) in [0-9]+\\.[0-9] s\n"
                                                  "online samples: started \\(3\\)\n"
                                                  "online samples: done \\(3/3\\) in [0-9]+\\.[0-9] s\n")))
        << text;
}

// What a terminal shows: the bar, redrawn in place.
TEST(ProgressBar, TerminalGetsTheRedrawnBar) {
    int terminal = -1, writer = -1;
    ASSERT_EQ(openpty(&terminal, &writer, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(writer, &raw), 0);
    cfmakeraw(&raw);
    // Raw mode turns off output processing; otherwise the closing newline would arrive with a
    // carriage return before it and the count below would be 6, not 5.
    ASSERT_EQ(tcsetattr(writer, TCSANOW, &raw), 0);
    // From here out owns writer, so fclose closes the descriptor too.
    std::FILE* out = fdopen(writer, "w");
    ASSERT_NE(out, nullptr);
    {
        ProgressBar bar(true, out);
        bar.Start("features", 4);
        for (int i = 0; i < 4; ++i) bar.Advance();
        bar.Finish();
    }
    // Closing flushes the buffered text into the terminal, so it comes before the read loop, and
    // after the bar's scope has ended.
    std::fclose(out);
    std::string text;
    char buffer[4096];
    pollfd ready{terminal, POLLIN, 0};
    // The loop ends after one second without data, or on a hang-up with nothing left to read.
    while (poll(&ready, 1, 1000) > 0 && (ready.revents & POLLIN)) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(terminal);
    int redraws = 0;
    for (char c : text) redraws += c == '\r';
    EXPECT_EQ(redraws, 5) << text;  // 0, 25, 50, 75 and 100 %
    EXPECT_NE(text.find("100% (4/4)"), std::string::npos) << text;
    EXPECT_EQ(text.find("started"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora::modelbuilder
