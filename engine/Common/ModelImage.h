#pragma once
// An engine model image ("<model>.res.mmf"): a header of fixed size made of 32-bit little-endian
// words, one of which gives the body size, followed by the body. The whole file is one block of
// memory; offsets in the header count from the first byte of the body, -1 marks an absent table.
// Load() checks the header and body size against the file; Table() checks every table's extent
// before the caller touches it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Common/ByteCursor.h"

namespace velmora {

class ModelImage {
public:
    // Reads path (".mmf" already appended). bodySizeOffset is the header byte offset of the int32
    // body size. Raises ModelFileError when the file cannot be read, is shorter than its header,
    // or is shorter than header + body.
    static ModelImage Load(const std::string& path, std::size_t headerSize, std::size_t bodySizeOffset);
    // Wraps bytes already in memory (tests, writers checking their own output).
    static ModelImage FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::size_t headerSize,
                                std::size_t bodySizeOffset);

    const std::string& Name() const { return name_; }
    std::size_t HeaderSize() const { return headerSize_; }
    std::size_t BodySize() const { return bodySize_; }
    const std::uint8_t* Data() const { return bytes_.data(); }
    const std::uint8_t* Body() const { return bytes_.data() + headerSize_; }

    template <typename T>
    T HeaderField(std::size_t byteOffset) const {
        if (byteOffset + sizeof(T) > headerSize_) Fail("header field outside the header");
        T value;
        std::memcpy(&value, bytes_.data() + byteOffset, sizeof(T));
        return value;
    }
    std::int32_t HeaderWord(std::size_t byteOffset) const { return HeaderField<std::int32_t>(byteOffset); }

    // The body bytes [offset, offset + count * sizeof(T)), checked against the body; raises
    // ModelFileError for a negative offset or an extent outside the body.
    template <typename T>
    std::span<const T> Table(std::int64_t offset, std::size_t count, const char* what) const {
        CheckExtent(offset, count, sizeof(T), what);
        return {reinterpret_cast<const T*>(Body() + offset), count};
    }
    // Like Table, but an offset of -1 gives an empty optional.
    template <typename T>
    std::optional<std::span<const T>> OptionalTable(std::int64_t offset, std::size_t count, const char* what) const {
        if (offset == -1) return std::nullopt;
        return Table<T>(offset, count, what);
    }
    // A cursor over the body from offset to its end.
    ByteCursor CursorAt(std::int64_t offset, const char* what) const;

    void CheckExtent(std::int64_t offset, std::size_t count, std::size_t elementSize, const char* what) const;
    [[noreturn]] void Fail(const std::string& what) const { throw ModelFileError(name_, what); }

private:
    std::vector<std::uint8_t> bytes_;
    std::string name_;
    std::size_t headerSize_ = 0;
    std::size_t bodySize_ = 0;
};

}  // namespace velmora
