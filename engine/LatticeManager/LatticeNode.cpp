/*
 * Copies a node's recognition results and resets its search state. The fields are listed by hand,
 * so a new LatticeNode field must be added here or copies will miss it.
 */
#include "LatticeManager/LatticeNode.h"

#include <cstring>

namespace velmora {

void LatticeNode::CopyRecognitionFrom(const LatticeNode& other) {
    firstStroke = other.firstStroke;
    lastStroke = other.lastStroke;
    blockCount = other.blockCount;
    std::memcpy(candidateBytes, other.candidateBytes, sizeof candidateBytes);
    std::memcpy(score, other.score, sizeof score);
    std::memcpy(total, other.total, sizeof total);
    std::memcpy(codes, other.codes, sizeof codes);
    candidateCount = other.candidateCount;
    // Cells hold addresses into other nodes, so an assigned-to node must drop its old ones too.
    cells.Drop();
    unionBox = other.unionBox;
    recognitionBox = other.recognitionBox;
    lineHeight = other.lineHeight;
    startCutLogProbability = other.startCutLogProbability;
    bridgedJoinLogProbability = other.bridgedJoinLogProbability;
    lineCentre = other.lineCentre;
    kind = other.kind;
    valid = other.valid;
    endsLine = other.endsLine;
    predecessors.clear();
    selected = 0;
    onBestPath = false;
    blockIndex = 0;
    // Carried over so that ScoreNodes does not recognise the copy again.
    scored = other.scored;
}

}  // namespace velmora
