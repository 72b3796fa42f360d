// The kanji part dictionary "traces/KDic.txt" and the stroke traces as the kanji sheets use them:
// per kanji its strokes scaled to a cell and the stroke ranges of its parts.
#include <QFile>
#include <algorithm>
#include <optional>

#include "SheetRenderer.h"
#include "modules/shared/StrokeTrace.h"
#include "platform/core/Conversion.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

namespace velmora::print {
namespace {

constexpr int kLinesPerKanji = 4;
constexpr int kEndsLine = 2;
constexpr int kCluesLine = 3;

// Far more than the 1,006 school kanji take (some 30 KB, lines of a few dozen bytes); a larger
// file, or a longer line in a group, is not read, so that a damaged file cannot stall the sheet.
constexpr std::size_t kMaxDictionaryBytes = 4u << 20;
constexpr std::size_t kMaxGroupLineBytes = 1024;

// The first character of a line, without decoding the rest of it.
QString FirstCharacter(const std::string& line) {
    if (line.empty()) return QString();
    const std::size_t length = std::min(platform::Utf8SequenceLength(static_cast<unsigned char>(line[0])), line.size());
    const QString first = QString::fromUtf8(line.data(), static_cast<qsizetype>(length));
    return first.isEmpty() ? QString() : first.left(first.front().isHighSurrogate() ? 2 : 1);
}

// Fields 1 … n of a comma-text line (field 0 is not read).
std::vector<std::string> FieldsAfterFirst(const std::string& line) {
    std::vector<std::string> fields = platform::SplitDelimited(line);
    if (!fields.empty()) fields.erase(fields.begin());
    return fields;
}

// The part ends of a group, or nothing when a field is not a number or the ends decrease.
std::optional<std::vector<int>> ParseEnds(const std::string& line) {
    std::vector<int> ends;
    int previous = 0;
    for (const std::string& field : FieldsAfterFirst(line)) {
        const std::optional<std::int32_t> end = platform::TryStrToInt(field);
        if (!end || *end < previous) return std::nullopt;
        ends.push_back(*end);
        previous = *end;
    }
    return ends;
}

}  // namespace

int SheetRenderer::KanjiShape::PartBegin(int part) const {
    const int begin = part <= 0 ? 0 : ends[part - 1];
    return std::min(begin, static_cast<int>(strokes.size()));
}

int SheetRenderer::KanjiShape::PartEnd(int part) const {
    return std::min(ends[part], static_cast<int>(strokes.size()));
}

std::string SheetRenderer::KanjiDictionaryPath() const {
    const std::string folder = programFolder_.empty() ? platform::ExecutableDir() : programFolder_;
    return platform::JoinPath(folder, "traces\\KDic.txt");
}

modules::StrokeList SheetRenderer::LoadStrokes(const QString& kanji, int size) {
    modules::StrokeList strokes;
    const modules::StrokeTraceLoad load =
        modules::LoadStrokeTrace(kanji.toStdString(), size, strokes, modules::TraceKind::Kanji, programFolder_);
    if (!load.message.empty()) Report(QString::fromStdString(load.message));
    return strokes;
}

bool SheetRenderer::LoadKanjiShape(const QString& kanji, int size, KanjiShape& shape) {
    shape = {};
    const std::string path = KanjiDictionaryPath();
    if (!platform::FileExists(path)) {
        Report(QStringLiteral("File Not Found\n") + QString::fromStdString(path));
        return false;
    }
    const platform::FileContents contents = platform::ReadRegularFile(path, kMaxDictionaryBytes);
    if (contents.fault == platform::FileReadFault::TooLarge) {
        Report(QStringLiteral("部品の辞書が大きすぎます（%1 バイトまで）\n").arg(kMaxDictionaryBytes) +
               QString::fromStdString(path));
        return false;
    }
    if (contents.fault != platform::FileReadFault::None) {
        Report(QStringLiteral("File Not Found\n") + QString::fromStdString(path));
        return false;
    }
    platform::StringList lines;
    lines.SetText(platform::DecodeTextFile(contents.bytes));
    shape.strokes = LoadStrokes(kanji, size);
    const std::string wanted = kanji.toStdString();
    for (int group = 0; group < lines.Count(); group += kLinesPerKanji) {
        // Only the first character of the group's first line is compared with the whole item.
        const QString first = FirstCharacter(lines[group]);
        if (first.isEmpty() || first != kanji) continue;
        const std::string endsLine = group + kEndsLine < lines.Count() ? lines[group + kEndsLine] : std::string();
        const std::string cluesLine = group + kCluesLine < lines.Count() ? lines[group + kCluesLine] : std::string();
        const bool shortLines = endsLine.size() <= kMaxGroupLineBytes && cluesLine.size() <= kMaxGroupLineBytes;
        const std::optional<std::vector<int>> ends = shortLines ? ParseEnds(endsLine) : std::nullopt;
        const bool fitsTrace =
            ends && (shape.strokes.empty() || ends->empty() || ends->back() <= static_cast<int>(shape.strokes.size()));
        if (!fitsTrace) {
            // A broken group costs this kanji its parts; the rest of the sheet is drawn.
            Report(QStringLiteral("Invalid part data for ") + kanji + QStringLiteral(" in\n") +
                   QString::fromStdString(path));
            return true;
        }
        shape.ends = *ends;
        for (const std::string& clue : FieldsAfterFirst(cluesLine)) shape.clues << QString::fromStdString(clue);
        return true;
    }
    return true;
}

bool SheetRenderer::LoadKanjiShapes(const QStringList& kanji, int size, const std::function<double(int)>& scaleFor,
                                    std::vector<KanjiShape>& shapes, double& scale) {
    shapes.assign(static_cast<std::size_t>(kanji.size()), KanjiShape{});
    int mostParts = 0;
    for (int k = 0; k < kanji.size(); ++k) {
        if (!LoadKanjiShape(kanji[k], size, shapes[static_cast<std::size_t>(k)])) return false;
        mostParts = std::max(mostParts, shapes[static_cast<std::size_t>(k)].Parts());
    }
    scale = scaleFor(mostParts);
    if (scale >= 1) return true;
    // Again at the smaller size, so the strokes are scaled from the trace itself.
    const int smaller = std::max(1, static_cast<int>(size * scale));
    for (int k = 0; k < kanji.size(); ++k) LoadKanjiShape(kanji[k], smaller, shapes[static_cast<std::size_t>(k)]);
    return true;
}

void SheetRenderer::DrawStrokes(ui::TCanvas& canvas, const modules::StrokeList& strokes, int from, int to, int x,
                                int y) const {
    to = std::min(to, static_cast<int>(strokes.size()));
    for (int s = std::max(from, 0); s < to; ++s) {
        std::vector<ui::TPoint> points;
        points.reserve(strokes[s].size());
        for (const auto& p : strokes[s]) points.push_back({x + p.x, y + p.y});
        canvas.Polyline(points);
    }
}

}  // namespace velmora::print
