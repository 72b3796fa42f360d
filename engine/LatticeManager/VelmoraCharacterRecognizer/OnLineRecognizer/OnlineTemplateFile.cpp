/*
 * Flattens the in-memory classes into one byte stream in a single forward pass. Each template's
 * stored point bytes are copied unchanged, so nothing is re-encoded or patched afterwards.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"

#include "Common/FileIO.h"

namespace velmora {

std::vector<std::uint8_t> BuildOnlineTemplateFile(std::span<const OnlineClass> classes) {
    ByteWriter writer;
    writer.Write(static_cast<std::int32_t>(classes.size()));
    for (const auto& record : classes) {
        writer.Write(static_cast<std::int16_t>(record.templates.size()));
        writer.Write<std::int16_t>(0);
        writer.Write(record.code);
        const std::size_t pointBytes = TemplatePointBytes(record.IsKanji());
        for (const auto& strokeTemplate : record.templates) {
            writer.Write(static_cast<std::uint8_t>(strokeTemplate.pointCount));
            // The class code fixes the bytes per point, so the uint8 count alone delimits a
            // template.
            writer.WriteBytes(
                {strokeTemplate.points, static_cast<std::size_t>(strokeTemplate.pointCount) * pointBytes});
        }
    }
    return std::move(writer.Bytes());
}

}  // namespace velmora
