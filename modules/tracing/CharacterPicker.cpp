/*
 * Turns the fixed picker lists into grid rows, answers which list a character is in, and edits the
 * chosen characters. The lists are UTF-8 text, split by code point where cells are needed and
 * searched as bytes elsewhere.
 */
#include "CharacterPicker.h"

#include <algorithm>

#include "PickerCharacters.h"
#include "platform/core/TextEncoding.h"

namespace velmora::tracing {
using modules::kPickerLists;
using modules::PickerList;
namespace {

std::vector<std::string> CharactersOf(std::string_view text) {
    std::vector<std::string> characters;
    for (const char32_t c : platform::DecodeUtf8(text)) characters.push_back(platform::EncodeUtf8(c));
    return characters;
}

}  // namespace

std::vector<PickerRow> PickerRows() {
    std::vector<PickerRow> rows;
    for (const PickerList& list : kPickerLists) {
        const std::vector<std::string> characters = CharactersOf(list.characters);
        // The index restarts with each list, which is what opens a new row for it. A list of 23
        // characters gives three rows, the last with 7 cells left empty.
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (i % kPickerColumns == 0) rows.emplace_back(kPickerColumns);
            rows.back()[i % kPickerColumns] = characters[i];
        }
    }
    return rows;
}

int LastListContaining(std::string_view character) {
    // Searching for an empty string succeeds at once, so without this the last list would be
    // returned.
    if (character.empty()) return -1;
    for (int list = static_cast<int>(kPickerLists.size()) - 1; list >= 0; --list)
        if (kPickerLists[list].characters.find(character) != std::string_view::npos) return list;
    return -1;
}

bool StartsPickerList(std::string_view character) {
    // Asked for every drawn cell, so the first rows are collected once.
    static const std::vector<std::string> firstRows = [] {
        std::vector<std::string> characters;
        for (const PickerList& list : kPickerLists) {
            const std::vector<std::string> all = CharactersOf(list.characters);
            characters.insert(characters.end(), all.begin(),
                              all.begin() + std::min<std::size_t>(all.size(), kPickerColumns));
        }
        return characters;
    }();
    if (character.empty()) return false;
    for (const std::string& first : firstRows)
        if (first == character) return true;
    return false;
}

void ApplyPickerSelection(std::string& chosen, const std::vector<std::string>& cells, bool singleCell) {
    for (const std::string& cell : cells) {
        if (cell.empty()) continue;
        // Searched afresh for each cell, so a character selected twice is appended once. With "あい"
        // chosen, selecting "い" and "う" together gives "あいう", while "い" alone leaves "あ".
        const std::size_t at = chosen.find(cell);
        if (at == std::string::npos)
            chosen += cell;
        else if (singleCell)
            chosen.erase(at, cell.size());
    }
}

}  // namespace velmora::tracing
