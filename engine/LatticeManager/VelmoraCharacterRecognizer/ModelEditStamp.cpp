/*
 * Splits a model file into its body and an optional edit stamp, appends such a stamp to a body,
 * and draws new random stamps; the body that SplitEditStamp returns is a view into the caller's
 * bytes, which must outlive it.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/ModelEditStamp.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace velmora {

namespace {

constexpr std::uint8_t kMark[8] = {'V', 'L', 'M', 'E', 'D', 'I', 'T', 0x01};
constexpr std::size_t kTrailerSize = sizeof kMark + sizeof(EditStamp);

}  // namespace

StampedFile SplitEditStamp(std::span<const std::uint8_t> file) {
    if (file.size() < kTrailerSize) return {file, std::nullopt};
    const std::span<const std::uint8_t> trailer = file.last(kTrailerSize);
    // 16 bytes without the mark are all body, while 16 bytes that begin with it give an empty body
    // and a stamp.
    if (!std::equal(std::begin(kMark), std::end(kMark), trailer.begin())) return {file, std::nullopt};
    EditStamp stamp = 0;
    std::memcpy(&stamp, trailer.data() + sizeof kMark, sizeof stamp);  // little-endian, as the models
    return {file.first(file.size() - kTrailerSize), stamp};
}

std::vector<std::uint8_t> WithEditStamp(std::vector<std::uint8_t> body, std::optional<EditStamp> stamp) {
    if (!stamp) return body;
    body.insert(body.end(), std::begin(kMark), std::end(kMark));
    std::uint8_t bytes[sizeof(EditStamp)];
    std::memcpy(bytes, &*stamp, sizeof bytes);
    body.insert(body.end(), std::begin(bytes), std::end(bytes));
    return body;
}

EditStamp NewEditStamp() {
    std::random_device device;
    // The lower bound of 1 keeps 0 out; the upper bound defaults to the type's maximum.
    std::uniform_int_distribution<EditStamp> any(1);
    std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return any(generator);
}

}  // namespace velmora
