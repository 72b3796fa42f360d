#include "ModuleEntry.h"

#include <QApplication>
#include <string>

#include "platform/ui/Application.h"

namespace velmora::modules {

void RunModuleEntry(const char* moduleName, const std::function<void()>& body) {
    if (QApplication::instance() == nullptr) {
        // The application lives on with the process: Qt keeps argv for its whole life.
        static int argc = 1;
        static std::string name;
        static char* argv[] = {nullptr, nullptr};
        name = moduleName;
        argv[0] = name.data();
        ui::Application().Initialize(argc, argv);
    }
    ui::Guarded(body);
}

void PlaceAtOrigin(ui::TForm& form) {
    if (form.WindowState() == ui::wsMaximized) return;
    form.SetBounds(0, 0, form.Width(), form.Height());
}

}  // namespace velmora::modules
