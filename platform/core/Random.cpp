/*
 * Seeds the C library's one shared generator, from the clock in whole seconds unless a source is
 * set.
 */
#include "platform/core/Random.h"

#include <ctime>

namespace velmora::platform {

namespace {

SeedSource seedSource = nullptr;

}  // namespace

void SeedRandom() {
    std::srand(seedSource != nullptr ? seedSource() : static_cast<unsigned>(std::time(nullptr)));
}

void SetSeedSource(SeedSource source) { seedSource = source; }

}  // namespace velmora::platform
