#pragma once
// Runs a test inside a throw-away current directory, where the settings form keeps its
// "_Bolvent/ParList.txt", and reads that file back.
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

namespace velmora::tracing::testing {

class SettingsFolder {
public:
    SettingsFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.Path()); }
    ~SettingsFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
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
    velmora::testing::TempFolder folder_;
};

}  // namespace velmora::tracing::testing
