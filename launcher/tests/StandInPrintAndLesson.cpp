// Small stand-ins of the print module's and the letter assembly lesson's entries, for the tests'
// own build of the menus while those modules are not in the tree.
#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef STAND_IN_PRINT
STAND_IN_EXPORT int EvokePR(int) { return 1; }
#endif
#ifdef STAND_IN_LESSON
STAND_IN_EXPORT int EvokeDumo01() { return 1; }
#endif
