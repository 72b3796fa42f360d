/*
 * Scores a lattice set by set in one forward pass and then follows the best chain of entries back
 * from the end node. Nodes are linked through their cells: an entry holds its score plus the
 * predecessor cell and entry it extends, so a node can be scored only after its predecessors. Each
 * node's cells are pruned as soon as it is scored, and the entry indexes kept by later nodes refer
 * to the pruned lists. The chosen path is held both as copies, which ResultText reads, and as
 * pointers into the lattice, which ForgetLatticeNodes must drop before the nodes go.
 */
#include "Recognizer/Recognizer.h"

#include <algorithm>
#include <cstring>

#include "Common/Diagnostics.h"
#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/SegmentationLattice.h"

namespace velmora {

namespace {

// Copies by value, so the path stays readable after the lattice is dropped. TraceBack sets the
// node's selection before it calls this, or the copy would carry an old one.
PathCharacter CopyForPath(const LatticeNode& node) {
    PathCharacter copy;
    copy.firstStroke = node.firstStroke;
    copy.lastStroke = node.lastStroke;
    std::memcpy(copy.candidateBytes, node.candidateBytes, sizeof copy.candidateBytes);
    std::memcpy(copy.total, node.total, sizeof copy.total);
    std::memcpy(copy.codes, node.codes, sizeof copy.codes);
    copy.unionBox = node.unionBox;
    copy.selected = node.selected;
    copy.endsLine = node.endsLine;
    return copy;
}


// Bounds the count to the cell array, so that loops over a node's candidates cannot index outside
// it.
int UsedCandidates(const LatticeNode& node) { return std::clamp(node.candidateCount, 0, kLatticeCandidateCount); }

// Every cell of the node emptied and bound to its candidate slot.
void ResetCells(LatticeNode& node) {
    // Covers the unused slots too, so nothing from an earlier search on the same node survives.
    for (int c = 0; c < kLatticeCandidateCount; ++c) {
        SearchCell& cell = node.cells[c];
        cell.Reset();
        cell.code = node.codes[c];
        cell.node = &node;
        cell.candidateIndex = c;
    }
}

// The start node's one path: no predecessor, its own path score.
void StartPaths(LatticeNode& node) {
    node.candidateCount = 1;
    // The null origin ends the chain; PrepareContextLookups reads it as character code 0.
    node.cells[0].entries.push_back({nullptr, -1, node.total[0]});
    node.cells[0].kept.push_back(0);
}

// The candidates of the node's valid predecessors: one entry of each of its cells for each.
int PredecessorCandidateCount(const LatticeNode& node) {
    int count = 0;
    for (const LatticeNode* p : node.predecessors)
        if (p->valid) count += p->candidateCount;
    return count;
}

// Where the predecessor's box lies against the node's, its line centre moved onto the node's, in
// line heights: the pair model's features. Single precision, as the model was made.
struct PairFeatures {
    float top;
    float bottom;
};

// For example, a node with top 10, bottom 50, centre 30 and line height 40 after a box with top
// 110, bottom 140 and centre 130 has shift -100, giving top (110 - 100 - 10) / 40 = 0 and bottom
// (140 - 100 - 50) / 40 = -0.25.
PairFeatures PairFeaturesOf(const LatticeNode& node, const LatticeNode& predecessor) {
    // A line height that is not positive becomes 1, which keeps the divisions defined.
    const auto height = static_cast<float>(node.lineHeight > 0 ? node.lineHeight : 1.0);
    const float shift = static_cast<float>(node.lineCentre - predecessor.lineCentre);
    return {(static_cast<float>(predecessor.unionBox.top) + shift - static_cast<float>(node.unionBox.top)) / height,
            (static_cast<float>(predecessor.unionBox.bottom) + shift - static_cast<float>(node.unionBox.bottom)) /
                height};
}

// The node's best 20 entries over all its cells, each cell keeping its own survivors best first;
// an entry equal to a kept one ranks after it.
void KeepBestEntries(LatticeNode& node, int candidates) {
    double keptScores[kKeptEntryCount];
    int keptCells[kKeptEntryCount];
    int keptEntries[kKeptEntryCount];
    // A cell index of -1 marks a free slot; the scores need no initial value because the insert
    // position tests the index first.
    std::fill(std::begin(keptCells), std::end(keptCells), -1);
    for (int c = 0; c < candidates; ++c) {
        const auto& entries = node.cells[c].entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const double score = entries[e].score;
            const int at = BestEntryInsertPosition(keptScores, keptCells, score);
            if (at >= kKeptEntryCount) continue;
            // Stops at the first free slot, or at the last slot when the list is full; the shift
            // below then overwrites the lowest kept entry.
            int end = at;
            while (end < kKeptEntryCount - 1 && keptCells[end] >= 0) ++end;
            for (int i = end; i > at; --i) {
                keptScores[i] = keptScores[i - 1];
                keptCells[i] = keptCells[i - 1];
                keptEntries[i] = keptEntries[i - 1];
            }
            keptScores[at] = score;
            keptCells[at] = c;
            keptEntries[at] = static_cast<int>(e);
        }
    }
    // Walking the ranking from the top is what puts each cell's survivors in best-first order. A
    // cell with no entry in the ranking keeps none and is passed over by later nodes.
    for (int i = 0; i < kKeptEntryCount && keptCells[i] >= 0; ++i)
        node.cells[keptCells[i]].kept.push_back(keptEntries[i]);
}

}  // namespace

