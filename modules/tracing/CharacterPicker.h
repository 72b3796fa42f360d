#pragma once
// The rules of the settings form's character picker that do not depend on the grid control:
// how the picker lists are laid out in rows of ten, which list a character belongs to, and how a
// selection of cells changes the chosen characters.
#include <string>
#include <string_view>
#include <vector>

namespace velmora::tracing {

inline constexpr int kPickerColumns = 10;

// One grid row: kPickerColumns cells, each one character (UTF-8) or empty.
using PickerRow = std::vector<std::string>;

// The picker lists in grid order, each starting on a row of its own.
std::vector<PickerRow> PickerRows();

// Index of the last picker list that holds `character`; -1 when none does (or it is empty).
int LastListContaining(std::string_view character);

// True when `character` is among the first kPickerColumns characters of a list: the cell holding
// it lies on the first row of that list.
bool StartsPickerList(std::string_view character);

// Applies a selection of cells (in the order visited) to `chosen`: every character that does not
// occur in `chosen` is appended; when the selection is a single cell, a character that occurs is
// removed (its first occurrence) instead. Empty cells are passed over.
void ApplyPickerSelection(std::string& chosen, const std::vector<std::string>& cells, bool singleCell);

}  // namespace velmora::tracing
