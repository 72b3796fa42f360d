#pragma once
// The questions of the selected task lists and the one on screen, stepped by "next" and
// "again": when the index runs past the end (or "again" comes before any "next") the list is
// reshuffled, as the lesson's policy says, and starts again at its first question.
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace velmora::lessons {

template <class Question>
struct QuestionSteps {
    std::vector<Question> questions;
    // The index of the question on screen; -1 while none is shown.
    std::int32_t questionIndex = -1;

    void Clear() {
        questions.clear();
        questionIndex = -1;
    }

    void Shuffle() { platform::RandomShuffle(questions.begin(), questions.end()); }

    // "next" when `advance`, else "again". Returns the question to present, or nullptr when
    // there are no questions.
    Question* Step(bool advance, bool shuffleOnWrap) {
        if (advance) ++questionIndex;
        if (questions.empty()) return nullptr;
        if (static_cast<std::uint32_t>(questionIndex) >= questions.size()) {
            if (shuffleOnWrap) Shuffle();
            questionIndex = 0;
        }
        return &questions[static_cast<std::size_t>(questionIndex)];
    }
};

}  // namespace velmora::lessons