Recognizer::Recognizer() {
    pairModel_.Load(MakeResourcePath(kBinaryFeatureFileName));
    failed_ = !pairModel_.IsLoaded();
}

Recognizer::Recognizer(BinaryFeatureModel pairModel) : pairModel_(std::move(pairModel)) {
    failed_ = !pairModel_.IsLoaded();
}

// Scores 9, 7, 7 with a fourth, free slot: a new 7 gets position 3, behind its equals, and an 8
// gets position 1.
int BestEntryInsertPosition(std::span<const double> scores, std::span<const int> indexes, double score) {
    for (std::size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i] < 0 || scores[i] < score) return static_cast<int>(i);
    return static_cast<int>(indexes.size());
}

void Recognizer::Search(SegmentationLattice* searched) {
    if (failed_) return;
    // Cleared before the null test, so a search without a lattice leaves no earlier path behind.
    bestPath_.clear();
    bestPathNodes_.clear();
    if (!searched) return;
    SegmentationLattice& lattice = *searched;
    weights_ = lattice.hasWritingBox ? weightsB_ : weightsA_;
    auto& sets = lattice.sets;
    // A single hypothesis: only its candidates are chosen, and the context has no say.
    const bool singleNode = sets.size() == 3 && sets[1].nodes.size() == 1;
    // Sets before the first changed one are not rescored: their cells still hold the entries of
    // the previous search, and the later nodes extend those. A negative index starts from the
    // beginning.
    const std::size_t from = singleNode ? 0 : static_cast<std::size_t>(std::max(0, lattice.firstChangedSet));
    for (std::size_t s = from; s < sets.size(); ++s) {
        LatticeSet& set = sets[s];
        if (set.nodes.empty()) continue;
        if (set.nodes.front().kind == EndNode) {
            // The end node has no candidates to score; it only names the nodes where a path may
            // finish.
            TraceBack(set.nodes.front());
            continue;
        }
        ScoreSet(set, !singleNode);
    }
}

void Recognizer::ScoreSet(LatticeSet& set, bool withContext) {
    for (LatticeNode& node : set.nodes) ScoreNode(node, withContext);
}

