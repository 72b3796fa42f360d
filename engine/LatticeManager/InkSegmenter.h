#pragma once
// What the lattice asks of character segmentation: a cut kind for every stroke and, on strokes
// that start a block, the block box, line extent and centre, character size and the cut and join
// log-probabilities; plus the ink set's incremental state (changedStrokes, committedStart).
#include <string>

#include "Recognizer/Ink/InkSet.h"

namespace velmora {

class InkSegmenter {
public:
    virtual ~InkSegmenter() = default;

    // True when the segmentation model did not load; the lattice manager is then not ok.
    virtual bool Failed() const = 0;
    // Why the model did not load, when that is known; empty otherwise.
    virtual std::string LoadFailure() const { return {}; }
    virtual void SetOneLineRecognition(bool on) = 0;
    virtual void SetHeavySegmentation(bool on) = 0;
    virtual void Segment(InkSet& inkSet) = 0;
};

}  // namespace velmora
