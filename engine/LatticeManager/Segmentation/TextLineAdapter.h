#pragma once
// Hands a run of ink strokes to the text-line segmentation (as floats with y pointing up) and
// marks the first stroke of every line it finds as a line start.
#include "Recognizer/Ink/Stroke.h"

namespace velmora::segmentation {

class TextLineAdapter {
public:
    static constexpr int kMaxLines = 500;

    // Marks LineStart on strokes [0, count) that begin a line (stroke 0 always does).
    void MarkLines(Stroke* first, int count);
};

}  // namespace velmora::segmentation
