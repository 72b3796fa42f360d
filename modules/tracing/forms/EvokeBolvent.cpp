// The module's entry: opens the tracing task with its settings form and child dialog, runs the
// task screen modally and destroys all three forms when it closes.
#include "EvokeBolvent.h"

#include <QApplication>
#include <exception>

#include "Bolvent_main.h"
#include "Bolvent_setting.h"
#include "Bolvent_sub.h"

namespace {

// A host that has no Qt application yet (a plain C caller) gets one that lives on with the process.
void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "Bolvent";
    static char* argv[] = {name, nullptr};
    velmora::ui::Application().Initialize(argc, argv);
}

// Left and Top 0, as every form of the module opens; a maximised form keeps the work area.
void PlaceAtOrigin(velmora::ui::TForm& form) {
    if (form.WindowState() == velmora::ui::wsMaximized) return;
    form.SetBounds(0, 0, form.Width(), form.Height());
}

template <class Form>
void Destroy(Form*& form) {
    if (form != nullptr) form->Free();
    form = nullptr;
}

}  // namespace

// Nothing crosses the entry as an exception: what escapes is shown by the exception display.
extern "C" __attribute__((visibility("default"))) void EvokeBolvent() {
    using namespace velmora::tracing;
    try {
        EnsureApplication();
        BolventPar = new TBolventPar();
        BolventPar->FormCreate(BolventPar);
        PlaceAtOrigin(*BolventPar);
        Bolvent = new TBolvent();
        Bolvent->DoCreate();
        PlaceAtOrigin(*Bolvent);
        BolventSub = new TBolventSub();
        BolventSub->FormCreate(BolventSub);
        PlaceAtOrigin(*BolventSub);
        Bolvent->ShowModal();
    } catch (const std::exception& error) {
        velmora::ui::Application().ShowException(error);
    }
    // Every form made is destroyed, the child dialog first.
    Destroy(BolventSub);
    Destroy(Bolvent);
    Destroy(BolventPar);
}
