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
