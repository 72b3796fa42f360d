#pragma once
// One character of the KanjiVG data: its strokes in writing order, as pen polylines in the
// 109 x 109 design square (y grows downward), and the tree of components they form.
#include "kanjivg/SvgPath.h"

#include <string>
#include <vector>

namespace velmora::kanjivg {

// The side of the square all coordinates lie in.
inline constexpr double kDesignSize = 109.0;

struct Stroke {
    std::string type;              // kvg:type, e.g. "㇐" or "㇔/㇏"; empty when absent (kana)
    std::vector<PenPoint> points;  // at least two
};

// A <g> of the stroke tree. Components split into several parts (kvg:part) appear once per part.
struct ComponentGroup {
    std::string element;       // kvg:element (UTF-8), empty for groups without one
    std::string position;      // kvg:position ("left", "top", ...), empty when absent
    std::string original;      // kvg:original, the character the element is a form of (月 of 肉), or empty
    int part = 0;              // kvg:part, 0 when the component is not split
    std::vector<int> strokes;  // indexes into Character::strokes of every stroke inside, ascending
    std::vector<ComponentGroup> children;

    int FirstStroke() const { return strokes.empty() ? -1 : strokes.front(); }
    int LastStroke() const { return strokes.empty() ? -1 : strokes.back(); }
};

struct Character {
    char32_t codePoint = 0;
    std::vector<Stroke> strokes;  // stroke i is the path numbered i + 1
    ComponentGroup root;          // the whole character; its element is the character itself
};

}  // namespace velmora::kanjivg
