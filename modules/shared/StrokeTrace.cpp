/*
 * Turns a character's trace file into strokes in pixels. LoadStrokeTrace picks the path, reads the
 * file up to a size limit, splits the decoded text into lines, has ParseStrokes build the strokes
 * and then scales them in place. Parsing reports a malformed file by throwing BrokenTrace, which
 * LoadStrokeTrace catches and turns into a message, so callers see a result record for it and not
 * that exception.
 */
#include "StrokeTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Conversion.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/QuotedPrefix.h"
#include "platform/core/StringList.h"

namespace velmora::modules {
namespace {

constexpr const char* kTraceHeader = "\"画数\"";
constexpr int kFirstStrokeLine = 3;  // line 2 is not read

// Gives one folder per kind; the second look in the Kana folder for Kanji is left to
// LoadStrokeTrace.
const char* FolderOf(TraceKind kind) {
    switch (kind) {
        case TraceKind::Kanji:
            return "traces/";
        case TraceKind::Kana:
            return "traces/Kana/";
        case TraceKind::Bushu:
            return "traces/Bush/";
        case TraceKind::KanjiComponent:
            return "traces/KCmp/";
    }
    return "traces/";
}

std::string TracePath(const std::string& programFolder, TraceKind kind, const std::string& character) {
    return platform::JoinPath(programFolder, FolderOf(kind) + character + ".txt");
}

// A broken file stops the reading with the reason; the caller turns it into its message.
struct BrokenTrace {
    // Zero-based index into the lines; the message adds 1 to it.
    int line;
    std::string reason;
};

std::string Count(std::int64_t value) { return std::to_string(value); }

class TraceLines {
public:
    explicit TraceLines(const platform::StringList& lines) : lines_(lines) {}

    // The count at `line`: a number from 0 up to `limit` and up to what the file can hold, given
    // that the counted items start at `firstItemLine` and each takes at least `linesPerItem`
    // lines. Checked before anything is allocated for them.
    std::int32_t CountAt(int line, int firstItemLine, int linesPerItem, std::int32_t limit, const char* what) const {
        const std::int32_t count = NumberAt(line);
        if (count > limit)
            throw BrokenTrace{line, std::string(what) + " " + Count(count) + " は多すぎます（" + Count(limit) + " まで）"};
        const std::int64_t room = std::max<std::int64_t>(0, lines_.Count() - firstItemLine) / linesPerItem;
        if (count < 0 || count > room)
            throw BrokenTrace{line, std::string(what) + " " + Count(count) + " がファイルの行数に合いません"};
        return count;
    }

    std::int32_t NumberAt(int line) const {
        if (line >= lines_.Count()) throw BrokenTrace{line, "ファイルが途中で終わっています"};
        const std::optional<std::int32_t> value = platform::TryStrToInt(lines_[line]);
        if (!value) throw BrokenTrace{line, "数値ではありません" + platform::QuotedPrefix(lines_[line])};
        return *value;
    }

private:
    // Held by reference, so the list must outlive this reader.
    const platform::StringList& lines_;
};

StrokeList ParseStrokes(const platform::StringList& lines) {
    StrokeList strokes;
    if (lines.Empty() || lines[0] != kTraceHeader) return strokes;
    const TraceLines numbers(lines);
    // Each stroke takes at least its point-count line.
    const std::int32_t strokeCount = numbers.CountAt(1, kFirstStrokeLine, 1, kMaxTraceStrokes, "画数");
    strokes.resize(static_cast<std::size_t>(strokeCount));
    int cursor = kFirstStrokeLine;
    // Budget shared by all strokes: the separate limits alone would admit 200 × 5000 = 1,000,000
    // points. It is checked before each stroke's points are allocated.
    std::int32_t pointsLeft = kMaxTracePoints;
    for (StrokePoints& stroke : strokes) {
        const std::int32_t pointCount = numbers.CountAt(cursor, cursor + 1, 2, kMaxTraceStrokePoints, "一画の点の数");
        if (pointCount > pointsLeft)
            throw BrokenTrace{cursor, "点の数の合計が多すぎます（" + Count(kMaxTracePoints) + " まで）"};
        pointsLeft -= pointCount;
        ++cursor;
        stroke.resize(static_cast<std::size_t>(pointCount));
        for (StrokePoint& point : stroke) {
            point.x = numbers.NumberAt(cursor);
            point.y = numbers.NumberAt(cursor + 1);
            cursor += 2;
        }
    }
    return strokes;
}

// value * factor truncated toward zero; clamped so that a wild coordinate cannot overflow.
std::int32_t ScaleCoordinate(std::int32_t value, double factor) {
    // At size 400 the factor is about 0.1, so 2005 becomes 200 and -15 becomes -1.
    const double scaled = std::trunc(value * factor);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined; the negated form would also catch a NaN.
    if (!(scaled >= lowest)) return std::numeric_limits<std::int32_t>::min();
    if (scaled > highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

void Scale(StrokeList& strokes, int size) {
    const double factor = size * 0.00025;  // one pixel per 4000 / size trace units
    for (StrokePoints& stroke : strokes) {
        for (StrokePoint& point : stroke) {
            point.x = ScaleCoordinate(point.x, factor);
            point.y = ScaleCoordinate(point.y, factor);
        }
    }
}

}  // namespace

bool CanNameTrace(std::string_view character) {
    if (character.empty()) return false;
    for (const char byte : character) {
        // Read as unsigned, since where char is signed the bytes of a multi-byte UTF-8 character
        // would be negative and fail the test against 0x20.
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

StrokeTraceLoad LoadStrokeTrace(const std::string& character, int size, StrokeList& strokes, TraceKind kind,
                                const std::string& programFolder) {
    // Cleared first, so every failure return below leaves the caller with no strokes from an
    // earlier load.
    strokes.clear();
    const std::string folder = programFolder.empty() ? platform::ExecutableDir() : programFolder;
    std::string path = TracePath(folder, kind, character);
    const bool nameable = CanNameTrace(character);
    // A Kanji request without a file in the main folder moves on to the Kana folder, and a later
    // message then names that second path. The name is tested before FileExists, so a refused name
    // is never looked up on disk.
    if (kind == TraceKind::Kanji && !(nameable && platform::FileExists(path)))
        path = TracePath(folder, TraceKind::Kana, character);
    if (!nameable || !platform::FileExists(path)) return {false, "File Not Found\n" + path};

    const platform::FileContents contents = platform::ReadRegularFile(path, kMaxTraceBytes);
    switch (contents.fault) {
        case platform::FileReadFault::None:
            break;
        case platform::FileReadFault::NotAFile:  // gone since it was looked for
            return {false, "File Not Found\n" + path};
        case platform::FileReadFault::TooLarge:
            return {false, "見本の字のファイルが大きすぎます（" + Count(kMaxTraceBytes) + " バイトまで）\n" + path};
        case platform::FileReadFault::ReadFailed:
            return {false, "見本の字のファイルを読み込めません（読み取りエラー）\n" + path};
    }
    platform::StringList lines;
    lines.SetText(platform::DecodeTextFile(contents.bytes));
    try {
        strokes = ParseStrokes(lines);
    } catch (const BrokenTrace& broken) {
        strokes.clear();
        return {false, "見本の字のファイルが壊れています\n" + path + "\n" + Count(broken.line + 1) + "行目: " + broken.reason};
    }
    Scale(strokes, size);
    return {true, {}};
}

}  // namespace velmora::modules
