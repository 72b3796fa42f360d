#pragma once
// The start-up both menus share: the application object, the main form on the task bar, the one
// form created through the application object, and the message loop. An exception that escapes
// is shown by the exception display; the program then ends with exit code 0, its form and
// application freed before main returns.
#include <exception>

#include "platform/ui/Application.h"
#include "platform/ui/Exception.h"

namespace velmora::launcher {

// Shows an escaped exception: the class library's own as it is, any other with an empty message.
void ShowStartupException();

template <class Form>
int RunLauncher(int& argc, char** argv, Form*& form) {
    try {
        ui::Application().Initialize(argc, argv);
        ui::Application().MainFormOnTaskBar = true;
        ui::Application().CreateForm(form);
        ui::Application().Run();
    } catch (...) {
        ShowStartupException();
    }
    ui::Application().Finalize();
    form = nullptr;
    return 0;
}

}  // namespace velmora::launcher
