#pragma once
// The engine under report, bound through its exported C interface only: the global family (one
// boxed character, its first answer taken from the Shift-JIS result text) and the handle family
// (one-character recognition with all candidates).
#include <memory>
#include <string>

#include "CandidateRecognizer.h"
#include "VelmoraRecognizer.h"

namespace velmora::report {

struct EngineLoad {
    double initializeSeconds = 0;  // VelmoraInitialize: the default engine's models
    double createSeconds = 0;      // VelmoraCreateRecognizer: the handle family's engine
};

// Points the engine at modelDir and loads both engines. Raises std::runtime_error with the
// engine's error code when a model set does not load.
EngineLoad LoadVelmora(const std::string& modelDir);
void CloseVelmora();

std::unique_ptr<CandidateRecognizer> MakeGlobalFamilyColumn();
// The column owns its context; the engine made by LoadVelmora stays until CloseVelmora.
std::unique_ptr<CandidateRecognizer> MakeHandleFamilyColumn();

}  // namespace velmora::report
