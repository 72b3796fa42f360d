#pragma once
// A throw-away program folder for tests: files are written as the data files are on disk,
// CP932 with CR LF line ends, from lines given in UTF-8.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/TextEncoding.h"

namespace velmora::modules::testing {

// The trace header "画数" with its quotes, in CP932.
inline const std::string kCp932TraceHeader = "\"\x89\xe6\x90\x94\"";

class TraceFolder {
public:
    // The folder, ending in '/'.
    std::string Path() const { return path_ + "/"; }

    void WriteBytes(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    void WriteLines(const std::string& relative, const std::vector<std::string>& utf8Lines) const {
        std::string bytes;
        for (const std::string& line : utf8Lines) bytes += platform::Utf8ToCp932(line) + "\r\n";
        WriteBytes(relative, bytes);
    }

    // A trace file: the header, the stroke count, the unread line, then each stroke's point
    // count and its coordinates.
    void WriteTrace(const std::string& relative, const std::vector<std::vector<std::pair<int, int>>>& strokes) const {
        std::vector<std::string> lines{"\"画数\"", std::to_string(strokes.size()), "unused"};
        for (const auto& stroke : strokes) {
            lines.push_back(std::to_string(stroke.size()));
            for (const auto& [x, y] : stroke) {
                lines.push_back(std::to_string(x));
                lines.push_back(std::to_string(y));
            }
        }
        WriteLines(relative, lines);
    }

private:
    velmora::testing::TempFolder folder_;
    std::string path_ = folder_.Path();
};

}  // namespace velmora::modules::testing
