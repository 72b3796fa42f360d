#pragma once
// One recognizer column of the report: takes a boxed pen character and answers with its
// candidates, best first.
#include <string>
#include <vector>

#include "PenInputRenderer.h"

namespace velmora::report {

class CandidateRecognizer {
public:
    virtual ~CandidateRecognizer() = default;
    virtual std::string Name() const = 0;
    // How many candidates the answers hold at most (1 when only the first one is known).
    virtual int CandidateCount() const = 0;
    // UTF-8 texts of the candidates, best first; empty when nothing was recognised.
    virtual std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) = 0;
};

}  // namespace velmora::report
