#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora::platform {
namespace {

using Fields = std::vector<std::string>;

struct SplitCase {
    const char* text;
    Fields fields;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << "[" << c.text << "]"; }

class CommaTextSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommaTextSplit, GivesTheFields) {
    const auto& param = GetParam();
    EXPECT_EQ(SplitDelimited(param.text), param.fields) << "text: [" << param.text << "]";
    StringList list;
    list.Add("stale");
    list.SetCommaText(param.text);
    EXPECT_EQ(list.Lines(), param.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommaTextSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"a,b,c", {"a", "b", "c"}},
                      SplitCase{" \t\x01 a,b", {"a", "b"}},    // blanks and controls before the first field
                      SplitCase{"a , b ,c", {"a", "b", "c"}},  // blanks around commas
                      SplitCase{"a b", {"a", "b"}},            // a blank ends an unquoted field
                      SplitCase{"a\tb", {"a", "b"}},           // so does a control character
                      SplitCase{"a,,b", {"a", "", "b"}}, SplitCase{",a", {"", "a"}},
                      SplitCase{"a,", {"a", ""}},  // trailing comma: one empty last field
                      SplitCase{"a,,", {"a", "", ""}}, SplitCase{",", {"", ""}},
                      SplitCase{"a, ", {"a"}},               // not at the very end: no empty field
                      SplitCase{"\"a,b\",c", {"a,b", "c"}},  // quoted field holds a comma
                      SplitCase{"\"say \"\"hi\"\", ok\",2", {"say \"hi\", ok", "2"}},  // doubled quotes
                      SplitCase{"\"\"", {""}}, SplitCase{"\"\",\"\"", {"", ""}}, SplitCase{"\"a b\" c", {"a b", "c"}},
                      SplitCase{"\"ab\"cd,e", {"ab", "cd", "e"}},  // text right after the closing quote
                      SplitCase{"\"open, end", {"open, end"}},     // unclosed quote runs to the end
                      SplitCase{"x\"y,z", {"x\"y", "z"}},          // a quote inside an unquoted field is kept
                      SplitCase{"休,2,4", {"休", "2", "4"}},
                      SplitCase{"あ　い,う", {"あ　い", "う"}},  // a full-width blank is not a blank
                      SplitCase{",3", {"", "3"}}));

TEST(CommaTextJoin, QuotesOnlyWhatNeedsIt) {
    struct Case {
        Fields fields;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a", ""}, "a,"},
        {{"", ""}, ","},
        {{"a,b"}, "\"a,b\""},
        {{"a b"}, "\"a b\""},
        {{"a\tb"}, "\"a\tb\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"漢字", "1"}, "漢字,1"},
    };
    for (const auto& c : cases) {
        StringList list;
        for (const auto& field : c.fields) list.Add(field);
        EXPECT_EQ(list.CommaText(), c.text);
    }
}

TEST(CommaTextJoin, EveryJoinSplitsBackToTheSameFields) {
    const Fields samples[] = {
        {""},
        {"", ""},
        {"a", ""},
        {"", "a"},
        {" lead", "trail ", "in side"},
        {"\"", "\"\"", ","},
        {"x\"y", "z"},
        {"line\r\nbreak"},
        {"あ", "い,う", "え お"},
    };
    for (const auto& fields : samples) EXPECT_EQ(SplitDelimited(JoinDelimited(fields)), fields);
}

TEST(DelimitedText, UsesTheListsDelimiterAndQuote) {
    StringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.SetDelimitedText("a;'b;c' ; 'it''s',d,e;");
    EXPECT_EQ(list.Lines(), (Fields{"a", "b;c", "it's", ",d,e", ""}));
    list.Clear();
    list.Add("x;y");
    list.Add("a,b");
    list.Add("q'r");
    EXPECT_EQ(list.DelimitedText(), "'x;y';a,b;'q''r'");
    EXPECT_EQ(list.CommaText(), "x;y,\"a,b\",q'r");
}

}  // namespace
}  // namespace velmora::platform
