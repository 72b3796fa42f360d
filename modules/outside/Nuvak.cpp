// Nuvak: the kanji reading task, not part of this suite.
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"

extern "C" __attribute__((visibility("default"))) void EvokeNuvak() {
    velmora::outside::RunNotInSuiteEntry("Nuvak", QStringLiteral("漢字の読み"));
}
