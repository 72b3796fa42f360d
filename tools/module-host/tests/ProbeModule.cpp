// A module library for the host's tests: its entry notes that it ran, and whether the host
// had created the application, in the file that MODULE_HOST_PROBE_FILE names.
#include <QApplication>
#include <cstdlib>
#include <fstream>

extern "C" __attribute__((visibility("default"))) void EvokeProbe() {
    const char* file = std::getenv("MODULE_HOST_PROBE_FILE");
    if (file == nullptr) return;
    std::ofstream(file) << "called " << (QApplication::instance() != nullptr ? "with-application" : "alone") << "\n";
}

// An entry with an int argument, as the print module's takes the advice code.
extern "C" __attribute__((visibility("default"))) int EvokeProbeInt(int value) {
    const char* file = std::getenv("MODULE_HOST_PROBE_FILE");
    if (file == nullptr) return 0;
    std::ofstream(file) << "called with " << value << "\n";
    return 1;
}
