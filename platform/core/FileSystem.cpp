#include "platform/core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace velmora::platform {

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
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(folder.substr(0, slash))) return false;
    // Another process may create it between the test and mkdir; that is success too.
    return ::mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(folder));
}

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return {FileReadFault::NotAFile, {}};
    // Non-blocking, so that a FIFO put in place of the file cannot hold the open; the type is
    // checked on the opened file, so that nothing swapped in after a check is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    if (contents.fault != FileReadFault::None) contents.bytes.clear();
    return contents;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    FileContents contents = ReadRegularFile(path);
    if (contents.fault != FileReadFault::None) return std::nullopt;
    return std::move(contents.bytes);
}

namespace {

// The mode a new file gets from open(): 0666 less the process's umask, which can only be read
// (not set and restored) safely while other threads run through /proc.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        return static_cast<mode_t>(0666 & ~std::stoi(line.substr(6), nullptr, 8));
    }
    return 0644;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    // mkstemp gives every writer its own temporary file beside the target (rename stays on one
    // file system); a file replaced keeps its mode.
    std::string temporary = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace velmora::platform
