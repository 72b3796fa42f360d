#pragma once
// The plain template file that the engine writes back as "ja_JP_w_onlineFine.res" (a stream, not
// the image): int32 class count; per class int16 template count, two zero bytes, int16 code, then
// per template a uint8 point count and its points in the class's width. It carries no parameter
// block; the engine itself reads templates only from the image.
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"

namespace velmora {

std::vector<std::uint8_t> BuildOnlineTemplateFile(std::span<const OnlineClass> classes);

}  // namespace velmora
