/*
 * Finds the program folder through Linux's /proc and joins paths purely as text, so a joined path
 * need not exist.
 */
#include "platform/core/Paths.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace velmora::platform {

std::string ExecutableDir() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ToNativeSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& relative) {
    std::string tail = ToNativeSeparators(relative);
    if (folder.empty()) return tail;
    std::string head = ToNativeSeparators(folder);
    // "a/" and "/b" give "a/b"; an empty tail still turns "a" into "a/".
    if (head.back() == '/' && !tail.empty() && tail.front() == '/')
        tail.erase(0, 1);
    else if (head.back() != '/' && (tail.empty() || tail.front() != '/'))
        head += '/';
    return head + tail;
}

}  // namespace velmora::platform