void Recognizer::ScoreNode(LatticeNode& node, bool withContext) {
    if (!node.valid) return;
    ResetCells(node);
    if (node.kind == StartNode) {
        StartPaths(node);
        return;
    }
    const int entryCount = PredecessorCandidateCount(node);
    // Returns with the cells already emptied, so later nodes and the trace back find nothing to
    // extend here.
    if (node.predecessors.empty() || entryCount == 0) {
        ReportMessage("num error");
        return;
    }

    // A hypothesis of one block gets the intercepts alone; with intercept 0.2 and slope 0.2, one
    // of three blocks gets 0.2 + 0.2 × 2 = 0.6.
    const double b = node.blockCount - 1;
    const double contextWeight = weights_.contextIntercept + weights_.contextSlope * b;
    const double geometryWeight = weights_.geometryIntercept + weights_.geometrySlope * b;
    const int candidates = UsedCandidates(node);
    int firsts[kLatticeCandidateCount] = {};
    prefixScratch_.clear();
    if (withContext) PrepareContextLookups(node, candidates, firsts);
    for (int c = 0; c < candidates; ++c)
        ExtendCandidate(node, c, contextWeight, geometryWeight, withContext, firsts[c], entryCount);
    KeepBestEntries(node, candidates);
    // Must follow the ranking, which fills the kept lists, and come before a later node stores
    // indexes into these entries.
    for (int c = 0; c < candidates; ++c) KeepOnlyKeptEntries(node.cells[c]);
}

// The prefixes do not depend on the node's own candidate, so they are prepared once and reread for
// each candidate. The loops here must visit predecessors, cells and kept entries exactly as
// ExtendCandidate and BestExtension do, since lookups are matched by position alone.
void Recognizer::PrepareContextLookups(const LatticeNode& node, int candidates, int firsts[]) {
    const ContextDictionary& dictionary = *attachedDictionary_;
    for (const LatticeNode* p : node.predecessors) {
        if (!p->valid) continue;
        for (int k = 0; k < UsedCandidates(*p); ++k) {
            const SearchCell& from = p->cells[k];
            for (const int e : from.kept) {
                const SearchEntry& entry = from.entries[e];
                prefixScratch_.push_back(dictionary.PreparePrefix(entry.from ? entry.from->code : 0, p->codes[k]));
            }
        }
    }
    for (int c = 0; c < candidates; ++c) firsts[c] = dictionary.FindFirst(node.codes[c]);
}

void Recognizer::ExtendCandidate(LatticeNode& node, int candidate, double contextWeight, double geometryWeight,
                                 bool withContext, int first, int entryCount) {
    SearchCell& cell = node.cells[candidate];
    cell.entries.reserve(static_cast<std::size_t>(entryCount));
    // Starts again at the first lookup for each candidate. Without context the scratch list is
    // empty and the pointer is never read.
    const ContextDictionary::Prefix* prefix = prefixScratch_.data();
    for (LatticeNode* p : node.predecessors) {
        if (!p->valid) continue;
        const PairFeatures features = PairFeaturesOf(node, *p);
        for (int k = 0; k < UsedCandidates(*p); ++k) {
            SearchCell& from = p->cells[k];
            // Such a cell added no lookups either, so skipping it keeps the prefix in step.
            if (from.kept.empty()) continue;
            // At the start of a line the pair model gets code 0 as the previous character; the
            // context lookups still use the real one.
            const std::uint16_t previous = node.kind == LineFirstNode ? 0 : p->codes[k];
            const double g = geometryWeight * pairModel_.Score(features.top, features.bottom, previous, cell.code);
            const Extension best = BestExtension(from, cell.code, contextWeight, withContext, first, prefix);
            // The geometry, candidate and bias terms are the same for all entries of one
            // predecessor cell, so they are added after the best entry is chosen.
            cell.entries.push_back(
                {&from, best.entry, best.score + g + node.total[candidate] + weights_.characterBias});
        }
    }
}

Recognizer::Extension Recognizer::BestExtension(const SearchCell& from, std::uint16_t code, double contextWeight,
                                                bool withContext, int first,
                                                const ContextDictionary::Prefix*& prefix) const {
    const ContextDictionary& dictionary = *attachedDictionary_;
    Extension best{from.kept.front(), 0.0};
    bool firstEntry = true;
    // All kept entries are tried because context can reverse their order: with weight 0.4, score
    // 5.0 and log probability -2.0 give 4.2, while 4.5 and -0.5 give 4.3.
    for (const int e : from.kept) {
        double s = from.entries[e].score;
        if (withContext) s += contextWeight * dictionary.LogProbability(*prefix++, code, first);
        if (firstEntry || s > best.score) {
            best = {e, s};
            firstEntry = false;
        }
    }
    return best;
}

