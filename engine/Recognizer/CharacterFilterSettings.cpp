/*
 * Holds which character categories and which single Shift-JIS codes are admitted. Codes enter the
 * custom list through one duplicate check, whether they come from a text or from attached filters,
 * and keep the order in which they were first added. Applying filters replaces both the categories
 * and the list, so earlier manual settings do not survive it.
 */
#include "Recognizer/CharacterFilterSettings.h"

#include <algorithm>

#include "Recognizer/ShiftJisText.h"

namespace velmora {

void CharacterFilterSettings::SetCategory(int category, bool on) {
    if (category >= 1 && category <= kCategoryCount) categories_[category - 1] = on;
}

bool CharacterFilterSettings::GetCategory(int category) const {
    return category >= 1 && category <= kCategoryCount && categories_[category - 1];
}

void CharacterFilterSettings::AddCode(std::uint16_t code) {
    if (std::find(customCodes_.begin(), customCodes_.end(), code) == customCodes_.end()) customCodes_.push_back(code);
}

void CharacterFilterSettings::AddCustomFilterCodes(const char* sjisText) {
    for (std::uint16_t code : ReadShiftJisCodes(sjisText)) AddCode(code);
}

void CharacterFilterSettings::ClearCustomFilter() { customCodes_.clear(); }

const char* CharacterFilterSettings::GetCustomFilter() {
    if (customCodes_.empty()) return nullptr;
    customText_.clear();
    for (std::uint16_t code : customCodes_) {
        // High byte first, as in Shift-JIS text: 0x82A0 becomes the bytes 0x82, 0xA0.
        customText_.push_back(static_cast<char>(code >> 8));
        customText_.push_back(static_cast<char>(code & 0xFF));
    }
    return customText_.c_str();
}

void CharacterFilterSettings::AdmitEverything() {
    categories_.fill(true);
    customCodes_.clear();
}

void CharacterFilterSettings::ApplyFilters(const std::vector<RecognitionFilter*>& filters) {
    if (filters.empty()) {
        AdmitEverything();
        return;
    }
    categories_.fill(false);
    customCodes_.clear();
    for (const RecognitionFilter* filter : filters) {
        // Codes take precedence: a filter that has them leaves the categories alone, whatever its
        // kind.
        if (!filter->codes.empty()) {
            for (std::uint16_t code : filter->codes) AddCode(code);
        } else if (filter->kind >= 1 && filter->kind <= kCategoryCount) {
            categories_[filter->kind - 1] = true;
        } else {
            categories_.fill(true);
        }
    }
}

}  // namespace velmora
