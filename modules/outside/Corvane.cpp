// Corvane: the assessment of learning and cognition, not part of this suite.
#include "NotInSuiteForm.h"
#include "OutsideEntries.h"

extern "C" __attribute__((visibility("default"))) void EvokeAS() {
    velmora::outside::RunNotInSuiteEntry("Corvane", QStringLiteral("学習と認知のアセスメント"));
}
