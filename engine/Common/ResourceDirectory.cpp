/*
 * Keeps the model folder in one static buffer that the functions here share. It holds either an
 * empty string or a path ending in '/', so a file's path is made by plain concatenation.
 */
#include "Common/ResourceDirectory.h"

#include <dlfcn.h>

#include <cstring>

#include "Common/FileIO.h"

namespace velmora {
namespace {

char resourceDirectory[kMaxPath] = "";

}  // namespace

bool SetResourceDirectory(const char* directory) {
    if (!directory || !DirectoryExists(directory)) return false;
    const std::size_t length = std::strlen(directory);
    const bool needsSlash = length == 0 || directory[length - 1] != '/';
    // Room for the added slash and the NUL: 258 characters without a slash just fit, as 258 + 1 +
    // 1 = 260.
    if (length + (needsSlash ? 1 : 0) + 1 > kMaxPath) return false;
    std::memcpy(resourceDirectory, directory, length);
    std::size_t end = length;
    if (needsSlash) resourceDirectory[end++] = '/';
    resourceDirectory[end] = '\0';
    return true;
}

void InitResourceDirectoryFromLibrary() {
    Dl_info info{};
    // Cleared first, so that a failed lookup leaves an empty directory rather than the previous
    // one.
    resourceDirectory[0] = '\0';
    if (!dladdr(reinterpret_cast<void*>(&InitResourceDirectoryFromLibrary), &info) || !info.dli_fname) return;
    std::string file = info.dli_fname;
    const auto slash = file.rfind('/');
    // Keeps the path up to and including the last slash: "/opt/lib/x.so" has it at 8, so 9 bytes
    // and a NUL are stored.
    if (slash == std::string::npos || slash + 2 > kMaxPath) return;
    std::memcpy(resourceDirectory, file.data(), slash + 1);
    resourceDirectory[slash + 1] = '\0';
}

const char* GetResourceDirectory() { return resourceDirectory; }

bool MakeResourcePath(char* buffer, const char* fileName) {
    const std::size_t dirLength = std::strlen(resourceDirectory);
    const std::size_t nameLength = std::strlen(fileName);
    if (dirLength + nameLength + 1 > kMaxPath) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, resourceDirectory, dirLength);
    // The extra byte copies the name's own NUL, which ends the joined path.
    std::memcpy(buffer + dirLength, fileName, nameLength + 1);
    return true;
}

std::string MakeResourcePath(const std::string& fileName) {
    char buffer[kMaxPath];
    return MakeResourcePath(buffer, fileName.c_str()) ? std::string(buffer) : std::string();
}

}  // namespace velmora
