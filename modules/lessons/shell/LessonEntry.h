#pragma once
// The entry of every lesson module: make the form, show it modally unless its creation ended the
// lesson (a missing task-list index), destroy it, return 1.
#include "modules/shared/ModuleEntry.h"
#include "platform/ui/Services.h"

namespace velmora::lessons {

// `Form` has a default constructor and `bool LessonReady() const`.
template <class Form>
int RunLessonEntry(const char* moduleName, Form*& form) {
    modules::RunModuleEntry(moduleName, [&] {
        form = new Form();
        // The lesson's boxes, "No file: " at its start included, carry the lesson's caption.
        const ui::MessageCaptionScope caption(form->shell.Policy().caption);
        form->DoCreate();
        if (form->LessonReady()) form->ShowModal();
    });
    modules::DestroyForm(form);
    return 1;
}

}  // namespace velmora::lessons
