// module-host <library> <entry>: opens one module on its own, as a launcher would. Creates the
// application, loads the module library by its absolute path, calls its entry function (no
// arguments) and returns when the module's windows have closed.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/DynamicLibrary.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: module-host <library> <entry>\n");
        return 2;
    }
    QApplication application(argc, argv);
    // A relative name is taken from the current directory, never from the library search path.
    std::error_code error;
    const std::string libraryPath = std::filesystem::absolute(argv[1], error).string();
    velmora::platform::DynamicLibrary library;
    if (error || !library.Load(libraryPath)) {
        std::fprintf(stderr, "module-host: cannot load %s: %s\n", libraryPath.c_str(), library.Error().c_str());
        return 1;
    }
    using EntryFn = void (*)();
    const auto entry = library.Function<EntryFn>(argv[2]);
    if (entry == nullptr) {
        std::fprintf(stderr, "module-host: %s has no entry %s\n", libraryPath.c_str(), argv[2]);
        return 1;
    }
    entry();
    return 0;
}
