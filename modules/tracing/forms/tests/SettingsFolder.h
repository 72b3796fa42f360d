#pragma once
// Runs a test inside a throw-away current directory, where the settings form keeps its
// "_Bolvent/ParList.txt", and reads that file back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

namespace velmora::tracing::testing {

class SettingsFolder {
public:
    SettingsFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bolvent-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~SettingsFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    static constexpr const char* kFile = "_Bolvent/ParList.txt";

    // The settings file's lines (UTF-8), empty when there is no file.
    std::vector<std::string> Lines() const {
        if (!platform::FileExists(kFile)) return {};
        platform::StringList lines;
        lines.LoadFromFile(kFile);
        return lines.Lines();
    }
    void Write(const std::vector<std::string>& lines) const {
        std::filesystem::create_directories("_Bolvent");
        platform::StringList list;
        for (const std::string& line : lines) list.Add(line);
        list.SaveToFile(kFile);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace velmora::tracing::testing
