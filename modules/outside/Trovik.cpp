// Trovik: the guidance proposal that fills in the menu's advice code.
#include "OutsideEntries.h"
#include "TrovikForm.h"
#include "modules/shared/ModuleEntry.h"

extern "C" VELMORA_MODULE_EXPORT void EvokeRE(int* adviceCode) {
    velmora::modules::RunModuleEntry("Trovik", [adviceCode] {
        velmora::outside::TTrovik form;
        form.DoCreate();
        velmora::modules::PlaceAtOrigin(form);
        form.ShowAdviceCode(adviceCode != nullptr ? *adviceCode : 0);
        if (form.ShowModal() == velmora::ui::mrOk && adviceCode != nullptr) *adviceCode = form.TickedAdviceCode();
    });
}
