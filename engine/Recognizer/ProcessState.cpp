#include "Recognizer/ProcessState.h"

#include "Recognizer/RecognitionContext.h"

namespace velmora {

ProcessState& State() {
    static ProcessState state;
    return state;
}

std::unique_ptr<RecognitionContext> CreateContext(RecognitionEngine& engine) {
    return std::make_unique<RecognitionContextWithoutThread>(engine);
}

}  // namespace velmora
