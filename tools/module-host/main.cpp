// module-host <library> <entry> [int]: opens one module on its own, as a launcher would. Creates
// the application, loads the module library by its absolute path, calls its entry function (with
// no argument, or with the int given, as the launcher passes its advice code) and returns when the
// module's windows have closed.
#include <QApplication>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/DynamicLibrary.h"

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
    QApplication application(argc, argv);
    // A relative name is taken from the current directory, never from the library search path.
    std::error_code error;
    const std::string libraryPath = std::filesystem::absolute(argv[1], error).string();
    velmora::platform::DynamicLibrary library;
    if (error || !library.Load(libraryPath)) {
        std::fprintf(stderr, "module-host: cannot load %s: %s\n", libraryPath.c_str(), library.Error().c_str());
        return 1;
    }
    void* const entry = library.Function<void*>(argv[2]);
    if (entry == nullptr) {
        std::fprintf(stderr, "module-host: %s has no entry %s\n", libraryPath.c_str(), argv[2]);
        return 1;
    }
    if (argc == 4) {
        reinterpret_cast<int (*)(int)>(entry)(argument);
    } else {
        reinterpret_cast<void (*)()>(entry)();
    }
    return 0;
}
