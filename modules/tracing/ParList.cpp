#include "ParList.h"

#include <algorithm>
#include <optional>

#include "platform/core/Conversion.h"
#include "platform/core/QuotedPrefix.h"

namespace velmora::tracing {
namespace {

constexpr const char* kSeedLines[] = {
    "settings_for_Fovela_Bolvent(2014zenbi)", "n=,1", "laststate,-1", "default,ほのわろねみ大",
    "Bolvent,1,1,1,1,1,224,224,224,1",
};

// A first line this close to the header (in bytes changed, added or dropped) is the header with
// a stray byte or two, not a file of another kind.
constexpr std::size_t kHeaderDamageAllowed = 6;
// Faults listed one by one in the report; more are counted.
constexpr std::size_t kFaultsListed = 5;

// Collects the faults met while reading, each with the line it was on (1-based, as an editor counts).
class FaultNotes {
public:
    void Note(int lineIndex, const std::string& what) {
        notes_.push_back(std::to_string(lineIndex + 1) + "行目: " + what);
    }
    std::string Report() const {
        std::string report;
        for (std::size_t i = 0; i < notes_.size() && i < kFaultsListed; ++i) {
            if (i > 0) report += '\n';
            report += notes_[i];
        }
        if (notes_.size() > kFaultsListed)
            report += "\nほか " + std::to_string(notes_.size() - kFaultsListed) + " か所";
        return report;
    }

private:
    std::vector<std::string> notes_;
};

using Fields = std::vector<std::string>;

// The comma-text rules, except that a field not in quotes runs to the next comma with the blanks
// and control bytes inside it (only those at its ends are dropped): a line edited by hand as
// "かきく けこ" keeps its whole field, which the next save puts in quotes.
Fields SplitRecordLine(std::string_view line) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    Fields fields;
    if (std::all_of(line.begin(), line.end(), isBlank)) return fields;
    for (std::size_t at = 0;;) {
        while (at < line.size() && isBlank(line[at])) ++at;
        std::size_t end = at;
        if (at < line.size() && line[at] == '"') {
            // Quoted: past the closing quote (a doubled one stays inside), read by the shared rules.
            for (++end; end < line.size(); ++end) {
                if (line[end] != '"') continue;
                if (end + 1 < line.size() && line[end + 1] == '"') {
                    ++end;
                    continue;
                }
                break;
            }
            end = line.find(',', std::min(end, line.size()));
            const Fields inner = platform::SplitDelimited(line.substr(at, end == std::string_view::npos ? end : end - at));
            fields.push_back(inner.empty() ? std::string() : inner[0]);
        } else {
            end = line.find(',', at);
            std::string_view field = line.substr(at, end == std::string_view::npos ? end : end - at);
            while (!field.empty() && isBlank(field.back())) field.remove_suffix(1);
            fields.emplace_back(field);
        }
        if (end == std::string_view::npos) return fields;
        at = end + 1;
    }
}

std::string Field(const Fields& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

std::string Ordinal(std::size_t index) { return std::to_string(index + 1) + "番目の値"; }

int IntegerField(const Fields& fields, std::size_t index, int fallback, int lineIndex, FaultNotes& faults) {
    if (index >= fields.size()) {
        faults.Note(lineIndex, Ordinal(index) + "がありません");
        return fallback;
    }
    const std::optional<std::int32_t> value = platform::TryStrToInt(fields[index]);
    if (value) return *value;
    faults.Note(lineIndex, Ordinal(index) + "が数値ではありません" + platform::QuotedPrefix(fields[index]));
    return fallback;
}

int RangedField(const Fields& fields, std::size_t index, int low, int high, int seedValue, int lineIndex,
                FaultNotes& faults) {
    const int value = IntegerField(fields, index, 0, lineIndex, faults);
    if (value >= low && value <= high) return value;
    faults.Note(lineIndex, Ordinal(index) + " " + std::to_string(value) + " が " + std::to_string(low) + "～" +
                               std::to_string(high) + " の外です");
    return seedValue;
}

bool IsInteger(const std::string& text) { return platform::TryStrToInt(text).has_value(); }

// The second line of a record: "Bolvent" and nine numbers. A line with its word damaged, or a few
// numbers damaged or cut off, still counts, so that it is not taken for the next record's name.
bool IsValueLine(const Fields& fields) {
    if (fields.size() < 2) return false;
    const std::size_t numbersHeld = std::min<std::size_t>(fields.size(), 10) - 1;
    const auto integers = static_cast<std::size_t>(
        std::count_if(fields.begin() + 1, fields.begin() + 1 + static_cast<std::ptrdiff_t>(numbersHeld), IsInteger));
    if (integers == 0 || integers * 2 < numbersHeld) return false;
    return fields[0] == "Bolvent" || fields.size() >= 6;
}

bool IsBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

// Byte edit distance, given up as soon as it passes `limit` (lines may be megabytes long).
bool WithinEdits(std::string_view a, std::string_view b, std::size_t limit) {
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > limit) return false;
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        std::size_t rowBest = current[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({replace, previous[j] + 1, current[j - 1] + 1});
            rowBest = std::min(rowBest, current[j]);
        }
        if (rowBest > limit) return false;
        std::swap(previous, current);
    }
    return previous[b.size()] <= limit;
}

