#pragma once
// A small model drawing for the sample pipeline's tests.
#include "StrokeGeometry.h"

namespace velmora::modelbuilder::testing {

// Two strokes in the 109-unit model box: a horizontal bar and a vertical stroke that ends in a
// hook to the left.
inline StrokeSet HookedModel() {
    Polyline bar{{20, 30}, {90, 30}};
    Polyline hooked;
    for (int y = 20; y <= 90; y += 2) hooked.push_back({55, double(y)});
    hooked.push_back({50, 86});
    hooked.push_back({44, 82});
    return {bar, hooked};
}

}  // namespace velmora::modelbuilder::testing
