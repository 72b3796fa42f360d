#pragma once
// One character hypothesis of the segmentation lattice: a run of consecutive blocks of one
// lattice set, its scored candidate characters, and the per-candidate state of the lattice search.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Recognizer/Ink/Box.h"

namespace velmora {

constexpr int kLatticeCandidateCount = 25;
// Candidate arrays hold one slot more than there are candidates: a 0 code always ends the list.
constexpr int kCandidateSlots = kLatticeCandidateCount + 1;
constexpr double kNoAccumulatedScore = -99999.0;

enum NodeKind : std::int32_t {
    StartNode = 0,
    LineFirstNode = 1,  // first block of a set that follows a line start
    CutFirstNode = 2,   // first block of a set that follows a certain cut
    InnerNode = 3,      // later block, not ending at the set's last block
    SetEndNode = 4,     // later block, ending at the set's last block, no line start after it
    LineEndNode = 5,    // as SetEndNode, followed by a line start or the end of the ink
    EndNode = 6,
};

struct LatticeNode;
struct SearchCell;

// One way of reaching a candidate: the predecessor's cell, the entry of that cell it extends and
// the accumulated path score.
struct SearchEntry {
    SearchCell* from = nullptr;  // null for the start entry
    std::int32_t fromEntry = -1;
    double score = 0.0;
};

// The search state of one candidate slot of a node. Cells point into the nodes of earlier sets;
// they are rebuilt whenever their node is scored and never copied with a node.
struct SearchCell {
    std::vector<SearchEntry> entries;
    std::vector<std::int32_t> kept;  // indexes of entries that survived the node's best 20, best first
    std::uint16_t code = 0;
    LatticeNode* node = nullptr;
    std::int32_t candidateIndex = 0;

    void Reset() {
        entries.clear();
        kept.clear();
    }
};

// The search cells of a node's candidate slots. They are made on the first write, which the
// search does only for valid nodes: most nodes of a long set are too wide to be a character and
// never need them. Reading cells that were never made gives empty ones.
class SearchCells {
public:
    SearchCells() = default;
    SearchCells(SearchCells&&) noexcept = default;
    SearchCells& operator=(SearchCells&&) noexcept = default;

    SearchCell& operator[](int slot) {
        if (!cells_) cells_ = std::make_unique<std::array<SearchCell, kLatticeCandidateCount>>();
        return (*cells_)[static_cast<std::size_t>(slot)];
    }
    const SearchCell& operator[](int slot) const {
        static const SearchCell empty;
        return cells_ ? (*cells_)[static_cast<std::size_t>(slot)] : empty;
    }
    bool Made() const { return cells_ != nullptr; }
    void Drop() { cells_.reset(); }

private:
    std::unique_ptr<std::array<SearchCell, kLatticeCandidateCount>> cells_;
};

struct LatticeNode {
    std::int32_t firstStroke = 0;  // inclusive stroke range
    std::int32_t lastStroke = 0;
    std::int32_t blockCount = 0;
    std::uint8_t candidateBytes[2 * kCandidateSlots + 1] = {};  // Shift-JIS pairs, high byte first
    double score[kCandidateSlots] = {};                         // recognition and structure score of each candidate
    double total[kCandidateSlots] = {};         // score plus the node's cut terms: what the search adds up
    std::uint16_t codes[kCandidateSlots] = {};  // best first; 0 ends the list
    std::int32_t candidateCount = kLatticeCandidateCount;
    SearchCells cells;
    Box unionBox;
    Box recognitionBox;
    double lineHeight = 0.0;
    double startCutLogProbability = 0.0;
    double bridgedJoinLogProbability = 0.0;
    std::int32_t lineCentre = 0;
    std::int32_t kind = StartNode;
    bool valid = true;
    bool endsLine = false;
    std::vector<LatticeNode*> predecessors;
    std::int32_t selected = 0;
    bool onBestPath = false;
    std::int32_t blockIndex = 0;  // used only while the block result is built
    bool scored = false;

    LatticeNode() = default;
    // Copies take the recognition results only: search state refers to other nodes by address,
    // so a copy starts with fresh cells and no predecessors.
    LatticeNode(const LatticeNode& other) { CopyRecognitionFrom(other); }
    LatticeNode& operator=(const LatticeNode& other) {
        if (this != &other) CopyRecognitionFrom(other);
        return *this;
    }
    LatticeNode(LatticeNode&&) noexcept = default;
    LatticeNode& operator=(LatticeNode&&) noexcept = default;

private:
    void CopyRecognitionFrom(const LatticeNode& other);
};

}  // namespace velmora
