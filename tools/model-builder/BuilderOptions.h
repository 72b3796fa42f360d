#pragma once
// The command line of velmora-model-builder.
#include <stdexcept>
#include <string>
#include <vector>

#include "ModelBuild.h"

namespace velmora::modelbuilder {

struct BuilderOptions {
    BuildSettings settings;
    bool force = false;
    int evaluatePerClass = 0;
};

// An option the builder does not know, a value missing or not of the option's form or range,
// or settings that do not go together; the message says which.
class OptionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The options after the program name, applied over the defaults; raises OptionError.
BuilderOptions ParseBuilderOptions(const std::vector<std::string>& args, BuilderOptions defaults);

}  // namespace velmora::modelbuilder
