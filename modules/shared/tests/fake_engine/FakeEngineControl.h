#pragma once
// The extra C interface of the fake engine library through which tests script its answers and
// read back every engine call it received. Resolved with dlsym on the loaded fake library.
#include <cstdint>

extern "C" {
// Forgets every recorded call and restores the script: VelmoraInitialize returns 1, the
// result record holds an empty text and there is no load failure.
using FakeEngine_ResetFn = void (*)();
// What VelmoraInitialize returns from now on.
using FakeEngine_ScriptInitializeFn = void (*)(int result);
// The result record's text (Shift-JIS, copied); null makes the record's text pointer null.
using FakeEngine_ScriptResultTextFn = void (*)(const char* sjisText);
// Non-zero: VelmoraGetRecognitionResult hands back no record at all.
using FakeEngine_ScriptNullResultFn = void (*)(int on);
// The text VelmoraGetLoadFailure hands out (copied; null or "" for none).
using FakeEngine_ScriptLoadFailureFn = void (*)(const char* text);

using FakeEngine_CallCountFn = int (*)();
// Name of the engine function of call `call` (0-based, in call order).
using FakeEngine_CallNameFn = const char* (*)(int call);
// Integer arguments in order; string arguments are in CallText.
using FakeEngine_ArgumentCountFn = int (*)(int call);
using FakeEngine_ArgumentFn = std::int64_t (*)(int call, int index);
// The string argument of the call, "" when it had none.
using FakeEngine_CallTextFn = const char* (*)(int call);
// The points of a VelmoraAddStroke call, as x, y pairs of int32.
using FakeEngine_PointCountFn = int (*)(int call);
using FakeEngine_PointsFn = const std::int32_t* (*)(int call);
}
