// What each module library and menu program of the program folder lets others bind to: a module
// exports its entry function and its form pointers (the print module also its codec and renderer)
// and nothing else, so no module's internal code can interpose another's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DynamicSymbols.h"
#include "TempFolder.h"

namespace {

using velmora::modules::testing::DefinedDynamicSymbols;

std::string InProgramFolder(const std::string& file) { return std::string(VELMORA_DIST_DIR) + "/" + file; }

struct Exports {
    const char* file;
    std::set<std::string> names;
};

// The full expected set for each library, in unmangled form. A new export, or one taken away, has
// to be entered here too, since the sets are compared for equality.
const std::vector<Exports> kModuleLibraries = {
    {"libBolvent.so", {"EvokeBolvent", "_Bolvent", "_BolventPar", "_BolventSub"}},
    {"libSorvat.so", {"EvokeSorvat", "_Sorvat"}},
    {"libGresko.so", {"EvokePR", "_TBPR", "_PrSet", "_CIO", "_PrW"}},
    {"libdumo00.so", {"EvokeDumo00", "_Dumo00"}},
    {"libdumo01.so", {"EvokeDumo01", "_Dumo01"}},
    {"libdumo02.so", {"EvokeDumo02", "_Dumo02"}},
    {"libdumo04.so", {"EvokeDumo04", "_Dumo04"}},
    {"libdumo05.so", {"EvokeDumo05", "_Dumo05"}},
    {"libdumo06.so", {"EvokeDumo06", "_Dumo06"}},
    {"libCorvane.so", {"EvokeAS"}},
    {"libTrovik.so", {"EvokeRE"}},
    {"libDumohub.so", {"EvokeDumo"}},
    {"libRistel.so", {"EvokeRistel"}},
    {"libNuvak.so", {"EvokeNuvak"}},
    {"libwrite.so", {"EvokeWrite"}},
};

TEST(ModuleLibraryExports, EachLibraryExportsItsEntryAndFormPointersAndNothingElse) {
    for (const Exports& module : kModuleLibraries) {
        const std::set<std::string> defined = DefinedDynamicSymbols(InProgramFolder(module.file));
        // Names starting with _Z are mangled C++ names. They are picked out first so that a leak
        // of internal code is reported as a count and one example, ahead of the comparison of the
        // whole sets.
        std::vector<std::string> cxxNames;
        std::copy_if(defined.begin(), defined.end(), std::back_inserter(cxxNames),
                     [](const std::string& name) { return name.starts_with("_Z"); });
        EXPECT_TRUE(cxxNames.empty()) << module.file << " exports " << cxxNames.size()
                                      << " C++ symbols, the first " << (cxxNames.empty() ? "" : cxxNames[0]);
        // Fails for a missing name as well as for an extra one.
        EXPECT_EQ(defined, module.names) << module.file;
    }
}

TEST(MenuProgramExports, EachMenuExportsItsFormPointer) {
    for (const char* menu : {"Fovela", "FovelaM"}) {
        // Asks only that the pointer is present; other names a menu program exports are not
        // checked.
        EXPECT_TRUE(DefinedDynamicSymbols(InProgramFolder(menu)).contains("_Form1")) << menu;
    }
}

TEST(DynamicSymbolReader, TellsWhatIsWrongWithAFileThatIsNoLibrary) {
    const velmora::testing::TempFolder folder;
    // The damaged files are made from a real library, so each case fails at the check it is meant
    // for.
    std::ifstream library(InProgramFolder("libSorvat.so"), std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(library), std::istreambuf_iterator<char>()};
    // Also stops the test when the library could not be opened, before the header bytes are
    // changed below.
    ASSERT_GT(image.size(), 4096u);
    std::string noSectionNames = image;
    // The section headers' count, set past what the file holds.
    noSectionNames[0x3c] = '\xff';
    // Both bytes of the count are now 0xff, giving 65535 headers of 64 bytes, or 4194240 bytes,
    // which must run past the end of the library for this case to hold.
    noSectionNames[0x3d] = '\xff';
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    };
    // The cases follow the order of the reader's checks. 128 bytes of text are enough for a
    // 64-byte header, so that file gets as far as the magic bytes; the 64-byte cut keeps the
    // header whole but loses the section headers it points to.
    const std::vector<Case> cases = {
        {"empty.so", "", "the ELF header lies outside the file"},
        {"text.so", std::string(128, 'x'), "is not an ELF file"},
        {"header-only.so", image.substr(0, 64), "its section headers lie outside the file"},
        {"too-many-sections.so", noSectionNames, "its section headers lie outside the file"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.File(c.file);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the reader opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            DefinedDynamicSymbols(path);
            // Records the failure without throwing, so the handler below does not take it for the
            // expected error.
            ADD_FAILURE() << c.file << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), path + ": " + c.message);
        }
    }
    EXPECT_THROW(DefinedDynamicSymbols(folder.File("missing.so")), std::runtime_error);
}

}  // namespace
