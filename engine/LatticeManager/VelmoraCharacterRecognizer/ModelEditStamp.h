#pragma once
// The stamp of the edits of one model folder. Private-character registration rewrites the offline
// index and the four offline dictionaries as plain files beside the images installed with the
// folder; each of them ends with the same stamp, and start-up takes an edited dictionary only
// when its stamp is the index's. A model set installed afterwards brings an index without a
// stamp, which no edited file matches; a copy of the folder keeps the stamps whatever it does
// to the file times.
//
// The stamp is a trailer of 16 bytes: 8 bytes of mark, then the stamp (uint64). Readers of the
// files without trailers stop before it: the index ends with its fixed-size UTF-8 map, and a
// streamed dictionary reads the mark's first word as the count of added prototypes, which is
// above any class count and so reads as none.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

using EditStamp = std::uint64_t;

struct StampedFile {
    std::span<const std::uint8_t> body;  // the file without its trailer
    std::optional<EditStamp> stamp;      // none for a file written without one
};

StampedFile SplitEditStamp(std::span<const std::uint8_t> file);
// The body with the trailer of the stamp appended; the body alone without a stamp.
std::vector<std::uint8_t> WithEditStamp(std::vector<std::uint8_t> body, std::optional<EditStamp> stamp);
// A stamp no earlier edit of any folder is likely to have had (random, not 0).
EditStamp NewEditStamp();

}  // namespace velmora
