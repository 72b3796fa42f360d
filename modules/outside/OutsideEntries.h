#pragma once
// The entries of the task modules that the menu calls but that are not part of this suite. Each
// library here is a small stand-in with its entry under the name and arguments the menu imports;
// every entry returns when its window is closed.
#include "modules/shared/ModuleExport.h"

// Corvane: the learning and cognition assessment.
extern "C" void EvokeAS();
// Trovik: the guidance proposal; writes the recommended worksheet groups into *adviceCode.
extern "C" void EvokeRE(int* adviceCode);
// Dumohub: the lesson hub; starts the lessons. Returns 1.
extern "C" int EvokeDumo(int adviceCode);
// Ristel: the stroke-element task (guessing from parts).
extern "C" void EvokeRistel(const char* first, const char* second, int mode);
// Nuvak: kanji reading.
extern "C" void EvokeNuvak();
// write: kanji writing.
extern "C" void EvokeWrite();
