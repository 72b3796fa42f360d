// The module's entry: creates the print window and the page editor, runs the window modally and
// destroys both when it closes.
#include "EvokePR.h"

#include "Gresko_main.h"
#include "Gresko_setting.h"
#include "modules/shared/ModuleEntry.h"

extern "C" VELMORA_MODULE_EXPORT int EvokePR(int adviceCode) {
    using namespace velmora::print;
    using velmora::modules::DestroyForm;
    velmora::modules::RunModuleEntry("Gresko", [adviceCode] {
        TBPR = new TTBPR();
        PrSet = new TPrSet();
        PrSet->FormCreate(PrSet);
        TBPR->adviceCode = adviceCode;
        TBPR->FormCreate(TBPR);
        TBPR->ShowModal();
    });
    DestroyForm(PrSet);
    DestroyForm(TBPR);
    return 1;
}
