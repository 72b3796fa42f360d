#pragma once
// The trace grouping file "traces/KJBlock.txt": per character a line beginning with the
// character, followed by its block line ",n1,n2,..." (the first field is empty): the stroke
// counts of the character's blocks in writing order. A block is a run of consecutive strokes
// that belong to the same top-level component; the counts add up to the stroke count.
#include "kanjivg/KanjiVgCharacter.h"
#include "platform/core/StringList.h"

#include <string>
#include <vector>

namespace velmora::traces {

// One part of a character: a run of consecutive strokes inside one component.
struct CharacterPart {
    int strokes = 0;
    std::string element;   // the component's kvg:element; empty for strokes outside every component
    std::string position;  // its kvg:position ("left", "right", ...), empty when absent
    // For a component without an element: the outermost named components inside it, in order.
    std::vector<CharacterPart> inner = {};
    std::string firstStrokeType = {};  // the kvg:type of its first stroke ("㇐", "㇒" ...)
    std::string original = {};  // its kvg:original (肉 for the 月 of 胸), empty when absent
};

// The parts of a character in stroke order: the runs of its top-level components. When its top
// level forms a single run, the split one level further down is used, so that e.g. a character
// whose whole tree hangs below one component still shows that component's parts. A character
// without components is one part, named after the character itself. This is the one place that
// decides part boundaries: the grouping file, the part dictionary and the lessons' part table all
// take them from here.
std::vector<CharacterPart> CharacterParts(const kanjivg::Character& character);

// The stroke counts of CharacterParts.
std::vector<int> StrokeBlocks(const kanjivg::Character& character);

// Appends the character's two lines.
void AddBlockEntry(platform::StringList& file, const std::string& character, const std::vector<int>& blocks);

}  // namespace velmora::traces
