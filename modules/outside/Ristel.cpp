// Ristel: the stroke-element task, not part of this suite. Its arguments are not used.
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"

extern "C" VELMORA_MODULE_EXPORT void EvokeRistel(const char*, const char*, int) {
    velmora::outside::RunNotInSuiteEntry("Ristel", QStringLiteral("画要素（推測する力）"));
}
