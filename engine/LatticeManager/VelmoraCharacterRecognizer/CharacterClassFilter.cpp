/*
 * Builds the map that tells recognition which online classes are admitted, by copying entries out
 * of the full class map. Settings and map are kept apart: SetCategory and the custom list calls
 * change only the settings, and the active map follows when Rebuild runs, which Apply does itself
 * after taking over its filters. Rebuild collects custom codes, category ranges and private
 * characters, and each source that admits a class leaves an entry in the range list. AdmitNothing
 * and AdmitCodes write the map directly, so a later Rebuild replaces their result.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterClassFilter.h"

#include <algorithm>

#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "Recognizer/ShiftJisText.h"

namespace velmora {
namespace {

// The class of a code in the full map, or kNoClass.
std::int16_t ClassOfCode(std::uint16_t code, const OnlineClassMap& full) {
    const int index = SjisToClassIndex(code);
    if (index < 0 || index >= kClassIndexCount) return kNoClass;
    return full[index];
}

}  // namespace

// The map starts with nothing admitted although all category flags are set, because no class map
// is known yet; the flags take effect at the first Rebuild.
CharacterClassFilter::CharacterClassFilter() {
    active_.fill(kNoClass);
    categories_.fill(true);
}

void CharacterClassFilter::AdmitAll(const OnlineClassMap& full) {
    active_ = full;
    customCodes_.clear();
    classRanges_.clear();
    categories_.fill(true);
}

void CharacterClassFilter::Rebuild(const OnlineClassMap& full, const PrivateUserValues& userValues) {
    classRanges_.clear();
    active_.fill(kNoClass);
    for (std::uint16_t code : customCodes_) AddCodeRange(code, code, full);
    for (int category = 1; category <= kCategoryCount; ++category) {
        if (!categories_[category - 1]) continue;
        for (const CodeRange& range : CategoryRanges(category)) AddCodeRange(range.first, range.last, full);
        AddPrivateCharacters(category, full, userValues);
    }
    // An empty range list means that no source admitted a class, for example when all categories
    // are off and the custom codes have no class in the full map. The full map then replaces the
    // empty one, while HasClassRanges stays false.
    if (classRanges_.empty()) active_ = full;
}

void CharacterClassFilter::AddCodeRange(std::uint16_t first, std::uint16_t last, const OnlineClassMap& full) {
    if (last < first) return;
    int firstTaken = kNoClass;
    int lastTaken = kNoClass;
    // A 32-bit counter so that a range ending at 0xFFFF visits it once and stops.
    for (std::uint32_t code = first; code <= last; ++code) {
        const int index = SjisToClassIndex(static_cast<std::uint16_t>(code));
        if (index < 0 || index >= kClassIndexCount || full[index] == kNoClass) continue;
        active_[index] = full[index];
        if (firstTaken == kNoClass) firstTaken = full[index];
        lastTaken = full[index];
    }
    // A range without a single class must leave no entry, since Rebuild takes any entry as proof
    // that the restriction admits something.
    if (firstTaken != kNoClass)
        classRanges_.push_back({static_cast<std::int16_t>(firstTaken), static_cast<std::int16_t>(lastTaken)});
}

void CharacterClassFilter::AddPrivateCharacters(int category, const OnlineClassMap& full,
                                                const PrivateUserValues& userValues) {
    for (int slot = 0; slot < kPrivateSlotCount; ++slot) {
        const int index = kFirstPrivateClassIndex + slot;
        // A free slot has user value 0 and categories start at 1, so it never matches.
        if (userValues[slot] != category || full[index] == kNoClass) continue;
        active_[index] = full[index];
        classRanges_.push_back({full[index], full[index]});
    }
}

void CharacterClassFilter::SetCategory(int category, bool on) {
    if (category < 1 || category > kCategoryCount) return;
    categories_[category - 1] = on;
}

bool CharacterClassFilter::GetCategory(int category) const {
    if (category < 1 || category > kCategoryCount) return false;
    return categories_[category - 1];
}

void CharacterClassFilter::AddCustomCode(std::uint16_t code) {
    if (std::find(customCodes_.begin(), customCodes_.end(), code) == customCodes_.end()) customCodes_.push_back(code);
}

void CharacterClassFilter::AddCustomCodes(const char* sjisText) {
    for (std::uint16_t code : ReadShiftJisCodes(sjisText)) AddCustomCode(code);
}

const char* CharacterClassFilter::CustomFilterText() {
    if (customCodes_.empty()) return nullptr;
    customText_.clear();
    for (std::uint16_t code : customCodes_) {
        customText_.push_back(static_cast<char>(code >> 8));
        customText_.push_back(static_cast<char>(code & 0xFF));
    }
    return customText_.c_str();
}

void CharacterClassFilter::Apply(std::span<const FilterRequest> filters, const OnlineClassMap& full,
                                 const PrivateUserValues& userValues) {
    if (filters.empty()) {
        AdmitAll(full);
        return;
    }
    categories_.fill(false);
    customCodes_.clear();
    for (const FilterRequest& filter : filters) {
        // Codes take precedence and the kind is then ignored. Filters add up: one of kind 1
        // followed by one with codes admits hiragana and those codes.
        if (!filter.codes.empty()) {
            for (std::uint16_t code : filter.codes) AddCustomCode(code);
        } else if (filter.kind >= 1 && filter.kind <= kCategoryCount) {
            categories_[filter.kind - 1] = true;
        } else {
            categories_.fill(true);
        }
    }
    Rebuild(full, userValues);
}

void CharacterClassFilter::AdmitNothing() { active_.fill(kNoClass); }

int CharacterClassFilter::AdmitCodes(const char* sjisText, const OnlineClassMap& full) {
    int distinct = 0;
    for (std::uint16_t code : ReadShiftJisCodes(sjisText)) {
        const std::int16_t cls = ClassOfCode(code, full);
        if (cls == kNoClass) continue;
        std::int16_t& entry = active_[SjisToClassIndex(code)];
        // Only an entry that was still kNoClass counts, so a character repeated in the text counts
        // once, and one admitted by an earlier call is not counted again.
        if (entry == kNoClass) ++distinct;
        entry = cls;
    }
    return distinct;
}

int CharacterClassFilter::FirstAdmittedClass() const {
    for (std::int16_t cls : active_)
        if (cls != kNoClass) return cls;
    return kNoClass;
}

}  // namespace velmora
