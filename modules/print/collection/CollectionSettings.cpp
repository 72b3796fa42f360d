/*
 * Looks up the collection pass phrase in a settings file below the program folder and falls back
 * to the built-in default. A file that cannot be read takes the creation path, which returns the
 * default whether or not the write worked. A readable file is decoded and searched line by line,
 * and the first line that starts with the setting's prefix wins.
 */
#include "CollectionSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

namespace velmora::print {
namespace {

// Creates the file with owner-only rights; an existing file is left as it is.
void CreatePrivateFile(const std::string& path, const std::string& bytes) {
    // O_EXCL makes the open fail when anything already has this name, a link included, so an
    // unreadable entry stays as it was.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

std::string CollectionPassPhrase(const std::string& programDir) {
    const std::string path = platform::JoinPath(programDir, std::string(kSettingsFile));
    const std::string prefix = std::string(kPassPhraseSetting) + "=";
    const auto bytes = platform::ReadFileBytes(path);
    if (!bytes) {
        const std::string folder = path.substr(0, path.find_last_of('/'));
        platform::ForceDirectories(folder);
        CreatePrivateFile(path, prefix + std::string(kDefaultPassPhrase) + "\r\n");
        return std::string(kDefaultPassPhrase);
    }
    platform::StringList lines;
    lines.SetText(platform::DecodeTextFile(*bytes));
    for (const std::string& line : lines.Lines()) {
        // The prefix must stand at the very start, so a line beginning with a blank or "#" is
        // passed over.
        if (line.compare(0, prefix.size(), prefix) == 0) return platform::Utf8ToCp932(line.substr(prefix.size()));
    }
    return std::string(kDefaultPassPhrase);
}

}  // namespace velmora::print
