/*
 * Lays out a template image in one growing buffer. The model is checked first, so a rejected one
 * raises before anything is written. Header words, class entries and offset lists go out as zeros
 * and are patched once the position they refer to is known. The body then follows in a fixed
 * order: parameter block, scratch areas, class table, and each class's lists and points.
 */
#include <stdexcept>
#include <string>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"

namespace velmora {
namespace {

using namespace online_image;

void CheckBuildable(std::span<const OnlineClassTemplates> classes, const OnlineParameters& parameters) {
    auto fail = [](const std::string& what) { throw std::invalid_argument("online template image: " + what); };
    if (classes.size() > static_cast<std::size_t>(kMaxOnlineClasses)) fail("too many classes");
    auto checkSet = [&](const OnlineParameterSet& set, std::size_t positions, std::size_t pairs) {
        if (set.positionMeans.size() != positions || set.positionForms.size() != positions ||
            set.pairMeans.size() != pairs || set.pairForms.size() != pairs)
            fail("a parameter table does not have its fixed size");
    };
    checkSet(parameters.setA, kSetAPositionEntries, kSetAPairEntries);
    checkSet(parameters.setB, kSetBEntries, kSetBEntries);
    if (parameters.transitions.size() != kTransitionRows) fail("the transition table does not have its fixed size");
    for (const auto& record : classes) {
        // The reader takes this count as int16 and refuses negative values, so 32767 is the
        // largest that survives the round trip.
        if (record.templates.size() > 32767) fail("too many templates in one class");
        for (const auto& points : record.templates) {
            if (points.size() > static_cast<std::size_t>(kMaxTemplatePoints)) fail("template too long");
            for (const auto& point : points)
                if (!FitsParameterTables(point, IsKanjiCode(record.code))) fail("table index out of range");
        }
    }
}

// Offsets count from the end of the header: at writer size 92 the result is 0. It is meaningful
// only once the header words have been written.
std::int32_t BodyOffset(const ByteWriter& writer) { return static_cast<std::int32_t>(writer.Size() - kHeaderSize); }

}  // namespace

std::vector<std::uint8_t> BuildOnlineTemplateImage(std::span<const OnlineClassTemplates> classes,
                                                   const OnlineParameters& parameters) {
    CheckBuildable(classes, parameters);
    ByteWriter writer;
    for (std::size_t i = 0; i < kHeaderSize / 4; ++i) writer.Write<std::int32_t>(0);
    writer.PatchInt32(kClassCountField, static_cast<std::int32_t>(classes.size()));

    writer.PatchInt32(kParameterBlockField, BodyOffset(writer));
    WriteOnlineParameters(writer, parameters);

    for (std::size_t table = 0; table < kParameterTableCount; ++table) {
        // Table 0 patches the word at byte 56 and table 8 the one at byte 88, the last of the
        // 92-byte header.
        writer.PatchInt32(kScratchAreaFields + 4 * table, BodyOffset(writer));
        for (std::size_t slot = 0; slot < kParameterTableEntries[table]; ++slot) writer.Write<std::int32_t>(0);
    }

    // The class table first, its offsets patched once each class's lists have been laid out.
    const std::size_t classTable = writer.Size();
    writer.PatchInt32(kClassTableField, BodyOffset(writer));
    for (std::size_t c = 0; c < classes.size() * kClassEntrySize; ++c) writer.Write<std::uint8_t>(0);

    for (std::size_t c = 0; c < classes.size(); ++c) {
        const auto& record = classes[c];
        const bool kanji = IsKanjiCode(record.code);
        // A position in the whole buffer, as PatchInt32 takes it, unlike the body offsets stored
        // as values.
        const std::size_t entry = classTable + c * kClassEntrySize;
        const auto templateCount = static_cast<std::uint16_t>(record.templates.size());
        // int16 code, then int16 template count, as one little-endian word
        writer.PatchInt32(entry, static_cast<std::int32_t>(static_cast<std::uint32_t>(record.code) |
                                                           (static_cast<std::uint32_t>(templateCount) << 16)));

        // The previous class's one-byte counts and its points can end at any byte, so padding puts
        // this list of 32-bit offsets on a four-byte boundary. The header's 92 bytes are a
        // multiple of four, so the body offset is aligned too.
        writer.PadTo(4);
        const std::size_t offsetList = writer.Size();
        writer.PatchInt32(entry + 4, BodyOffset(writer));
        for (std::size_t t = 0; t < record.templates.size(); ++t) writer.Write<std::int32_t>(0);

        writer.PatchInt32(entry + 8, BodyOffset(writer));
        for (const auto& points : record.templates) writer.Write(static_cast<std::uint8_t>(points.size()));

        for (std::size_t t = 0; t < record.templates.size(); ++t) {
            // Points follow one another without padding, so each template's start is recorded just
            // before its points are written.
            writer.PatchInt32(offsetList + 4 * t, BodyOffset(writer));
            for (const auto& point : record.templates[t]) WriteTemplatePoint(writer, point, kanji);
        }
    }
    // Patched last, since the body size is everything written after the header.
    writer.PatchInt32(kBodySizeField, BodyOffset(writer));
    return std::move(writer.Bytes());
}

}  // namespace velmora
