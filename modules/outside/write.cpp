// write: the kanji writing task, not part of this suite.
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"

extern "C" VELMORA_MODULE_EXPORT void EvokeWrite() {
    velmora::outside::RunNotInSuiteEntry("write", QStringLiteral("漢字の書き"));
}
