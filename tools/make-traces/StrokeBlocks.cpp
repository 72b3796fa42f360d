/*
 * Labels each stroke of a group with the child that holds it and merges equal neighbours into
 * runs, which become the parts. CharacterParts first picks the level of the component tree to
 * split, then fills each part from the child that owns its run. StrokeBlocks reduces the parts to
 * their counts, which AddBlockEntry turns into text.
 */
#include "make-traces/StrokeBlocks.h"

#include <algorithm>

namespace velmora::traces {
namespace {

struct Run {
    int owner;  // index of the child group holding the strokes, -1 for strokes outside every child
    int strokes;
};

// A child whose strokes are interrupted by another's gets several runs: owners 0, 0, 1, 1, 1, 0
// become runs of 2, 3 and 1.
std::vector<Run> RunsOfChildren(const kanjivg::ComponentGroup& group) {
    std::vector<Run> runs;
    for (const int stroke : group.strokes) {
        int owner = -1;
        for (std::size_t c = 0; c < group.children.size() && owner < 0; ++c) {
            const auto& inner = group.children[c].strokes;
            // The search needs the child's strokes in ascending order; a stroke held by two
            // children goes to the first.
            if (std::binary_search(inner.begin(), inner.end(), stroke)) owner = static_cast<int>(c);
        }
        if (!runs.empty() && runs.back().owner == owner)
            ++runs.back().strokes;
        else
            runs.push_back({owner, 1});
    }
    return runs;
}

// The outermost components with an element inside a group, in stroke order.
void AddNamedComponents(const kanjivg::ComponentGroup& group, std::vector<CharacterPart>& named) {
    for (const auto& child : group.children) {
        if (child.element.empty())
            AddNamedComponents(child, named);
        else
            named.push_back({static_cast<int>(child.strokes.size()), child.element, child.position, {}, {}, child.original});
    }
}

}  // namespace

std::vector<CharacterPart> CharacterParts(const kanjivg::Character& character) {
    const kanjivg::ComponentGroup* group = &character.root;
    std::vector<Run> runs = RunsOfChildren(*group);
    // The descent stops above a child without children of its own, so that this child still
    // supplies the part's element, position and original.
    while (runs.size() == 1 && runs.front().owner >= 0 && !group->children[runs.front().owner].children.empty()) {
        group = &group->children[runs.front().owner];
        runs = RunsOfChildren(*group);
    }
    std::vector<CharacterPart> parts;
    std::size_t first = 0;  // the run's first stroke among the group's
    for (const auto& run : runs) {
        CharacterPart part{run.strokes, {}, {}};
        const int stroke = group->strokes[first];
        // A stroke number outside the character's list leaves the type empty.
        if (stroke >= 0 && static_cast<std::size_t>(stroke) < character.strokes.size())
            part.firstStrokeType = character.strokes[static_cast<std::size_t>(stroke)].type;
        // The runs cover the group's strokes without gaps, so adding lengths moves first to the
        // start of the next run.
        first += static_cast<std::size_t>(run.strokes);
        if (run.owner >= 0) {
            const kanjivg::ComponentGroup& owner = group->children[run.owner];
            part.element = owner.element;
            part.position = owner.position;
            part.original = owner.original;
            if (part.element.empty()) AddNamedComponents(owner, part.inner);
        } else if (runs.size() == 1) {
            part.element = group->element;  // one part: the character (or component) as a whole
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

std::vector<int> StrokeBlocks(const kanjivg::Character& character) {
    std::vector<int> blocks;
    for (const auto& part : CharacterParts(character)) blocks.push_back(part.strokes);
    return blocks;
}

void AddBlockEntry(platform::StringList& file, const std::string& character, const std::vector<int>& blocks) {
    std::vector<std::string> fields{""};
    for (const int count : blocks) fields.push_back(std::to_string(count));
    file.Add(character);
    file.Add(platform::JoinDelimited(fields));
}

}  // namespace velmora::traces
