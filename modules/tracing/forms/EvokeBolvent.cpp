// The module's entry: opens the tracing task with its settings form and child dialog, runs the
// task screen modally and destroys all three forms when it closes.
#include "EvokeBolvent.h"

#include "Bolvent_main.h"
#include "Bolvent_setting.h"
#include "Bolvent_sub.h"
#include "modules/shared/ModuleEntry.h"

extern "C" VELMORA_MODULE_EXPORT void EvokeBolvent() {
    using namespace velmora::tracing;
    using velmora::modules::DestroyForm;
    using velmora::modules::PlaceAtOrigin;
    velmora::modules::RunModuleEntry("Bolvent", [] {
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
    });
    // Every form made is destroyed, the child dialog first.
    DestroyForm(BolventSub);
    DestroyForm(Bolvent);
    DestroyForm(BolventPar);
}
