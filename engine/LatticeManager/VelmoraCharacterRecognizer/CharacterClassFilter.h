#pragma once
// Which classes recognition admits: the active class map (class index -> online class, or -1 for
// a character that is not admitted), built from nine category flags, a custom list of Shift-JIS
// codes and the user values of registered private characters. The map is always either the full
// class map or a subset of it. Nothing restricts when neither the custom list nor a set category
// admits a single class: the map is then the full class map again.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterCategories.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"

namespace velmora {

constexpr int kPrivateSlotCount = 1890;
// The user value of the private character in each slot (0 for a free slot); a registered
// character is admitted by the category equal to its user value.
using PrivateUserValues = std::array<std::int32_t, kPrivateSlotCount>;

// One filter a context attaches: codes to admit, or (without codes) a category 1 to 9; any other
// kind without codes stands for all nine categories.
struct FilterRequest {
    std::int32_t kind = 0;
    std::span<const std::uint16_t> codes;
};

class CharacterClassFilter {
public:
    CharacterClassFilter();

    // Everything admitted: the active map becomes the full map, the custom list and the range
    // list are emptied and all nine categories set.
    void AdmitAll(const OnlineClassMap& full);
    // Recomputes the active map from the custom list and the set categories.
    void Rebuild(const OnlineClassMap& full, const PrivateUserValues& userValues);

    // Category 1 to 9; other values are ignored (and read as false).
    void SetCategory(int category, bool on);
    bool GetCategory(int category) const;

    // Adds the codes of a Shift-JIS text read two bytes at a time (code = first x 256 + second),
    // each unless already listed. Reading stops at a NUL first byte or after a pair whose second
    // byte is NUL (that pair's code is still added). A null text adds nothing.
    void AddCustomCodes(const char* sjisText);
    void ClearCustomCodes() { customCodes_.clear(); }
    const std::vector<std::uint16_t>& CustomCodes() const { return customCodes_; }
    // Null when the custom list is empty; otherwise each code as high byte, low byte, then a NUL.
    // Valid until the next call or the filter's destruction.
    const char* CustomFilterText();

    // An empty list admits everything (AdmitAll). Otherwise all categories are cleared and the
    // custom list emptied, each filter in order adds its codes or sets its categories, and the
    // map is rebuilt.
    void Apply(std::span<const FilterRequest> filters, const OnlineClassMap& full, const PrivateUserValues& userValues);

    // For a fixed set of characters: nothing admitted, then the classes of the codes of a
    // Shift-JIS text (read as AddCustomCodes reads) admitted. Returns the number of distinct
    // classes admitted.
    void AdmitNothing();
    int AdmitCodes(const char* sjisText, const OnlineClassMap& full);

    const OnlineClassMap& ActiveMap() const { return active_; }
    // The online class of the smallest admitted class index, or -1 when nothing is admitted.
    int FirstAdmittedClass() const;
    // True when some range or private character admitted a class in the last rebuild.
    bool HasClassRanges() const { return !classRanges_.empty(); }

private:
    struct ClassRange {
        std::int16_t first;
        std::int16_t last;
    };

    void AddCodeRange(std::uint16_t first, std::uint16_t last, const OnlineClassMap& full);
    void AddPrivateCharacters(int category, const OnlineClassMap& full, const PrivateUserValues& userValues);
    void AddCustomCode(std::uint16_t code);

    OnlineClassMap active_{};
    std::vector<ClassRange> classRanges_;  // only its emptiness is read
    std::array<bool, kCategoryCount> categories_{};
    std::vector<std::uint16_t> customCodes_;
    std::string customText_;
};

}  // namespace velmora
