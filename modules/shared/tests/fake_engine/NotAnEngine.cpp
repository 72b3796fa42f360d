// A loadable library that exports none of the engine's names: binding it must fail cleanly.
extern "C" __attribute__((visibility("default"))) int NotAnEngine() { return 1; }
