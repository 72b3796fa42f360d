#pragma once
// Every module entry that a menu calls. The menus link the module libraries, so each of these
// is bound by the loader when the program starts, and a missing library or entry stops the start.
#include "modules/outside/OutsideEntries.h"

// Bolvent: the tracing task.
extern "C" void EvokeBolvent();
// Gresko: the print worksheets; the advice code marks the recommended worksheet types.
extern "C" int EvokePR(int adviceCode);
// dumo01: the hiragana letter assembly lesson.
extern "C" int EvokeDumo01();
// Sorvat: the handwritten input pad.
extern "C" void EvokeSorvat();
