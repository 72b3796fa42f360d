#pragma once
// The classes of the online model and their stroke templates. A template is a run of template
// points, each nine table indexes; the points stay in the model image, in the width of their
// class: uint16 values for the classes before the kanji, uint8 values for the kanji. The reader
// also decodes every point once, so that matching never reads the file widths.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Common/FileIO.h"

namespace velmora {

// Codes from here on (the JIS level-1 kanji and everything after) use 8-bit template points and
// parameter set B. Codes are compared as unsigned 16-bit Shift-JIS values.
constexpr std::uint16_t kFirstKanjiCode = 0x889F;
inline bool IsKanjiCode(std::uint16_t code) { return code >= kFirstKanjiCode; }

constexpr int kTemplatePointValues = 9;
inline std::size_t TemplatePointBytes(bool kanji) { return kanji ? kTemplatePointValues : 2 * kTemplatePointValues; }

// Indexes into the parameter set of the point's class (transition into the shared rows).
struct TemplatePoint {
    std::uint16_t positionMean = 0;
    std::uint16_t positionForm = 0;
    std::array<std::uint16_t, 3> pairMean{};  // per step 0, 1, 2
    std::array<std::uint16_t, 3> pairForm{};
    std::uint16_t transition = 0;

    friend bool operator==(const TemplatePoint&, const TemplatePoint&) = default;
};

// True when every index lies inside its table of the set that the class uses.
bool FitsParameterTables(const TemplatePoint& point, bool kanji);

// A view of one template's points inside the model image: the bytes in their file width, and the
// same points decoded (both owned by whoever parsed the image and kept alive with it).
struct OnlineTemplate {
    const std::uint8_t* points = nullptr;
    int pointCount = 0;
    const TemplatePoint* decoded = nullptr;
};

TemplatePoint ReadTemplatePoint(const OnlineTemplate& strokeTemplate, bool kanji, int index);
// Appends the point in the file width of its class; the caller checks that it fits.
void WriteTemplatePoint(ByteWriter& writer, const TemplatePoint& point, bool kanji);

struct OnlineClass {
    std::uint16_t code = 0;  // Shift-JIS
    std::vector<OnlineTemplate> templates;

    bool IsKanji() const { return IsKanjiCode(code); }
};

// The largest (point count - 1) over all templates of all classes; 0 without templates. The DP
// needs one cell per state, and a template of M points has M - 1 states.
int LongestTemplate(std::span<const OnlineClass> classes);

}  // namespace velmora
