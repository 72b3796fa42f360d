#pragma once
// The engine's one-character recognizer as the lattice asks for it.
#include "LatticeManager/HypothesisRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"

namespace velmora {

class CharacterRecognizerAdapter final : public HypothesisRecognizer {
public:
    // The recognizer is not owned and must outlive the adapter.
    explicit CharacterRecognizerAdapter(VelmoraCharacterRecognizer& recognizer) : recognizer_(recognizer) {}

    bool Failed() const override { return recognizer_.HasLoadFailed(); }
    void SetCandidateCount(int count) override { recognizer_.SetCandidateCount(count); }
    void SetCharacterBox(std::int32_t right, std::int32_t bottom, std::int32_t left, std::int32_t top) override {
        recognizer_.SetCharacterBox(right, bottom, left, top);
    }
    void RecognizeStrokes(const Stroke* strokes, int count) override { recognizer_.RecognizeStrokes(strokes, count); }
    void GetCandidates(std::uint8_t* candidateBytes, std::uint16_t* codes, double* scores) override {
        recognizer_.GetCandidates(reinterpret_cast<char*>(candidateBytes), codes, scores);
    }

private:
    VelmoraCharacterRecognizer& recognizer_;
};

}  // namespace velmora
