#pragma once
// The small kana and their large forms, from the one table of shape facts that the tracing verdict
// reads too (modules/shared/LookAlikes.h): the same shape drawn at two sizes (KanjiVG draws the small form
// as a scaled copy), which in a writing box only the ink's size tells apart.
#include "LookAlikes.h"

namespace velmora::modelbuilder {

using modules::HasSmallOrLargeForm;
using modules::IsSmallKana;
using modules::kSmallAndLargeKana;
using modules::LargeFormOf;

}  // namespace velmora::modelbuilder
