#pragma once
// Whole-file reading and writing for model files. Writers write a temporary file beside the
// target and rename it over the old one, so a failed write never leaves a half-written model.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

// ReplaceFileAtomically (AtomicFile.h) for model bytes: readers see the old file or the whole new
// one; false on any failure.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Little-endian byte sink used by the model writers.
class ByteWriter {
public:
    template <typename T>
    void Write(const T& value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    template <typename T>
    void WriteArray(std::span<const T> values) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
        bytes_.insert(bytes_.end(), p, p + values.size_bytes());
    }
    void WriteBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // Overwrites an earlier 32-bit field, e.g. a header offset known only after the body is laid out.
    void PatchInt32(std::size_t at, std::int32_t value);
    void PadTo(std::size_t alignment);
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace velmora
