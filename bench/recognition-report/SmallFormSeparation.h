#pragma once
// How well a kana and its small form can be told apart in one writing box at all: the shapes are
// the same, so only where the ink lies in the box can tell. For every pair this measures, on the
// given inks, the best rule of each kind: a threshold on width plus height in tenths of the box's
// shorter side, and a threshold along the linear discriminant of width, top and bottom. Both rules
// are fitted on the inks they judge, so the figures are upper estimates.
#include <cstdint>
#include <vector>

#include "Recognizer/Ink/Box.h"

namespace velmora::report {

struct BoxedInk {
    char32_t truth = 0;
    Box ink;  // the ink's box in the writing area's coordinates
};

struct FormSeparation {
    char32_t small = 0;
    char32_t large = 0;
    int samples = 0;            // of both forms
    double bySize = 0;          // share told apart by the size rule
    double bySizeAndPlace = 0;  // share told apart when the ink's place may count too
};

// One row per small kana with inks of both forms, in the order of the pair list.
std::vector<FormSeparation> SeparateSmallForms(const std::vector<BoxedInk>& inks, const Box& writingBox);

}  // namespace velmora::report
