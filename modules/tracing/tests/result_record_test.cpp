// The text record of a checked item and the names of its files.
#include "ResultRecord.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::tracing {
using modules::StrokeList;
namespace {

// The record holds plain pointers to the strokes and times, so both must outlive the call that
// formats it. Left null, they describe an item with nothing written.
StrokeRecord Header(const StrokeList* strokes = nullptr,
                    const std::vector<std::vector<std::uint32_t>>* times = nullptr) {
    return {"ろねみ太郎", "", "なぞり書き", "太線", "", "あ", strokes, times};
}

TEST(ResultRecordLines, NoStrokesGiveTheFiveHeaderLinesOnly) {
    // The start and end caption is empty in this record, and the condition line must then end
    // after 太線 with no trailing underscore.
    const std::vector<std::string> expected{"対象児,ろねみ太郎", "情報,", "見本刺激の条件,なぞり書き_太線",
                                            "見本漢字,あ", "位置ﾃﾞｰﾀと時刻ﾃﾞｰﾀ"};
    EXPECT_EQ(StrokeRecordLines(Header()), expected);
}

TEST(ResultRecordLines, ConditionJoinsCaptionsWithUnderscores) {
    StrokeRecord record = Header();
    record.condition = "見て覚えて書く";
    record.lineStyle = "点線";
    record.startEndCaption = "始終点あり";
    EXPECT_EQ(StrokeRecordLines(record)[2], "見本刺激の条件,見て覚えて書く_点線_始終点あり");
}

TEST(ResultRecordLines, EveryPointWithItsTimeInCaptureOrder) {
    const StrokeList strokes{{{10, 20}, {-3, 400}}, {{7, 8}}};
    // The times run parallel to the strokes, one for each point: the second stroke's single point
    // 7,8 pairs with 1500.
    const std::vector<std::vector<std::uint32_t>> times{{300, 316}, {1500}};
    const std::vector<std::string> lines = StrokeRecordLines(Header(&strokes, &times));
    // Skips the five header lines. Each stroke then opens with its number, counted from 0, and its
    // number of points; negative coordinates are kept.
    const std::vector<std::string> body(lines.begin() + 5, lines.end());
    EXPECT_EQ(body, (std::vector<std::string>{"NO.0,2", "10,20,300", "-3,400,316", "NO.1,1", "7,8,1500"}));
}

TEST(ResultRecordLines, InformationIsSplitAsCommaTextAndRequoted) {
    struct Case {
        std::string memo;
        std::string line;
    };
    // Line breaks, blanks and commas all separate fields, so "a b,c" becomes three. Only quotes
    // hold a field together, and they are put back on writing where the field needs them.
    const Case cases[] = {
        {"", "情報,"},
        {"2年\r\n左利き", "情報,2年,左利き"},
        {"a b,c", "情報,a,b,c"},
        {"\"x y\"", "情報,\"x y\""},
        {"\"say \"\"hi\"\"\"", "情報,\"say \"\"hi\"\"\""},
    };
    for (const Case& c : cases) {
        StrokeRecord record = Header();
        record.information = c.memo;
        EXPECT_EQ(StrokeRecordLines(record)[1], c.line) << c.memo;
    }
}

TEST(RecordNameComponent, NeverLeavesTheRecordFolder) {
    struct Case {
        std::string name;
        std::string component;
    };
    // Path separators, control characters and wildcards are dropped, and so are leading dots. If
    // nothing remains, as with "..", a fixed name is used, so the component is never empty.
    const Case cases[] = {
        {"はなこ", "はなこ"},       {"../../etc/passwd", "etcpasswd"}, {"..", "ろねみ太郎"},  {"", "ろねみ太郎"},
        {"a/b\\c", "abc"},          {"tab\there\n", "tabhere"},        {".hidden", "hidden"}, {"x:y*?<>|\"", "xy"},
        {"\x01\x02", "ろねみ太郎"},
    };
    for (const Case& c : cases) {
        const std::string component = RecordNameComponent(c.name);
        EXPECT_EQ(component, c.component) << c.name;
        EXPECT_EQ(component.find('/'), std::string::npos);
    }
}

TEST(RecordTimeStamp, FourteenDigitsOfLocalTime) {
    std::tm when{};
    // tm counts years from 1900 and months from 0, so these fields mean 2 January 2026.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    // Lets mktime work out daylight saving itself, so the expected digits hold in whatever time
    // zone the test runs.
    when.tm_isdst = -1;
    EXPECT_EQ(RecordTimeStamp(std::mktime(&when)), "20260102030405");
}

TEST(UniqueRecordBase, SameSecondGetsANumberedName) {
    std::set<std::string> existing;
    // The check for an existing name is passed in, so the numbering can be tested without touching
    // the disk.
    const auto taken = [&](const std::string& base) { return existing.count(base) != 0; };
    std::vector<std::string> bases;
    for (int i = 0; i < 3; ++i) {
        bases.push_back(UniqueRecordBase("_Bolvent/record", "はなこ", "20260102030405", taken));
        // Each name is recorded before the next request, which forces a new one. The first stays
        // bare and numbering starts at _2.
        existing.insert(bases.back());
    }
    EXPECT_EQ(bases, (std::vector<std::string>{"_Bolvent/record/はなこ20260102030405",
                                               "_Bolvent/record/はなこ20260102030405_2",
                                               "_Bolvent/record/はなこ20260102030405_3"}));
}

}  // namespace
}  // namespace velmora::tracing
