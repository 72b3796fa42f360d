/*
 * Reproduces what the input pad does to a free line before the engine sees it. Both functions run
 * the pad's own module code, SwitchCategoriesOff and SampleStroke, instead of repeating its rules
 * here, so a change there reaches the reports too.
 */
#include "PadInk.h"

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterCategories.h"
#include "RecognitionCheck.h"
#include "RecognizerBinding.h"

namespace velmora::report {

namespace {

// The setters' table records what the binding switches; a setter cannot carry state of its own.
std::vector<int>* switchedOff = nullptr;

// The category is a template argument because each setter is called with the on value alone and
// could not tell otherwise which one it stands for.
template <int Category>
void RecordSwitch(int on) {
    if (on == 0 && switchedOff) switchedOff->push_back(Category);
}

}  // namespace

std::vector<int> CategoriesThePadSwitchesOff() {
    modules::RecognizerApi api;
    api.VelmoraSetKatakana = RecordSwitch<kKatakana>;
    api.VelmoraSetAlphabet = RecordSwitch<kAlphabet>;
    api.VelmoraSetJis2Kanji = RecordSwitch<kJis2Kanji>;
    api.VelmoraSetNumeric = RecordSwitch<kNumeric>;
    api.VelmoraSetSymbol = RecordSwitch<kSymbol>;
    api.VelmoraSetGreek = RecordSwitch<kGreek>;
    api.VelmoraSetPunctuation = RecordSwitch<kPunctuation>;
    std::vector<int> categories;
    // Must be set before the binding runs and cleared before the local vector goes away. The
    // pointer is shared, so calls must not overlap.
    switchedOff = &categories;
    modules::SwitchCategoriesOff(api, modules::CategoryProfile::InputPad);
    switchedOff = nullptr;
    return categories;
}

std::vector<std::vector<InkPoint>> PadSentStrokes(const LineInk& ink) {
    std::vector<std::vector<InkPoint>> sent;
    for (const auto& stroke : ink.strokes) {
        // Skipped strokes leave no empty entry, so later strokes move up and indices may differ
        // from those in the ink.
        if (stroke.empty()) continue;
        modules::StrokePoints captured;
        captured.reserve(stroke.size());
        for (const auto& p : stroke) captured.push_back({p.x, p.y});
        modules::SampleStroke(captured, sent.emplace_back());
    }
    return sent;
}

}  // namespace velmora::report
