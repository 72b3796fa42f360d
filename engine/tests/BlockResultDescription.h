#pragma once
// A block result of the exported interface as one comparable string, for tests that compare what
// two ways of recognising the same ink gave.
#include <string>

#include "VelmoraRecognizer.h"

namespace velmora::testing {

// The text, then per block its strokes, box edges, selected index and candidates.
inline std::string DescribeBlocks(const RecognitionResult* result) {
    if (!result) return "no result";
    std::string out = result->text ? result->text : "(no text)";
    for (int b = 0; b < result->blockCount; ++b) {
        const CharacterBlock& block = result->blocks[b];
        out.append(" [").append(std::to_string(block.firstStroke)).append("-").append(std::to_string(block.lastStroke));
        out.append(" ").append(std::to_string(block.left)).append(",").append(std::to_string(block.right));
        out.append(" #").append(std::to_string(block.selected));
        for (const CandidateRecord& c : block.candidates)
            out.append(" ").append(std::to_string(c.code)).append(":").append(std::to_string(c.score));
        out += "]";
    }
    return out;
}

// The UTF-8 text of the selected candidates; "(none)" without a result.
inline std::string BlockText(const RecognitionResult* result) {
    return result && result->text ? result->text : "(none)";
}

}  // namespace velmora::testing
