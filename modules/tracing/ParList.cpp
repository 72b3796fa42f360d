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
    setting.condition = RangedField(values, 1, 1, 2, 1, valueLineIndex, faults);
    setting.lineStyle = RangedField(values, 2, 1, 3, 1, valueLineIndex, faults);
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
    return ReadRecord(names, platform::SplitDelimited(seed[4]), 4, ignored);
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

ParListRead ParseParList(const platform::StringList& lines) {
    ParListRead read;
    if (lines.Empty()) return read;
    FaultNotes faults;
    const int lineCount = lines.Count();

    // The header, or the header with a stray byte, or no header line at all before the count.
    int cursor = 1;
    if (lines[0] != kParListHeader) {
        if (WithinEdits(lines[0], kParListHeader, kHeaderDamageAllowed)) {
            faults.Note(0, "見出しが壊れています" + platform::QuotedPrefix(lines[0]));
        } else if (MetaLineKind(platform::SplitDelimited(lines[0])) == MetaLine::Count) {
            faults.Note(0, "見出しの行がありません");
            cursor = 0;
        } else {
            return read;
        }
    }
    read.recognised = true;

    // Whether a line was lost or doubled: then the first record may not be the default one.
    bool linesLost = cursor == 0;
    std::optional<int> announced;
    std::optional<int> last;
    int countLine = cursor, selectionLine = cursor + 1;
    // Two lines, or more when one of them was doubled.
    for (int meta = 0; meta < 4 && cursor < lineCount; ++meta) {
        const Fields fields = platform::SplitDelimited(lines[cursor]);
        MetaLine kind = MetaLineKind(fields);
        if (kind == MetaLine::None) break;
        if (kind == MetaLine::Unnamed) {
            faults.Note(cursor, "行の名前が壊れています" + platform::QuotedPrefix(lines[cursor]));
            kind = announced || meta == 1 ? MetaLine::Selection : MetaLine::Count;
        }
        if (kind == MetaLine::Count && !announced) {
            countLine = cursor;
            announced = IntegerField(fields, 1, 0, cursor, faults);
        } else if (kind == MetaLine::Selection && !last) {
            selectionLine = cursor;
            last = IntegerField(fields, 1, -1, cursor, faults);
        } else {
            faults.Note(cursor, "同じ行が二度あります" + platform::QuotedPrefix(lines[cursor]));
            linesLost = true;
        }
        ++cursor;
    }
    if (!announced) faults.Note(cursor, "課題リストの数の行がありません");
    if (!last) faults.Note(cursor, "選ばれていた課題リストの行がありません");
    linesLost = linesLost || !announced || !last;

    // Records: a name line and the value line after it. A line lost, doubled or broken costs its
    // own record at most: the lines are paired by what they hold, not by where they stand.
    std::vector<SETTING> records;
    for (int at = cursor; at < lineCount;) {
        const std::string& line = lines[at];
        if (IsBlankLine(line)) {
            faults.Note(at, "空の行です");
            linesLost = true;
            ++at;
            continue;
        }
        const Fields fields = platform::SplitDelimited(line);
        if (IsValueLine(fields)) {
            faults.Note(at, "名前の行がないので使いません" + platform::QuotedPrefix(line));
            linesLost = true;
            ++at;
            continue;
        }
        const bool valuesFollow = at + 1 < lineCount && IsValueLine(platform::SplitDelimited(lines[at + 1]));
        if (valuesFollow) {
            const Fields values = platform::SplitDelimited(lines[at + 1]);
            if (values[0] != "Bolvent")
                faults.Note(at + 1, "行の初めの語が壊れています" + platform::QuotedPrefix(values[0]));
            records.push_back(ReadRecord(fields, values, at + 1, faults));
            at += 2;
            continue;
        }
        if (at + 1 < lineCount && lines[at + 1] == line) {
            faults.Note(at + 1, "同じ行が二度あります" + platform::QuotedPrefix(line));
            linesLost = true;
            ++at;
            continue;
        }
        // The characters are the teacher's work: keep them with the seed's presentation.
        faults.Note(at, "課題リスト" + ListName(fields) + "の設定の行がないので、初めの設定にします");
        records.push_back(SeedPresentation(fields));
        linesLost = true;
        ++at;
    }
    const int held = static_cast<int>(records.size());
    if (announced && *announced != held) {
        linesLost = true;
        faults.Note(countLine, "課題リストの数は " + std::to_string(*announced) + " とありますが、" +
                                       std::to_string(held) + " 件読めました");
    }

    // Record 0 is the default record; when the file is damaged and the first record is not named
    // as the default one, the default record is the one lost, and the first record a saved list.
    std::size_t firstSaved = 1;
    if (records.empty() || (linesLost && records[0].name != kDefaultRecordName)) {
        read.list.defaultSetting = ParseParList(SeedParList()).list.defaultSetting;
        firstSaved = 0;
    } else {
        read.list.defaultSetting = records[0];
    }
    read.list.settings.assign(records.begin() + static_cast<std::ptrdiff_t>(std::min(firstSaved, records.size())),
                              records.end());

    int selected = last.value_or(-1);
    if (selected < -1 || selected >= static_cast<int>(read.list.settings.size())) {
        faults.Note(selectionLine, "選ばれていた課題リスト " + std::to_string(selected) + " がありません");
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
