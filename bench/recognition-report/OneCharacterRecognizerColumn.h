#pragma once
// A reference column beside the engine's interface: the one-character recognizer itself (both
// classifiers and their fusion) on the model folder, given the writing box as its reference
// size. The handle family's one-character answers are these candidates reordered by where the
// ink lies in its line; the column tells the recognizer's share of an error from that step's.
#include <memory>
#include <string>

#include "CandidateRecognizer.h"

namespace velmora::report {

// Raises std::runtime_error when the folder's models do not load.
std::unique_ptr<CandidateRecognizer> MakeOneCharacterRecognizerColumn(const std::string& modelDir);

}  // namespace velmora::report
