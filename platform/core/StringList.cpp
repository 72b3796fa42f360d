/*
 * Holds text as a vector of lines and moves it between file bytes, one text with line breaks, and
 * one delimited line. Loading passes the bytes through DecodeTextFileChecked, which picks the
 * encoding, and then SetText, which cuts the lines; saving joins them in Text() and converts the
 * result to CP932. The delimited forms rest on SplitDelimited and JoinDelimited, which share one
 * set of quoting rules. Methods that take an index check it before they touch the vector.
 */
#include "platform/core/StringList.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>

namespace velmora::platform {
namespace {

// Blanks and control characters: every byte up to the space. Bytes of multi-byte UTF-8
// characters are all 0x80 or above, so they never count as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Expects at on the opening quote and leaves it just behind the closing one, where the caller goes
// on. A quote ends the field only when no second one follows: "a""b" is read as a"b.
std::string ReadQuoted(std::string_view text, std::size_t& at, char quoteChar) {
    std::string field;
    ++at;  // opening quote
    while (at < text.size()) {
        const char c = text[at++];
        if (c != quoteChar) {
            field += c;
            continue;
        }
        if (at < text.size() && text[at] == quoteChar) {
            field += quoteChar;
            ++at;
            continue;
        }
        return field;
    }
    return field;
}

// Blanks need quoting because SplitDelimited ends an unquoted field at a blank just as at the
// delimiter.
bool NeedsQuotes(std::string_view field, char delimiter, char quoteChar) {
    return std::any_of(field.begin(), field.end(),
                       [&](char c) { return c == delimiter || c == quoteChar || IsBlank(c); });
}

std::string Quoted(std::string_view field, char quoteChar) {
    std::string result(1, quoteChar);
    for (const char c : field) {
        result += c;
        if (c == quoteChar) result += quoteChar;
    }
    result += quoteChar;
    return result;
}

}  // namespace

std::vector<std::string> SplitDelimited(std::string_view text, char delimiter, char quoteChar) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at])) ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at] == quoteChar) {
            fields.push_back(ReadQuoted(text, at, quoteChar));
        } else {
            // The field may be empty: in a,,b the second comma is met here with nothing before it.
            const std::size_t begin = at;
            while (at < text.size() && text[at] != delimiter && !IsBlank(text[at])) ++at;
            fields.emplace_back(text.substr(begin, at - begin));
        }
        skipBlanks();
        if (at < text.size() && text[at] == delimiter) {
            // Consuming the last delimiter ends the loop, so the empty field behind it has to be
            // added here: "a," gives a and an empty field.
            if (at + 1 == text.size()) fields.emplace_back();
            ++at;
            skipBlanks();
        }
    }
    return fields;
}

std::string JoinDelimited(const std::vector<std::string>& fields, char delimiter, char quoteChar) {
    // An empty result would split back into no fields at all; the two quotes keep the one empty
    // field.
    if (fields.size() == 1 && fields[0].empty()) return std::string(2, quoteChar);
    std::string result;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) result += delimiter;
        result += NeedsQuotes(fields[i], delimiter, quoteChar) ? Quoted(fields[i], quoteChar) : fields[i];
    }
    return result;
}

namespace {

std::size_t ReplacementCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = utf8.find(kUtf8Replacement); at != std::string_view::npos;
         at = utf8.find(kUtf8Replacement, at + kUtf8Replacement.size()))
        ++count;
    return count;
}

// Some editors put the UTF-8 mark before text they keep in Shift-JIS; such a text is read in
// whichever of the two encodings it breaks fewer characters of (UTF-8 on a tie).
std::string DecodeAfterUtf8Mark(std::string_view text) {
    std::string utf8 = SanitizeUtf8(text);
    // Unchanged by sanitizing means well formed, so the CP932 reading need not be tried.
    if (utf8 == text) return utf8;
    std::string cp932 = Cp932ToUtf8(text);
    return ReplacementCount(cp932) < ReplacementCount(utf8) ? cp932 : utf8;
}

}  // namespace

