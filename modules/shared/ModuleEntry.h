#pragma once
// What every module's exported entry does around its forms: a host without a Qt application
// (a plain C caller) gets one, nothing escapes the entry as an exception (it is shown by the
// exception display instead), and each form opens at the screen's top-left corner.
#include <functional>

#include "platform/ui/Form.h"

namespace velmora::modules {

// Runs `body` (which creates the module's forms and shows the main one modally) inside the
// module's application set-up. `moduleName` names the application a plain C host gets.
void RunModuleEntry(const char* moduleName, const std::function<void()>& body);

// Left and Top 0, as every module form opens; a maximised form keeps the work area.
void PlaceAtOrigin(ui::TForm& form);

// Frees a form made by the entry and clears the module's global pointer to it.
template <class Form>
void DestroyForm(Form*& form) {
    if (form != nullptr) form->Free();
    form = nullptr;
}

}  // namespace velmora::modules
