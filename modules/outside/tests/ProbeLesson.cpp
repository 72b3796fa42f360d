// Every lesson entry, counting its calls; ProbeLessonCalls(n) tells how often EvokeDumo0n ran.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int calls[7] = {};
}

PROBE_EXPORT int ProbeLessonCalls(int lesson) { return lesson >= 0 && lesson < 7 ? calls[lesson] : -1; }
PROBE_EXPORT int EvokeDumo00() { return ++calls[0], 1; }
PROBE_EXPORT int EvokeDumo01() { return ++calls[1], 1; }
PROBE_EXPORT int EvokeDumo02() { return ++calls[2], 1; }
PROBE_EXPORT int EvokeDumo04() { return ++calls[4], 1; }
PROBE_EXPORT int EvokeDumo05() { return ++calls[5], 1; }
PROBE_EXPORT int EvokeDumo06() { return ++calls[6], 1; }
