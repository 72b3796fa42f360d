// make-traces: writes the stroke traces of the picker's characters, the grouping file and the
// kanji part dictionary into the program folder.
//   make-traces <kanjivg-folder> <program-folder> --names <folder> [--kanjidic <file>] [--stamp <file> --depfile <file>]
//   make-traces <kanjivg-folder> --blocks <out-file> [<characters>] [--stamp <file> --depfile <file>]
// The second form writes only the kanji parts lesson's part table (_Dumohub/dumo06/KJBlock.txt)
// for the given school kanji, or for every kanji of grades 1 to 6 when none are given, with the
// part boundaries of the grouping file. --names names the folder of the part name tables
// (component-names.txt, kanji-part-names.txt); --kanjidic the kanjidic file whose readings name
// the parts the tables leave out (default /usr/share/edict/kanjidic), each of which is reported.
// With --stamp, the stamp file is touched after
// success and the depfile lists every file read, so that the build reruns the tool only when one
// of them changes.
#include "make-traces/TraceGenerator.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Make-style escaping of one path in a dependency line.
std::string EscapeForDepfile(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\') escaped += '\\';
        if (c == '$') escaped += '$';
        escaped += c;
    }
    return escaped;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: make-traces <kanjivg-folder> <program-folder> --names <folder> [--kanjidic <file>]\n"
        "                   [--stamp <file> --depfile <file>]\n"
        "       make-traces <kanjivg-folder> --blocks <out-file> [<characters>] [--stamp <file> --depfile <file>]\n");
    return 2;
}

constexpr const char* kDefaultKanjidic = "/usr/share/edict/kanjidic";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string stamp;
    std::string depfile;
    std::string kanjidic = kDefaultKanjidic;
    std::string blocksOut;
    std::string namesFolder;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--stamp" || args[i] == "--depfile" || args[i] == "--kanjidic" || args[i] == "--blocks" ||
             args[i] == "--names") &&
            i + 1 < args.size()) {
            std::string& value = args[i] == "--stamp"     ? stamp
                                 : args[i] == "--depfile" ? depfile
                                 : args[i] == "--blocks"  ? blocksOut
                                 : args[i] == "--names"   ? namesFolder
                                                          : kanjidic;
            value = args[i + 1];
            ++i;
        } else if (args[i].starts_with("--")) {
            return Usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    const bool arityFits = blocksOut.empty() ? positional.size() == 2 && !namesFolder.empty()
                                             : !positional.empty() && positional.size() <= 2;
    if (!arityFits || stamp.empty() != depfile.empty()) return Usage();
    try {
        std::vector<std::string> filesRead;
        if (!blocksOut.empty()) {
            std::vector<char32_t> characters;
            if (positional.size() == 2) {
                const std::u32string given = velmora::platform::DecodeUtf8(positional[1]);
                characters.assign(given.begin(), given.end());
            } else {
                characters = velmora::traces::PickerSelection(positional[0]).kanji;
            }
            filesRead = velmora::traces::WritePartTable(positional[0], blocksOut, characters);
            std::printf("make-traces: %zu kanji in %s\n", characters.size(), blocksOut.c_str());
        } else {
            const auto selection = velmora::traces::PickerSelection(positional[0]);
            const auto names = velmora::traces::PartNameTables::Load(namesFolder);
            const auto readings = velmora::traces::LoadKanjidic(kanjidic);
            std::vector<velmora::traces::UnnamedPart> unnamed;
            filesRead = velmora::traces::GenerateTraces(positional[0], positional[1], selection, names, readings, unnamed);
            for (const auto& part : unnamed)
                std::printf("make-traces: part %d of %s has no name in the tables; named by the reading %s\n",
                            part.number, part.kanji.c_str(), part.clue.c_str());
            filesRead.push_back(kanjidic);
            filesRead.push_back(velmora::traces::PartNameTables::ComponentTablePath(namesFolder));
            filesRead.push_back(velmora::traces::PartNameTables::KanjiPartTablePath(namesFolder));
            std::printf("make-traces: %zu kanji and %zu kana traces in %s/traces\n", selection.kanji.size(),
                        selection.kana.size(), positional[1].c_str());
        }
        if (!stamp.empty()) {
            std::string dependencies = EscapeForDepfile(stamp) + ":";
            for (const auto& file : filesRead) dependencies += " \\\n  " + EscapeForDepfile(file);
            dependencies += "\n";
            if (!velmora::platform::WriteFileReplacing(depfile, dependencies) ||
                !velmora::platform::WriteFileReplacing(stamp, std::to_string(filesRead.size()) + " traces\n")) {
                std::fprintf(stderr, "make-traces: cannot write %s or %s\n", depfile.c_str(), stamp.c_str());
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-traces: %s\n", error.what());
        return 1;
    }
}
