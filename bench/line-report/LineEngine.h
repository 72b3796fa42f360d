#pragma once
// The engine as the line report drives it: only through the exported library, the global family
// for lines (with or without writing boxes) and a handle-family context for the one-character call.
#include <cstdint>
#include <string>
#include <vector>

#include "LineInk.h"
#include "VelmoraRecognizer.h"

namespace velmora::report {

struct Reading {
    std::vector<std::uint16_t> codes;
    double seconds = 0;  // from the first stroke handed over to the result read back
};

class LineEngine {
public:
    // Raises std::runtime_error when the folder cannot be used or its models do not load.
    explicit LineEngine(const std::string& modelDir);
    ~LineEngine();
    LineEngine(const LineEngine&) = delete;
    LineEngine& operator=(const LineEngine&) = delete;

    // The whole ink through the global family: its boxes, its strokes, one recognition.
    Reading ReadLine(const LineInk& ink);
    // Character i of a boxed line alone in its box, through the global family.
    std::uint16_t ReadBoxedCharacter(const LineInk& ink, int i);
    // The same ink through the one-character call: its first candidate.
    std::uint16_t OneCharacterCall(const LineInk& ink, int i);

    // From now on the global family recognises what the input pad lets it: the pad's category
    // switches, called as its binding calls them (hiragana and level-1 kanji stay).
    void SwitchCategoriesAsThePad();
    // The whole ink as the input pad sends it: no writing box, the line's pen points taken as the
    // captured ones and every third of them sent.
    Reading ReadLineAsThePad(const LineInk& ink);

private:
    VelmoraRecognizerHandle engine_ = nullptr;
    VelmoraContextHandle context_ = nullptr;
};

}  // namespace velmora::report
