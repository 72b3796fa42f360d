#pragma once
// Stand-ins for the line models (context dictionary, character structure and position, binary
// features, cut classifier) until they are trained: the neutral versions of the test model set,
// which prefer no character, so that the engine initialises and reads characters with the trained
// classifiers alone. The models target then trains the real ones over them (build-line-models).
#include <string>

namespace velmora::modelbuilder {

// Writes every line model file that folder does not hold yet (trained line models stay as
// they are); raises std::runtime_error naming the file
// that could not be written.
void WriteLineModelStandIns(const std::string& folder);

}  // namespace velmora::modelbuilder
