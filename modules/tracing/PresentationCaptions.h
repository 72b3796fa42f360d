#pragma once
// The names of the ways a model can be presented (UTF-8): the settings form's buttons show them,
// and every result record names the presentation its item had with them.
#include <string_view>

#include "ParList.h"

namespace velmora::tracing {

// Anything but "look, memorise and write" is tracing the model.
constexpr std::string_view ConditionCaption(int condition) {
    return condition == kConditionLookAndWrite ? "見て覚えて書く" : "なぞり書き";
}

// Anything but dotted or thin is the thick line.
constexpr std::string_view LineStyleCaption(int lineStyle) {
    return lineStyle == kLineDotted ? "点線" : lineStyle == kLineThin ? "細線" : "太線";
}

// The start and end marks of every stroke.
inline constexpr std::string_view kStartEndCaption = "始終点あり";

}  // namespace velmora::tracing
