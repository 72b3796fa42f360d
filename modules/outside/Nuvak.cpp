// Nuvak: the kanji reading task, not part of this suite.
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"

extern "C" VELMORA_MODULE_EXPORT void EvokeNuvak() {
    velmora::outside::RunNotInSuiteEntry("Nuvak", QStringLiteral("漢字の読み"));
}
