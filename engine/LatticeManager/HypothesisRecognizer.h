#pragma once
// What the lattice asks of the one-character recognizer for every character hypothesis it
// scores. The engine's recognizer answers through an adapter; tests can answer with their own.
#include <cstdint>

#include "LatticeManager/VelmoraCharacterRecognizer/CandidateScoreLayout.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora {

class HypothesisRecognizer {
public:
    virtual ~HypothesisRecognizer() = default;

    // True when the recognizer's models did not load; the lattice manager is then not ok.
    virtual bool Failed() const = 0;
    virtual void SetCandidateCount(int count) = 0;
    // The box the hypothesis is recognised in, its edges in this order.
    virtual void SetCharacterBox(std::int32_t right, std::int32_t bottom, std::int32_t left, std::int32_t top) = 0;
    virtual void RecognizeStrokes(const Stroke* strokes, int count) = 0;
    // For N candidates (the candidate count): candidateBytes gets N Shift-JIS pairs, high byte
    // first; codes gets N codes, 0 after the last candidate; scores gets 3N + 1 values, placed as
    // CandidateScoreLayout says.
    virtual void GetCandidates(std::uint8_t* candidateBytes, std::uint16_t* codes, double* scores) = 0;
};

}  // namespace velmora
