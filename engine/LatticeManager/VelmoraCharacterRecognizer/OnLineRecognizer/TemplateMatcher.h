#pragma once
// Aligns a pattern's feature records, in writing order, to the points of one template with a
// beam-limited dynamic programme: each record takes a state (a template point), consecutive
// records advance the state by 0, 1 or 2 points, and the score sums a transition term per step,
// a pair term for the step between two records and a position term per record but the first.
// The trained templates were tuned with exactly this recurrence, so its orders, ties and float
// arithmetic are kept as they are.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"

namespace velmora {

// The score of a template that cannot fit the pattern, and the lowest possible threshold.
constexpr float kUnmatchedScore = -8888888.0f;

struct MatchWeights {
    float transition = 1.0f;
    float pair = 1.0f;
    float position = 1.0f;
};

class TemplateMatcher {
public:
    // Log-likelihood of the best alignment (higher is better), or kUnmatchedScore when the
    // template cannot fit: fewer than two records, fewer than three template points, or fewer
    // records than half the template's steps. Matching stops early, returning the best partial
    // score, as soon as that score is at or below pruningThreshold.
    float Match(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                const OnlineParameters& parameters, const MatchWeights& weights, double pruningThreshold);
    // Whether the last Match or Align stopped early at its threshold; otherwise its score is the
    // one that any lower threshold gives as well.
    bool LastMatchStopped() const { return stopped_; }

    // Match without pruning that also reports the best alignment: states[i] is the state that
    // record i takes (template point states[i] + 1). A model builder re-estimates the tables from
    // these alignments. The states are left empty when the template cannot fit.
    float Align(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                const OnlineParameters& parameters, const MatchWeights& weights, std::vector<int>& states);

private:
    struct BeamCell {
        int state = -1;
        float score = kUnmatchedScore;
        int origin = 0;  // the place in the previous record's beam that this cell was reached from
    };
    // At most two states survive each record: the best first, a tie keeping the earlier cell ahead.
    struct Beam {
        std::array<BeamCell, 2> cells;
        int size = 0;
    };

    static bool CanFit(int records, int points);
    // Each of the two beam cells reaches at most three states.
    static constexpr std::size_t kMostReachedStates = 2 * kStepKinds;
    static std::span<const int> ReachedInOrder(const Beam& beam, int first, int last, int record, const int* reachedAt,
                                               std::array<int, kMostReachedStates>& order);

    // What one pass reads: the records, the template's points and tables, the weights, and the
    // range of states each record may take.
    struct Pass;

    // Makes the first stateCount cells unreached by any record.
    void ResetCells(std::size_t stateCount);
    // Makes cell s one of record `record`: kUnmatchedScore when the record first reaches it.
    void Reach(int s, int record);
    // The first record starts the alignment at point 1 or 2; its position term is not scored.
    static Beam StartBeam(const Pass& pass);
    // Record i's states reached from the previous record's beam: each cell keeps the best value
    // and the beam place it came from.
    void Spread(const Pass& pass, const Beam& beam, int i);
    // The states that record i reached take their position term and compete for its beam.
    Beam RankReached(const Pass& pass, const Beam& beam, int i);
    // A reached cell competes for the next record's beam: it enters ahead of the first lower
    // score, so a tie keeps the earlier cell ahead.
    static void Enter(Beam& next, const BeamCell& cell);
    // Leaving the template after the last record; the end state of the best alignment, whose
    // cell then holds its score.
    int Leave(const Pass& pass);
    // The states of the alignment that ends in state end, from the kept beams.
    void TraceBack(int end, int records, std::vector<int>& states) const;

    // The score alone: the same recurrence with each record's reached states held in a short
    // list instead of the DP row, and no beam places to trace back.
    static float Score(const Pass& pass, double pruningThreshold, bool& stopped);

    // Alignments are traced back only when states is given.
    float Run(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
              const OnlineParameters& parameters, const MatchWeights& weights, double pruningThreshold,
              std::vector<int>* states);

    // The DP row of the current record: one cell per state, the record that last reached it and
    // the beam place it was best reached from; reused across templates.
    std::vector<float> cells_;
    std::vector<int> reachedAt_;
    std::vector<std::uint8_t> origins_;
    std::vector<Beam> beams_;  // every record's beam, kept while an alignment is traced
    bool stopped_ = false;
};

}  // namespace velmora
