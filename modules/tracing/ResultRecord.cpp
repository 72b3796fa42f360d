/*
 * Builds the text of one item's record and the pieces of its file name. StrokeRecordLines puts the
 * header lines before the points of each stroke. RecordNameComponent and RecordTimeStamp supply
 * the two parts that UniqueRecordBase joins, and the caller's predicate decides whether a base is
 * free, so nothing here touches the disk.
 */
#include "ResultRecord.h"

#include <algorithm>

#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

namespace velmora::tracing {
using modules::StrokePoints;

std::vector<std::string> StrokeRecordLines(const StrokeRecord& record) {
    // With dotted tracing and end marks the line reads "見本刺激の条件,なぞり書き_点線_始終点あり"; without the marks
    // the last part and its underscore are left out.
    std::string condition = "見本刺激の条件," + record.condition + "_" + record.lineStyle;
    if (!record.startEndCaption.empty()) condition += "_" + record.startEndCaption;
    std::vector<std::string> lines{
        "対象児," + record.childName,
        "情報," + platform::JoinDelimited(platform::SplitDelimited(record.information)),
        condition,
        "見本漢字," + record.modelCharacter,
        "位置ﾃﾞｰﾀと時刻ﾃﾞｰﾀ",
    };
    if (record.strokes == nullptr) return lines;
    for (std::size_t i = 0; i < record.strokes->size(); ++i) {
        const StrokePoints& stroke = (*record.strokes)[i];
        const std::vector<std::uint32_t>* times =
            record.times != nullptr && i < record.times->size() ? &(*record.times)[i] : nullptr;
        // Strokes are numbered from 0 and carry their point count: a first stroke of three points
        // gives "NO.0,3" and then three "x,y,time" lines.
        lines.push_back("NO." + std::to_string(i) + "," + std::to_string(stroke.size()));
        for (std::size_t j = 0; j < stroke.size(); ++j) {
            const std::uint32_t t = times != nullptr && j < times->size() ? (*times)[j] : 0;
            lines.push_back(std::to_string(stroke[j].x) + "," + std::to_string(stroke[j].y) + "," + std::to_string(t));
        }
    }
    return lines;
}

namespace {

bool DroppedFromFileName(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return true;
    return std::u32string_view(U"/\\:*?\"<>|").find(c) != std::u32string_view::npos;
}

}  // namespace

std::string RecordNameComponent(std::string_view childName) {
    std::string component;
    for (const char32_t c : platform::DecodeUtf8(childName)) {
        if (DroppedFromFileName(c) || c == 0xFFFD) continue;
        // The test looks at what has been kept so far, not at the position in the name: "/..a"
        // loses the slash and then both dots, and gives "a".
        if (component.empty() && c == U'.') continue;
        component += platform::EncodeUtf8(c);
    }
    return component.empty() ? std::string(kDefaultChildName) : component;
}

std::string RecordTimeStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    return stamp;
}

std::string UniqueRecordBase(const std::string& folder, const std::string& component, const std::string& stamp,
                             const std::function<bool(const std::string& basePath)>& taken) {
    const std::string base = folder + "/" + component + stamp;
    if (!taken(base)) return base;
    // Counting starts at 2 because the plain base stands for the first record. The loop ends only
    // when the predicate answers false.
    for (int n = 2;; ++n) {
        const std::string candidate = base + "_" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace velmora::tracing
