// A module library for the host's tests: its entry notes that it ran, and whether the host
// had created the application, in the file that MODULE_HOST_PROBE_FILE names.
#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" __attribute__((visibility("default"))) void EvokeProbe() {
    const char* file = std::getenv("MODULE_HOST_PROBE_FILE");
    if (file == nullptr) return;
    std::ofstream(file) << "called " << (QApplication::instance() != nullptr ? "with-application" : "alone") << "\n";
}

namespace {

void Note(const std::string& line) {
    if (const char* file = std::getenv("MODULE_HOST_PROBE_FILE")) std::ofstream(file) << line << "\n";
}

}  // namespace

// An entry with an int argument, as the print module's takes the advice code.
extern "C" __attribute__((visibility("default"))) int EvokeProbeInt(int value) {
    Note("called with " + std::to_string(value));
    return 1;
}

// Entries under the names of the menus' entries that take arguments, with their argument types.
extern "C" __attribute__((visibility("default"))) void EvokeRE(int* adviceCode) {
    Note("called with the address of " + std::to_string(*adviceCode));
    *adviceCode = 11;
}

extern "C" __attribute__((visibility("default"))) int EvokePR(int adviceCode) {
    Note("called with " + std::to_string(adviceCode));
    return 1;
}

extern "C" __attribute__((visibility("default"))) void EvokeRistel(const char* first, const char* second, int mode) {
    Note(std::string("called with ") + first + ", " + second + ", " + std::to_string(mode));
}
