#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ProgressBar.h"

namespace velmora::modelbuilder {
namespace {

std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(ProgressBar, RedrawsOncePerPercentAndEndsTheLine) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar bar(true, out);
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
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProgressBar bar(false, out);
    bar.Start("features", 10);
    bar.Advance(5);
    bar.Finish();
    EXPECT_TRUE(Contents(out).empty());
    std::fclose(out);
}

}  // namespace
}  // namespace velmora::modelbuilder
