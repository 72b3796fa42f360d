#pragma once
// The engine under report, bound through its exported C interface only: the global family (one
// boxed character, its first answer taken from the Shift-JIS result text), the same family as
// the tracing task calls it, and the handle family (one-character recognition with all
// candidates).
#include <memory>
#include <string>

#include "CandidateRecognizer.h"
#include "VelmoraRecognizer.h"

namespace velmora::report {

// Points the engine at modelDir and loads the global family's default engine (VelmoraInitialize);
// returns the seconds it took. Raises std::runtime_error with the engine's error code when the
// model set does not load.
double InitializeVelmora(const std::string& modelDir);
// Loads the handle family's engine from the same folder; returns the seconds it took.
double CreateVelmoraRecognizer();
// Releases both engines.
void CloseVelmora();

std::unique_ptr<CandidateRecognizer> MakeGlobalFamilyColumn();
// The tracing task's check on the global family: the task's category switches (made when the
// column is made, so it comes after the plain global column), the character scaled onto the
// task's writing area with the points its mouse capture would record, the whole area as one box
// (grown to cover ink run past its edge), every third point of each stroke.
// With recorded, the pen points are taken as the capture's own (RecordedStrokes).
std::unique_ptr<CandidateRecognizer> MakeTracingCheckColumn(bool recorded = false);
// The column owns its context; the engine made by CreateVelmoraRecognizer stays until CloseVelmora.
std::unique_ptr<CandidateRecognizer> MakeHandleFamilyColumn();

}  // namespace velmora::report
