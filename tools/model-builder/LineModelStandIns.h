#pragma once
// Stand-ins for the line models (context dictionary, character structure and position, binary
// features, cut classifier) until they are trained: the neutral versions of the test model set,
// which prefer no character, so that the engine initialises and reads characters with the trained
// classifiers alone. This is the one step the line-model trainer replaces.
#include <string>

namespace velmora::modelbuilder {

// Writes every file of kLineModelFiles into folder; raises std::runtime_error naming the file
// that could not be written.
void WriteLineModelStandIns(const std::string& folder);

}  // namespace velmora::modelbuilder
