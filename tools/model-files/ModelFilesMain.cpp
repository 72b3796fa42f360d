// Checks a model folder against the one table of model file names, so that build scripts and
// tests need not spell the names:
//
//   velmora-model-files check FOLDER character|line|all
//
// exits 0 when every file of the group lies in the folder and is not empty, else names the first
// one that does not and exits 1.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Common/ModelFileNames.h"

namespace {

std::vector<std::string> NamesOf(const std::string& group) {
    using velmora::ModelGroup;
    if (group == "character") return velmora::StoredFileNames(ModelGroup::Character);
    if (group == "line") return velmora::StoredFileNames(ModelGroup::Line);
    std::vector<std::string> names = velmora::StoredFileNames(ModelGroup::Character);
    for (const std::string& name : velmora::StoredFileNames(ModelGroup::Line)) names.push_back(name);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || args[0] != "check" || (args[2] != "character" && args[2] != "line" && args[2] != "all")) {
        std::cerr << "usage: velmora-model-files check FOLDER character|line|all\n";
        return 2;
    }
    for (const std::string& name : NamesOf(args[2])) {
        const std::filesystem::path path = std::filesystem::path(args[1]) / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error) {
            std::cerr << "velmora-model-files: missing or empty: " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
