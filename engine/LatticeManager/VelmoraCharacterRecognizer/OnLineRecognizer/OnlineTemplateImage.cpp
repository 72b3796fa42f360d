/*
 * Turns the bytes of a template image into a model whose templates are views into the image and
 * into one shared vector of decoded points. The parameters are read first, then the whole class
 * table, then each class's lists and points. Reading the table up front allows the points of all
 * classes to be counted, and the shared vector sized, before a template takes a pointer into it.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"

#include <string>

namespace velmora {
namespace {

using namespace online_image;

struct ClassEntry {
    std::uint16_t code;
    std::int16_t templateCount;
    std::int32_t templateOffsets;
    std::int32_t pointCounts;
};

// The reads advance one cursor, so their order is the layout: 2 + 2 + 4 + 4 bytes make up the 12
// of kClassEntrySize, and the next call starts on the next entry.
ClassEntry ReadClassEntry(ByteCursor& cursor) {
    ClassEntry entry{};
    entry.code = cursor.Read<std::uint16_t>("class table");
    entry.templateCount = cursor.Read<std::int16_t>("class table");
    entry.templateOffsets = cursor.Read<std::int32_t>("class table");
    entry.pointCounts = cursor.Read<std::int32_t>("class table");
    return entry;
}

// The templates point into `decoded`, which the caller has reserved for all points of the image,
// so that it never moves while they are read.
OnlineClass ReadClass(const ModelImage& image, const ClassEntry& entry, std::size_t classNumber,
                      std::vector<TemplatePoint>& decoded) {
    const std::string where = "class " + std::to_string(classNumber);
    if (entry.templateCount < 0) image.Fail(where + ": negative template count");
    const auto templateCount = static_cast<std::size_t>(entry.templateCount);
    const bool kanji = IsKanjiCode(entry.code);
    const std::size_t pointBytes = TemplatePointBytes(kanji);
    OnlineClass record;
    record.code = entry.code;
    // A class without templates (one added for a registered character) may carry any offsets.
    if (templateCount == 0) return record;

    auto offsets = image.CursorAt(entry.templateOffsets, "template offset list")
                       .ReadArray<std::int32_t>(templateCount, "template offset list");
    auto counts = image.Table<std::uint8_t>(entry.pointCounts, templateCount, "point counts");

    record.templates.reserve(templateCount);
    for (std::size_t t = 0; t < templateCount; ++t) {
        // The extent is checked before a pointer is formed from the offset, because the point
        // reads below go through that raw pointer.
        image.CheckExtent(offsets[t], counts[t], pointBytes, "template points");
        OnlineTemplate strokeTemplate{image.Body() + offsets[t], counts[t]};
        // This is one past the last decoded point, exactly where the next push_back lands. If
        // earlier templates hold 3 points, this one starts at index 3.
        strokeTemplate.decoded = decoded.data() + decoded.size();
        for (int p = 0; p < strokeTemplate.pointCount; ++p) {
            const TemplatePoint point = ReadTemplatePoint(strokeTemplate, kanji, p);
            // The matcher indexes the parameter tables with these values without a bounds check,
            // so a bad index has to be refused here.
            if (!FitsParameterTables(point, kanji))
                image.Fail(where + ", template " + std::to_string(t) + ", point " + std::to_string(p) +
                           ": table index out of range");
            decoded.push_back(point);
        }
        record.templates.push_back(strokeTemplate);
    }
    return record;
}

// Sums the same point counts that ReadClass later walks, so the total equals the number of points
// it appends. Negative template counts are skipped here and left for ReadClass to reject with the
// class number in its message.
std::size_t CountTemplatePoints(const ModelImage& image, std::span<const ClassEntry> entries) {
    std::size_t points = 0;
    for (const ClassEntry& entry : entries) {
        if (entry.templateCount <= 0) continue;
        for (std::uint8_t count : image.Table<std::uint8_t>(
                 entry.pointCounts, static_cast<std::size_t>(entry.templateCount), "point counts"))
            points += count;
    }
    return points;
}

}  // namespace

OnlineTemplateImage ParseOnlineTemplateImage(std::vector<std::uint8_t> bytes, std::string name) {
    OnlineTemplateImage model;
    model.image = std::make_unique<const ModelImage>(
        ModelImage::FromBytes(std::move(bytes), std::move(name), kHeaderSize, kBodySizeField));
    const ModelImage& image = *model.image;

    const std::int32_t classCount = image.HeaderWord(kClassCountField);
    if (classCount < 0 || classCount > kMaxOnlineClasses) image.Fail("class count out of range");

    auto parameterCursor = image.CursorAt(image.HeaderWord(kParameterBlockField), "parameter block");
    model.parameters = ReadOnlineParameters(parameterCursor);

    const auto count = static_cast<std::size_t>(classCount);
    // The table's full extent, 12 bytes per class, is checked before the entries are reserved and
    // read.
    image.CheckExtent(image.HeaderWord(kClassTableField), count, kClassEntrySize, "class table");
    auto table = image.CursorAt(image.HeaderWord(kClassTableField), "class table");
    std::vector<ClassEntry> entries;
    entries.reserve(count);
    for (std::size_t c = 0; c < count; ++c) entries.push_back(ReadClassEntry(table));
    // This must come before the first ReadClass. Templates of 3 and 5 points need capacity 8; with
    // less, a push_back could reallocate and leave the first template's decoded pointer dangling.
    model.decodedPoints.reserve(CountTemplatePoints(image, entries));
    model.classes.reserve(count);
    for (std::size_t c = 0; c < count; ++c)
        model.classes.push_back(ReadClass(image, entries[c], c, model.decodedPoints));
    return model;
}

}  // namespace velmora