// Lines 1 and 2: "n=,<count>" and "laststate=,<index>" (the seeded file writes "laststate,-1").
enum class MetaLine { None, Count, Selection, Unnamed };

MetaLine MetaLineKind(const Fields& fields) {
    if (fields.empty() || IsValueLine(fields)) return MetaLine::None;
    const std::string& word = fields[0];
    if (word.starts_with("laststate")) return MetaLine::Selection;
    if (word.starts_with("n=")) return MetaLine::Count;
    // The word damaged: a short word and one number (a record's second field holds characters to
    // trace, never a number).
    const bool shortWord = word.size() <= 16 && word != kDefaultRecordName;
    return shortWord && fields.size() == 2 && IsInteger(fields[1]) ? MetaLine::Unnamed : MetaLine::None;
}

SETTING ReadRecord(const Fields& names, const Fields& values, int valueLineIndex, FaultNotes& faults) {
    SETTING setting;
    setting.name = Field(names, 0);
    setting.chars = Field(names, 1);
    setting.condition =
        RangedField(values, 1, kConditionTrace, kConditionLookAndWrite, kConditionTrace, valueLineIndex, faults);
    setting.lineStyle = RangedField(values, 2, kLineThick, kLineThin, kLineThick, valueLineIndex, faults);
    setting.startEnd = IntegerField(values, 3, 0, valueLineIndex, faults) != 0;
    setting.cross = IntegerField(values, 4, 0, valueLineIndex, faults) != 0;
    setting.leftArea = IntegerField(values, 5, 0, valueLineIndex, faults) != 0;
    setting.R = RangedField(values, 6, 0, 255, 224, valueLineIndex, faults);
    setting.G = RangedField(values, 7, 0, 255, 224, valueLineIndex, faults);
    setting.B = RangedField(values, 8, 0, 255, 224, valueLineIndex, faults);
    setting.duration = RangedField(values, 9, 0, 4, 1, valueLineIndex, faults);
    return setting;
}

// The presentation of the seeded default record, for a list whose second line is lost.
SETTING SeedPresentation(const Fields& names) {
    const platform::StringList seed = SeedParList();
    FaultNotes ignored;
    return ReadRecord(names, SplitRecordLine(seed[4]), 4, ignored);
}

std::string ListName(const Fields& names) { return platform::QuotedPrefix(Field(names, 0)); }

void WriteRecord(const SETTING& setting, const std::string& name, platform::StringList& lines) {
    lines.Add(platform::JoinDelimited({name, setting.chars}));
    const int numbers[] = {setting.condition,
                           setting.lineStyle,
                           setting.startEnd ? 1 : 0,
                           setting.cross ? 1 : 0,
                           setting.leftArea ? 1 : 0,
                           setting.R,
                           setting.G,
                           setting.B,
                           setting.duration};
    Fields fields{"Bolvent"};
    for (const int number : numbers) fields.push_back(std::to_string(number));
    lines.Add(platform::JoinDelimited(fields));
}

}  // namespace

platform::StringList SeedParList() {
    platform::StringList lines;
    for (const char* line : kSeedLines) lines.Add(line);
    return lines;
}

