/*
 * Reads whole files into memory, passes atomic replacement on to AtomicFile.h, tells regular files
 * from directories, and gives the byte writer its patching and padding.
 */
#include "Common/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "AtomicFile.h"

namespace velmora {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    // Only a regular file: a folder opens as well and reports an endless size. Non-blocking, so
    // that a FIFO in the file's place cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::vector<std::uint8_t> bytes;
        // The reported size only sets the first allocation; the loop reads to the end of the file,
        // so a size that changes meanwhile does no harm.
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        std::uint8_t buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                // Only reaching the end of the file sets the result: a read error drops the
                // partial bytes, while an empty file gives an empty vector, not nullopt.
                if (got == 0) result = std::move(bytes);
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
    }
    ::close(fd);
    return result;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ByteWriter::PatchInt32(std::size_t at, std::int32_t value) {
    // A field past the end grows the buffer with zeros: with 2 bytes held, patching at 4 makes 8.
    if (at + sizeof(value) > bytes_.size()) bytes_.resize(at + sizeof(value));
    std::memcpy(bytes_.data() + at, &value, sizeof(value));
}

// With 10 bytes and alignment 8, six zeros are added; alignment 0 or 1 adds none.
void ByteWriter::PadTo(std::size_t alignment) {
    while (alignment > 1 && bytes_.size() % alignment != 0) bytes_.push_back(0);
}

}  // namespace velmora