// Later nodes extend only the kept entries of a cell, and the trace back follows only them: the
// others are dropped, so that a node holds at most its best 20 entries instead of one for every
// candidate of every predecessor. Nothing refers to the cell's entries yet.
void Recognizer::KeepOnlyKeptEntries(SearchCell& cell) {
    std::vector<SearchEntry> kept;
    kept.reserve(cell.kept.size());
    // Kept indexes 7 and 2 become 0 and 1, with the old entries 7 and 2 moved to those places, so
    // the best-first order stays.
    for (std::int32_t& e : cell.kept) {
        kept.push_back(cell.entries[static_cast<std::size_t>(e)]);
        e = static_cast<std::int32_t>(kept.size()) - 1;
    }
    cell.entries = std::move(kept);
}

void Recognizer::TraceBack(const LatticeNode& endNode) {
    const SearchCell* bestCell = nullptr;
    int bestEntry = -1;
    double best = 0.0;
    for (const LatticeNode* p : endNode.predecessors) {
        if (!p->valid) continue;
        for (int k = 0; k < UsedCandidates(*p); ++k) {
            const SearchCell& cell = p->cells[k];
            for (const int e : cell.kept) {
                // On equal scores the entry met first stays.
                if (bestCell && cell.entries[e].score <= best) continue;
                bestCell = &cell;
                bestEntry = e;
                best = cell.entries[e].score;
            }
        }
    }
    if (!bestCell) return;
    bestFinalScore_ = best;
    std::vector<LatticeNode*> nodes;
    const SearchCell* cell = bestCell;
    int entry = bestEntry;
    // The start node ends the walk and is not part of the path.
    while (cell && cell->node && cell->node->kind != StartNode) {
        LatticeNode* node = cell->node;
        node->selected = cell->candidateIndex;
        nodes.push_back(node);
        const SearchEntry& step = cell->entries[entry];
        cell = step.from;
        entry = step.fromEntry;
    }
    // The walk collected the nodes from last to first.
    std::reverse(nodes.begin(), nodes.end());
    bestPathNodes_ = nodes;
    for (const LatticeNode* node : nodes) bestPath_.push_back(CopyForPath(*node));
}

const char* Recognizer::ResultText() {
    if (failed_) return nullptr;
    std::string text;
    for (const PathCharacter& node : bestPath_) {
        // A selection outside the candidate list falls back to the first candidate.
        const int slot = node.selected >= 0 && node.selected < kCandidateCount ? node.selected : 0;
        const std::uint8_t high = node.candidateBytes[2 * slot];
        const std::uint8_t low = node.candidateBytes[2 * slot + 1];
        if (high == 0) {
            text += "\x81\x40";  // full-width space
        } else {
            text.push_back(static_cast<char>(high));
            text.push_back(static_cast<char>(low));
        }
        if (node.endsLine) text += "\r\n";
    }
    // Held in a member so that the returned pointer outlives this call.
    resultText_ = std::move(text);
    return resultText_.c_str();
}

void Recognizer::RestrictDictionary(const char* sjisText) {
    // Acts on whichever dictionary is attached, which may be one the caller supplied rather than
    // the search's own.
    if (!failed_) attachedDictionary_->RestrictToCharacters(sjisText);
}

void Recognizer::WriteContextDictionary(const std::string& directory) {
    if (!failed_) attachedDictionary_->Write(directory + kContextDictionaryFileName);
}

void Recognizer::LoadContextDictionary(const char* fileName) {
    if (failed_) return;
    // Built apart first, so an exception during loading would leave the own dictionary and the
    // attachment as they were.
    ContextDictionary loaded(MakeResourcePath(fileName));
    ownDictionary_ = std::move(loaded);
    attachedDictionary_ = &ownDictionary_;
}

}  // namespace velmora
