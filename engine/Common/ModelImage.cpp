#include "Common/ModelImage.h"

#include "Common/FileIO.h"

namespace velmora {

ModelImage ModelImage::Load(const std::string& path, std::size_t headerSize, std::size_t bodySizeOffset) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) throw ModelFileError(path, "cannot be opened");
    return FromBytes(std::move(*bytes), path, headerSize, bodySizeOffset);
}

ModelImage ModelImage::FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::size_t headerSize,
                                 std::size_t bodySizeOffset) {
    ModelImage image;
    image.name_ = std::move(name);
    image.headerSize_ = headerSize;
    if (bytes.size() < headerSize) throw ModelFileError(image.name_, "shorter than its header");
    if (bodySizeOffset + 4 > headerSize) throw ModelFileError(image.name_, "body size outside the header");
    std::int32_t bodySize;
    std::memcpy(&bodySize, bytes.data() + bodySizeOffset, 4);
    if (bodySize < 0) throw ModelFileError(image.name_, "negative body size");
    if (bytes.size() - headerSize < static_cast<std::size_t>(bodySize))
        throw ModelFileError(image.name_, "shorter than its header says");
    image.bodySize_ = static_cast<std::size_t>(bodySize);
    // Keep only header + body: trailing bytes are not part of the image.
    bytes.resize(headerSize + image.bodySize_);
    // The tables are read in place through typed spans; vector storage is suitably aligned for
    // every element type the images hold (the header sizes are multiples of 4, tables of 8-byte
    // values sit at offsets the writers align).
    image.bytes_ = std::move(bytes);
    return image;
}

void ModelImage::CheckExtent(std::int64_t offset, std::size_t count, std::size_t elementSize, const char* what) const {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > bodySize_)
        Fail(std::string(what) + ": offset outside the body");
    const std::size_t available = bodySize_ - static_cast<std::size_t>(offset);
    if (elementSize != 0 && count > available / elementSize) Fail(std::string(what) + " runs past the end of the body");
}

ByteCursor ModelImage::CursorAt(std::int64_t offset, const char* what) const {
    CheckExtent(offset, 0, 1, what);
    return ByteCursor({Body() + offset, bodySize_ - static_cast<std::size_t>(offset)}, name_);
}

}  // namespace velmora
