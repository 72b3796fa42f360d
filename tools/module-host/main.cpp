// module-host <library> <entry> [int]: opens one module on its own, as a launcher would. Creates
// the application, loads the module library by its absolute path, calls its entry function and
// returns when the module's windows have closed; the library stays loaded until the application
// is gone. The entries the menus call with arguments get them as a menu hands them, the int given
// (0 when none, the menus' advice code at start) in place of the advice code; any other entry is
// called with no argument, or with the int given.
#include <QApplication>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "launcher/common/ModuleEntries.h"
#include "platform/core/DynamicLibrary.h"

namespace {

enum class EntryArguments { AsGiven, AdviceCode, AddressOfAdviceCode, StrokeElementTask };

struct KnownEntry {
    const char* name;
    EntryArguments arguments;
};

const KnownEntry kKnownEntries[] = {
    {"EvokeRE", EntryArguments::AddressOfAdviceCode},
    {"EvokeDumo", EntryArguments::AdviceCode},
    {"EvokePR", EntryArguments::AdviceCode},
    {"EvokeRistel", EntryArguments::StrokeElementTask},
};

EntryArguments ArgumentsOf(const char* entryName) {
    for (const KnownEntry& known : kKnownEntries) {
        if (std::strcmp(known.name, entryName) == 0) return known.arguments;
    }
    return EntryArguments::AsGiven;
}

// The entry types are the menus' own declarations, so a changed entry cannot be called the old way.
void CallEntry(void* entry, EntryArguments arguments, bool intGiven, int argument) {
    switch (arguments) {
        case EntryArguments::AddressOfAdviceCode: {
            int adviceCode = argument;
            reinterpret_cast<decltype(&::EvokeRE)>(entry)(&adviceCode);
            return;
        }
        case EntryArguments::AdviceCode:
            reinterpret_cast<decltype(&::EvokePR)>(entry)(argument);
            return;
        case EntryArguments::StrokeElementTask:
            reinterpret_cast<decltype(&::EvokeRistel)>(entry)("0", "0", argument);
            return;
        case EntryArguments::AsGiven:
            if (intGiven) {
                reinterpret_cast<int (*)(int)>(entry)(argument);
            } else {
                reinterpret_cast<void (*)()>(entry)();
            }
            return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: module-host <library> <entry> [int]\n");
        return 2;
    }
    int argument = 0;
    if (argc == 4) {
        char* end = nullptr;
        const long value = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || value < INT_MIN || value > INT_MAX) {
            std::fprintf(stderr, "module-host: the entry's argument must be an int: %s\n", argv[3]);
            return 2;
        }
        argument = static_cast<int>(value);
    }
    // Declared before the application, so that the library is unloaded only after the
    // application is gone: its destructor still frees what the module left with Qt (a timer of a
    // presentation cut short, an object deleted later), and that runs the module's code.
    velmora::platform::DynamicLibrary library;
    QApplication application(argc, argv);
    // A relative name is taken from the current directory, never from the library search path.
    std::error_code error;
    const std::string libraryPath = std::filesystem::absolute(argv[1], error).string();
    if (error || !library.Load(libraryPath)) {
        std::fprintf(stderr, "module-host: cannot load %s: %s\n", libraryPath.c_str(), library.Error().c_str());
        return 1;
    }
    void* const entry = library.Function<void*>(argv[2]);
    if (entry == nullptr) {
        std::fprintf(stderr, "module-host: %s has no entry %s\n", libraryPath.c_str(), argv[2]);
        return 1;
    }
    CallEntry(entry, ArgumentsOf(argv[2]), argc == 4, argument);
    return 0;
}
