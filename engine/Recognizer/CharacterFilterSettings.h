#pragma once
// What the caller admits for recognition: nine character categories and a custom list of
// Shift-JIS codes, with the rules by which attached filters set them. The one-character
// recognizer restricts its classes by these settings.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Recognizer/RecognitionFilter.h"

namespace velmora {

enum CharacterCategory : int {
    kHiragana = 1,
    kKatakana = 2,
    kAlphabet = 3,
    kJis1Kanji = 4,
    kJis2Kanji = 5,
    kNumeric = 6,
    kSymbol = 7,
    kGreek = 8,
    kPunctuation = 9,
};
constexpr int kCategoryCount = 9;

class CharacterFilterSettings {
public:
    // Category 1 to 9; other values are ignored (the getter answers false).
    void SetCategory(int category, bool on);
    bool GetCategory(int category) const;

    // Adds the codes of a Shift-JIS text (read in pairs) that are not in the list yet.
    void AddCustomFilterCodes(const char* sjisText);
    void ClearCustomFilter();
    // The custom list as a Shift-JIS text with a NUL, or null when it is empty; valid until the
    // next call.
    const char* GetCustomFilter();
    const std::vector<std::uint16_t>& CustomCodes() const { return customCodes_; }

    // An empty list admits everything: all categories on, no custom codes. Otherwise every
    // category is cleared and the custom list emptied, then each filter in order adds its codes,
    // or sets its category (all nine for a kind outside 1 to 9).
    void ApplyFilters(const std::vector<RecognitionFilter*>& filters);
    void AdmitEverything();

private:
    void AddCode(std::uint16_t code);

    std::array<bool, kCategoryCount> categories_ = {true, true, true, true, true, true, true, true, true};
    std::vector<std::uint16_t> customCodes_;
    std::string customText_;
};

}  // namespace velmora
