#include "platform/core/Random.h"

#include <ctime>

namespace velmora::platform {

void SeedRandom() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

}  // namespace velmora::platform
