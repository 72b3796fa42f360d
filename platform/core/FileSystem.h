#pragma once
// Files and folders as the modules test and create them.
#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform {

// True for an existing regular file (a folder of that name does not count).
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Creates the folder and every missing folder above it; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

// Why a file could not be read.
enum class FileReadFault {
    None,
    NotAFile,    // missing, or a folder, device, FIFO or socket (never opened as such)
    TooLarge,    // more bytes than the caller allows
    ReadFailed,  // opened, but the system reported an error while reading
};

struct FileContents {
    FileReadFault fault = FileReadFault::None;
    std::string bytes;  // the whole file when fault is None
};

// Reads a regular file whole; at most maxBytes, else nothing is read and the fault is TooLarge.
FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes = static_cast<std::size_t>(-1));

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// ReplaceFileAtomically (AtomicFile.h) for text and bytes: readers never see a half-written
// file; false on any failure.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace velmora::platform
