/*
 * Wraps POSIX calls for testing paths, creating folders and reading or replacing whole files.
 * Failures come back as values: false, a FileReadFault or nullopt. ReadRegularFile does the
 * reading and ReadFileBytes reduces its faults to nullopt; writing goes through
 * ReplaceFileAtomically.
 */
#include "platform/core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "AtomicFile.h"

namespace velmora::platform {

// stat follows links, so a link to a regular file counts as one.
bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (DirectoryExists(folder)) return true;
    const auto slash = folder.rfind('/');
    // Creates the parents first: "a/b/c" recurses to "a/b", then "a". The recursion ends at an
    // existing folder, at a name without a slash, or just below the root, where slash is 0.
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(folder.substr(0, slash))) return false;
    // Another process may create it between the test and mkdir; that is success too.
    return ::mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(folder));
}

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return {FileReadFault::NotAFile, {}};
    // Non-blocking, so that a FIFO put in place of the file cannot hold the open; the type is
    // checked on the opened file, so that nothing swapped in after a check is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing path or one leading through a non-folder means there is no such file; other
    // errors, such as denied access, count as failed reads.
    if (fd < 0) return {errno == ENOENT || errno == ENOTDIR ? FileReadFault::NotAFile : FileReadFault::ReadFailed, {}};
    FileContents contents;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        contents.fault = FileReadFault::ReadFailed;
    } else if (!S_ISREG(st.st_mode)) {
        contents.fault = FileReadFault::NotAFile;
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        contents.fault = FileReadFault::TooLarge;
    } else {
        // The size only prepares the buffer. The loop reads to the end of the file, so files under
        // /proc that report size 0 are read too.
        contents.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                contents.fault = FileReadFault::ReadFailed;
                break;
            }
            if (got == 0) break;
            // The file may have grown since fstat.
            if (contents.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
                contents.fault = FileReadFault::TooLarge;
                break;
            }
            contents.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // Bytes read before a fault are dropped, so a caller never gets part of a file.
    if (contents.fault != FileReadFault::None) contents.bytes.clear();
    return contents;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    FileContents contents = ReadRegularFile(path);
    if (contents.fault != FileReadFault::None) return std::nullopt;
    return std::move(contents.bytes);
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace velmora::platform
