// Dumohub: the lesson hub, whose data folder "_Dumohub" the lessons use. The advice code is
// accepted for the menu's call and not used by the hub itself.
#include "DumohubForm.h"
#include "OutsideEntries.h"
#include "modules/shared/ModuleEntry.h"
#include "platform/core/Paths.h"

extern "C" VELMORA_MODULE_EXPORT int EvokeDumo(int) {
    velmora::modules::RunModuleEntry("Dumohub", [] {
        velmora::outside::TDumohub form(velmora::platform::ExecutableDir());
        form.DoCreate();
        velmora::modules::PlaceAtOrigin(form);
        form.ShowModal();
    });
    return 1;
}
