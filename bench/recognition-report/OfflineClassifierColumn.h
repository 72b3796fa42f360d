#pragma once
// A reference column beside the engine: its offline classifier alone, on the model folder's
// offline files, ranking as the one-character recognizer's first stage and fine rescoring do.
// It shows what the offline models give by themselves while the engine's answers also depend on
// the online templates of the folder.
#include <memory>
#include <string>

#include "CandidateRecognizer.h"

namespace velmora::report {

// Raises std::runtime_error when the offline files do not load.
std::unique_ptr<CandidateRecognizer> MakeOfflineClassifierColumn(const std::string& modelDir);

}  // namespace velmora::report
