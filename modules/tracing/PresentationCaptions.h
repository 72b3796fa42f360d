#pragma once
// The names of the ways a model can be presented (UTF-8): the settings form's buttons show them,
// and every result record names the presentation its item had with them.
#include <string_view>

namespace velmora::tracing {

// Condition 2 is "look, memorise and write"; anything else is tracing the model.
constexpr std::string_view ConditionCaption(int condition) { return condition == 2 ? "見て覚えて書く" : "なぞり書き"; }

// Line style 2 is dotted and 3 thin; anything else is the thick line.
constexpr std::string_view LineStyleCaption(int lineStyle) {
    return lineStyle == 2 ? "点線" : lineStyle == 3 ? "細線" : "太線";
}

// The start and end marks of every stroke.
inline constexpr std::string_view kStartEndCaption = "始終点あり";

}  // namespace velmora::tracing
