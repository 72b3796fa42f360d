/*
 * Picks a module entry by tag; the value EvokeDumo01 returns is dropped, so true says only that an
 * entry was called and came back.
 */
#include "SharedTasks.h"

#include "ModuleEntries.h"

namespace velmora::launcher {

bool CallSharedTask(int tag) {
    if (tag == 5) {
        EvokeRistel("0", "0", 0);
    } else if (tag == 7) {
        EvokeNuvak();
    } else if (tag == 8) {
        EvokeWrite();
    } else if (tag == 9) {
        EvokeBolvent();
    } else if (tag == 10) {
        EvokeDumo01();
    } else {
        return false;
    }
    return true;
}

}  // namespace velmora::launcher