namespace {

// The header line, or the header with a stray byte, or no header line at all before the count:
// the line the count line should be on, or nothing when the file is not a settings file.
std::optional<int> ReadHeader(const platform::StringList& lines, FaultNotes& faults) {
    if (lines[0] == kParListHeader) return 1;
    if (WithinEdits(lines[0], kParListHeader, kHeaderDamageAllowed)) {
        faults.Note(0, "見出しが壊れています" + platform::QuotedPrefix(lines[0]));
        return 1;
    }
    if (MetaLineKind(SplitRecordLine(lines[0])) == MetaLine::Count) {
        faults.Note(0, "見出しの行がありません");
        return 0;
    }
    return std::nullopt;
}

// What lines 1 and 2 say, and where the records begin.
struct MetaLines {
    std::optional<int> announced;
    std::optional<int> last;
    int countLine = 0;
    int selectionLine = 0;
    int recordsBegin = 0;
    bool lineDoubled = false;
};

// The count and selection lines, or more when one of them was doubled.
MetaLines ReadMetaLines(const platform::StringList& lines, int cursor, FaultNotes& faults) {
    MetaLines meta{std::nullopt, std::nullopt, cursor, cursor + 1, cursor, false};
    for (int read = 0; read < 4 && cursor < lines.Count(); ++read) {
        const Fields fields = SplitRecordLine(lines[cursor]);
        MetaLine kind = MetaLineKind(fields);
        if (kind == MetaLine::None) break;
        if (kind == MetaLine::Unnamed) {
            faults.Note(cursor, "行の名前が壊れています" + platform::QuotedPrefix(lines[cursor]));
            kind = meta.announced || read == 1 ? MetaLine::Selection : MetaLine::Count;
        }
        if (kind == MetaLine::Count && !meta.announced) {
            meta.countLine = cursor;
            meta.announced = IntegerField(fields, 1, 0, cursor, faults);
        } else if (kind == MetaLine::Selection && !meta.last) {
            meta.selectionLine = cursor;
            meta.last = IntegerField(fields, 1, -1, cursor, faults);
        } else {
            faults.Note(cursor, "同じ行が二度あります" + platform::QuotedPrefix(lines[cursor]));
            meta.lineDoubled = true;
        }
        ++cursor;
    }
    if (!meta.announced) faults.Note(cursor, "課題リストの数の行がありません");
    if (!meta.last) faults.Note(cursor, "選ばれていた課題リストの行がありません");
    meta.recordsBegin = cursor;
    return meta;
}

struct Records {
    std::vector<SETTING> records;
    bool linesLost = false;
};

// A name line and the value line after it. A line lost, doubled or broken costs its own record
// at most: the lines are paired by what they hold, not by where they stand.
Records ReadRecords(const platform::StringList& lines, int begin, FaultNotes& faults) {
    Records read;
    const int lineCount = lines.Count();
    for (int at = begin; at < lineCount;) {
        const std::string& line = lines[at];
        if (IsBlankLine(line)) {
            faults.Note(at, "空の行です");
            read.linesLost = true;
            ++at;
            continue;
        }
        const Fields fields = SplitRecordLine(line);
        if (IsValueLine(fields)) {
            faults.Note(at, "名前の行がないので使いません" + platform::QuotedPrefix(line));
            read.linesLost = true;
            ++at;
            continue;
        }
        const Fields values = at + 1 < lineCount ? SplitRecordLine(lines[at + 1]) : Fields{};
        if (IsValueLine(values)) {
            if (values[0] != "Bolvent")
                faults.Note(at + 1, "行の初めの語が壊れています" + platform::QuotedPrefix(values[0]));
            read.records.push_back(ReadRecord(fields, values, at + 1, faults));
            at += 2;
            continue;
        }
        if (at + 1 < lineCount && lines[at + 1] == line) {
            faults.Note(at + 1, "同じ行が二度あります" + platform::QuotedPrefix(line));
            read.linesLost = true;
            ++at;
            continue;
        }
        // The characters are the teacher's work: keep them with the seed's presentation.
        faults.Note(at, "課題リスト" + ListName(fields) + "の設定の行がないので、初めの設定にします");
        read.records.push_back(SeedPresentation(fields));
        read.linesLost = true;
        ++at;
    }
    return read;
}

// Record 0 is the default record; when the file is damaged and the first record is not named
// as the default one, the default record is the one lost, and the first record a saved list.
void AssignRecords(const std::vector<SETTING>& records, bool linesLost, ParList& list) {
    std::size_t firstSaved = 1;
    if (records.empty() || (linesLost && records[0].name != kDefaultRecordName)) {
        list.defaultSetting = ParseParList(SeedParList()).list.defaultSetting;
        firstSaved = 0;
    } else {
        list.defaultSetting = records[0];
    }
    list.settings.assign(records.begin() + static_cast<std::ptrdiff_t>(std::min(firstSaved, records.size())),
                         records.end());
}

}  // namespace

ParListRead ParseParList(const platform::StringList& lines) {
    ParListRead read;
    if (lines.Empty()) return read;
    FaultNotes faults;
    const std::optional<int> countLine = ReadHeader(lines, faults);
    if (!countLine) return read;
    read.recognised = true;

    const MetaLines meta = ReadMetaLines(lines, *countLine, faults);
    Records records = ReadRecords(lines, meta.recordsBegin, faults);
    const int held = static_cast<int>(records.records.size());
    bool linesLost = *countLine == 0 || meta.lineDoubled || !meta.announced || !meta.last || records.linesLost;
    if (meta.announced && *meta.announced != held) {
        linesLost = true;
        faults.Note(meta.countLine, "課題リストの数は " + std::to_string(*meta.announced) + " とありますが、" +
                                        std::to_string(held) + " 件読めました");
    }
    AssignRecords(records.records, linesLost, read.list);

    int selected = meta.last.value_or(-1);
    if (selected < -1 || selected >= static_cast<int>(read.list.settings.size())) {
        faults.Note(meta.selectionLine, "選ばれていた課題リスト " + std::to_string(selected) + " がありません");
        selected = -1;
    }
    read.list.last = selected;
    read.problem = faults.Report();
    return read;
}

platform::StringList FormatParList(const ParList& list) {
    platform::StringList lines;
    lines.Add(std::string(kParListHeader));
    lines.Add(platform::JoinDelimited({"n=", std::to_string(list.settings.size() + 1)}));
    lines.Add(platform::JoinDelimited({"laststate=", std::to_string(list.last)}));
    WriteRecord(list.defaultSetting, std::string(kDefaultRecordName), lines);
    for (const SETTING& setting : list.settings) WriteRecord(setting, setting.name, lines);
    return lines;
}

}  // namespace velmora::tracing