std::string DecodeTextFile(std::string_view bytes) { return DecodeTextFileChecked(bytes).text; }

// The marks are tested first because a UTF-8 mark is itself well-formed UTF-8 and would otherwise
// stay in the text. Unmarked well-formed UTF-8 returns early as whole, even if it holds U+FFFD,
// since its bytes are kept as they are.
DecodedTextFile DecodeTextFileChecked(std::string_view bytes) {
    std::string text;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        text = DecodeAfterUtf8Mark(bytes.substr(3));
    else if (bytes.starts_with("\xFF\xFE"))
        text = Utf16ToUtf8(bytes.substr(2), false);
    else if (bytes.starts_with("\xFE\xFF"))
        text = Utf16ToUtf8(bytes.substr(2), true);
    else if (IsWellFormedUtf8(bytes))
        return {std::string(bytes), true};
    else
        text = Cp932ToUtf8(bytes);
    // CP932 cannot hold U+FFFD, so a replacement in its decoding is always a lost sequence; a
    // UTF-8 or UTF-16 file that really holds one is counted as damaged too, which only costs a
    // kept copy.
    const bool whole = ReplacementCount(text) == 0;
    return {std::move(text), whole};
}

// limit is exclusive: with three lines, access allows 0 to 2, while Insert passes Count() + 1 and
// so also allows 3.
void StringList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit) throw ListIndexError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& StringList::operator[](int index) const {
    CheckIndex(index, Count());
    return lines_[static_cast<std::size_t>(index)];
}

// The reference may dangle once lines are added, inserted or removed, as the vector can move its
// strings.
std::string& StringList::operator[](int index) {
    CheckIndex(index, Count());
    return lines_[static_cast<std::size_t>(index)];
}

int StringList::Add(std::string line) {
    lines_.push_back(std::move(line));
    return Count() - 1;
}

void StringList::Insert(int index, std::string line) {
    CheckIndex(index, Count() + 1);
    lines_.insert(lines_.begin() + index, std::move(line));
}

void StringList::Delete(int index) {
    CheckIndex(index, Count());
    lines_.erase(lines_.begin() + index);
}

int StringList::IndexOf(std::string_view line) const {
    const auto found = std::find(lines_.begin(), lines_.end(), line);
    return found == lines_.end() ? -1 : static_cast<int>(found - lines_.begin());
}

std::string StringList::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The old lines go first, so text must not point into this list's own strings. "a\r\n\r\nb" gives
// a, an empty line and b.
void StringList::SetText(std::string_view text) {
    lines_.clear();
    std::size_t begin = 0;
    while (begin < text.size()) {
        // Without another break the search gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
        lines_.emplace_back(text.substr(begin, end - begin));
        begin = end;
        if (begin == text.size()) break;
        // compare stops at the end of the text, so a lone CR as the last byte counts as one.
        begin += text.compare(begin, 2, "\r\n") == 0 ? 2 : 1;
    }
}

// A file that cannot be read raises the error before SetText runs, so the old lines stay.
void StringList::LoadFromFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) throw FileOpenError("Cannot open file \"" + path + "\".");
    SetText(DecodeTextFile(*bytes));
}

// Characters without a CP932 code are written as '?', while the lines in memory keep them.
void StringList::SaveToFile(const std::string& path) const {
    if (!WriteFileReplacing(path, Utf8ToCp932(Text()))) throw FileCreateError("Cannot create file \"" + path + "\".");
}

std::string StringList::CommaText() const { return JoinDelimited(lines_, ',', '"'); }
void StringList::SetCommaText(std::string_view text) { lines_ = SplitDelimited(text, ',', '"'); }
std::string StringList::DelimitedText() const { return JoinDelimited(lines_, delimiter_, quoteChar_); }
void StringList::SetDelimitedText(std::string_view text) { lines_ = SplitDelimited(text, delimiter_, quoteChar_); }

}  // namespace velmora::platform
