// Corvane: the assessment of learning and cognition, not part of this suite.
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"

extern "C" VELMORA_MODULE_EXPORT void EvokeAS() {
    velmora::outside::RunNotInSuiteEntry("Corvane", QStringLiteral("学習と認知のアセスメント"));
}
