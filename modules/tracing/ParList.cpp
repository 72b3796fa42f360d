#include "ParList.h"

#include <algorithm>
#include <optional>

#include "platform/core/Conversion.h"

namespace velmora::tracing {
namespace {

constexpr const char* kSeedLines[] = {
    "settings_for_Fovela_Bolvent(2014zenbi)", "n=,1", "laststate,-1", "default,ほのわろねみ大",
    "Bolvent,1,1,1,1,1,224,224,224,1",
};

// Collects the first fault met while reading, with the line it was on (1-based, as an editor counts).
class FaultNote {
public:
    void Note(int lineIndex, const std::string& what) {
        if (problem_.empty()) problem_ = "line " + std::to_string(lineIndex + 1) + ": " + what;
    }
    const std::string& Problem() const { return problem_; }

private:
    std::string problem_;
};

std::string Field(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

int IntegerField(const std::vector<std::string>& fields, std::size_t index, int fallback, int lineIndex,
                 FaultNote& faults) {
    const std::optional<std::int32_t> value = platform::TryStrToInt(Field(fields, index));
    if (value) return *value;
    faults.Note(lineIndex, "field " + std::to_string(index + 1) + " is not an integer");
    return fallback;
}

int RangedField(const std::vector<std::string>& fields, std::size_t index, int low, int high, int seedValue,
                int lineIndex, FaultNote& faults) {
    const int value = IntegerField(fields, index, 0, lineIndex, faults);
    if (value >= low && value <= high) return value;
    faults.Note(lineIndex, "field " + std::to_string(index + 1) + " is outside " + std::to_string(low) + " to " +
                               std::to_string(high));
    return seedValue;
}

SETTING ReadRecord(const std::string& nameLine, const std::string& valueLine, int firstLine, FaultNote& faults) {
    const std::vector<std::string> names = platform::SplitDelimited(nameLine);
    const std::vector<std::string> values = platform::SplitDelimited(valueLine);
    const int valueLineIndex = firstLine + 1;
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
    std::vector<std::string> fields{"Bolvent"};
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
    if (lines.Empty() || lines[0] != kParListHeader) return read;
    read.recognised = true;
    FaultNote faults;

    // Line 1 "n=,<count>", line 2 "laststate=,<index>" (the seeded file writes "laststate,-1").
    auto secondField = [&](int lineIndex, int fallback, const char* what) {
        if (lines.Count() > lineIndex)
            return IntegerField(platform::SplitDelimited(lines[lineIndex]), 1, fallback, lineIndex, faults);
        faults.Note(lineIndex, std::string(what) + " is missing");
        return fallback;
    };
    const int announced = secondField(1, 0, "the record count");
    int last = secondField(2, -1, "the selected list");

    const int present = std::max(0, (lines.Count() - 3) / 2);
    if (announced > present)
        faults.Note(1, "announces " + std::to_string(announced) + " records, holds " + std::to_string(present));
    const int records = std::clamp(announced, 0, present);
    for (int r = 0; r < records; ++r) {
        const int first = 3 + 2 * r;
        SETTING setting = ReadRecord(lines[first], lines[first + 1], first, faults);
        if (r == 0)
            read.list.defaultSetting = std::move(setting);
        else
            read.list.settings.push_back(std::move(setting));
    }
    if (last < -1 || last >= static_cast<int>(read.list.settings.size())) {
        faults.Note(2, "selects list " + std::to_string(last) + ", which does not exist");
        last = -1;
    }
    read.list.last = last;
    read.problem = faults.Problem();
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
