#pragma once
// A list of text lines as the modules' data files use it: read whole, split into lines, fields of
// a line split and joined by the comma-text rules, written back whole. Lines are UTF-8 inside the
// program; files are CP932 on disk unless they begin with a Unicode byte-order mark.
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

class StringList {
public:
    StringList() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    const std::vector<std::string>& Lines() const { return lines_; }

    // Checked access; an index outside 0 .. Count() - 1 raises ListIndexError.
    const std::string& operator[](int index) const;
    std::string& operator[](int index);

    // Returns the index of the new line.
    int Add(std::string line);
    // index may be Count() (append); anything else outside the list raises ListIndexError.
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    // Index of the first line equal to line (case-sensitive), or -1.
    int IndexOf(std::string_view line) const;

    // Every line followed by CR LF. Setting splits at CR LF, LF or CR; a break at the very end
    // does not start another line.
    std::string Text() const;
    void SetText(std::string_view text);

    // Raises FileOpenError when the file cannot be read. UTF-8, UTF-16 LE and UTF-16 BE are
    // recognised by their byte-order mark (which is dropped); anything else is read as CP932.
    void LoadFromFile(const std::string& path);
    // Writes Text() in CP932 through a temporary file renamed over path; raises FileCreateError.
    void SaveToFile(const std::string& path) const;

    // The lines as one comma-separated line: a field holding a comma, a double quote, a blank or a
    // control character is quoted (inner quotes doubled); a single empty line is written as "".
    std::string CommaText() const;
    // Replaces the lines by the fields of text (see SplitDelimited).
    void SetCommaText(std::string_view text);

    // Like CommaText with the list's own Delimiter and QuoteChar.
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view text);

    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char quoteChar) { quoteChar_ = quoteChar; }

    bool operator==(const StringList&) const = default;

private:
    void CheckIndex(int index, int limit) const;

    std::vector<std::string> lines_;
    char delimiter_ = ',';
    char quoteChar_ = '"';
};

// The comma-text rules, for callers that split a line without a list. Blanks and control
// characters before the first field are skipped. A field that begins with the quote character runs
// to the matching closing quote, a doubled quote inside standing for one, and may hold delimiters
// and blanks (an unclosed quote runs to the end of the text). Any other field ends at the next
// delimiter, blank or control character. Blanks after a field are skipped; a delimiter is consumed
// together with the blanks behind it, and a delimiter at the very end adds one empty last field.
std::vector<std::string> SplitDelimited(std::string_view text, char delimiter = ',', char quoteChar = '"');
std::string JoinDelimited(const std::vector<std::string>& fields, char delimiter = ',', char quoteChar = '"');

// Decodes the bytes of a text file: by its byte-order mark, else as UTF-8 where the whole file is
// well-formed UTF-8 (what Linux editors write), else as CP932. Behind a UTF-8 mark, text that
// breaks fewer characters as CP932 than as UTF-8 is read as CP932.
std::string DecodeTextFile(std::string_view bytes);

// A decoded text file and whether every byte of it was decoded: when whole is false, some
// sequences became replacements, and writing the text back would lose what they held.
struct DecodedTextFile {
    std::string text;
    bool whole = true;
};
DecodedTextFile DecodeTextFileChecked(std::string_view bytes);

}  // namespace velmora::platform
