#pragma once
// Bounded little-endian reading over a block of bytes. Every read checks the end of the data first
// and raises ModelFileError instead of reading past it; callers validate counts and offsets with
// Require/Span before they walk a table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "Common/EngineException.h"

namespace velmora {

class ByteCursor {
public:
    ByteCursor(std::span<const std::uint8_t> data, std::string name) : data_(data), name_(std::move(name)) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    std::size_t Size() const { return data_.size(); }
    const std::string& Name() const { return name_; }
    bool AtEnd() const { return pos_ == data_.size(); }

    void Require(std::size_t bytes, const char* what) const {
        if (bytes > Remaining()) Fail(std::string(what) + " runs past the end");
    }
    void Seek(std::size_t position) {
        if (position > data_.size()) Fail("offset beyond the end");
        pos_ = position;
    }
    void Skip(std::size_t bytes) {
        Require(bytes, "skipped data");
        pos_ += bytes;
    }

    // x86-64 and the model files are both little-endian; memcpy keeps unaligned reads defined.
    template <typename T>
    T Read(const char* what = "value") {
        static_assert(std::is_trivially_copyable_v<T>);
        Require(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    template <typename T>
    std::vector<T> ReadArray(std::size_t count, const char* what = "table") {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count != 0 && count > Remaining() / sizeof(T)) Fail(std::string(what) + " runs past the end");
        std::vector<T> values(count);
        if (count) std::memcpy(values.data(), data_.data() + pos_, count * sizeof(T));
        pos_ += count * sizeof(T);
        return values;
    }

    std::span<const std::uint8_t> ReadBytes(std::size_t count, const char* what = "bytes") {
        Require(count, what);
        auto bytes = data_.subspan(pos_, count);
        pos_ += count;
        return bytes;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw ModelFileError(name_, what); }

private:
    std::span<const std::uint8_t> data_;
    std::string name_;
    std::size_t pos_ = 0;
};

}  // namespace velmora
