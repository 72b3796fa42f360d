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
        out += " [" + std::to_string(block.firstStroke) + "-" + std::to_string(block.lastStroke) + " " +
               std::to_string(block.left) + "," + std::to_string(block.right) + " #" + std::to_string(block.selected);
        for (const CandidateRecord& c : block.candidates)
            out += " " + std::to_string(c.code) + ":" + std::to_string(c.score);
        out += "]";
    }
    return out;
}

// The UTF-8 text of the selected candidates; "(none)" without a result.
inline std::string BlockText(const RecognitionResult* result) {
    return result && result->text ? result->text : "(none)";
}

}  // namespace velmora::testing
