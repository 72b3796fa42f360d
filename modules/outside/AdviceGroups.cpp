/*
 * Converts between an advice code and its three group flags; 230 gives hundreds and tens, which
 * convert back to 110, not 230.
 */
#include "AdviceGroups.h"

namespace velmora::outside {

AdviceGroups GroupsOfAdviceCode(int code) {
    AdviceGroups groups;
    groups.hundreds = code >= 100;
    groups.tens = code > 0 && (code / 10) % 10 > 0;
    groups.ones = code > 0 && code % 10 > 0;
    return groups;
}

int AdviceCodeOfGroups(const AdviceGroups& groups) {
    return (groups.hundreds ? 100 : 0) + (groups.tens ? 10 : 0) + (groups.ones ? 1 : 0);
}

}  // namespace velmora::outside
