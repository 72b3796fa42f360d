/*
 * Holds the worksheet types in one table built at compile time, from which callers get views and
 * pointers that stay valid for the whole run. A sheet is found by searching for its number, but a
 * preview is addressed by its index, so the captioned rows must lead the table in number order; an
 * assertion stops the build otherwise.
 */
#include "SheetTypes.h"

#include <algorithm>
#include <array>

namespace velmora::print {
namespace {

// Shared by the word search and the quiz, which both take their words from this list.
bool HasHiraganaWords(const PRINT_DATA& page) { return !page.rh.wd.isEmpty(); }
bool HasKanjiWords(const PRINT_DATA& page) { return !page.rk.wd.isEmpty(); }
// The four kanji sheets print with the page's one kanji list.
bool HasKanji(const PRINT_DATA& page) { return !page.wk1.kj.isEmpty(); }

// The previews first, in sheet-number order; then the sheets drawn in another one's preview.
constexpr std::array<SheetType, 7> kSheetTypes{{
    {kHiraganaSearch, "ひらがな読み", &SheetRenderer::DrawHiraganaSearch, HasHiraganaWords, kHiraganaQuiz},
    {kKanjiReading, "漢字読み", &SheetRenderer::DrawKanjiReading, HasKanjiWords, -1},
    {kKanjiWriting1, "漢字書字(1)", &SheetRenderer::DrawKanjiWriting1, HasKanji, -1},
    {kKanjiWriting2, "漢字書字(2)", &SheetRenderer::DrawKanjiWriting2, HasKanji, -1},
    {kKanjiWriting3, "漢字書字(3)", &SheetRenderer::DrawKanjiWriting3, HasKanji, -1},
    {kKanjiRetention, "漢字の保持", &SheetRenderer::DrawKanjiRetention, HasKanji, -1},
    {kHiraganaQuiz, nullptr, &SheetRenderer::DrawHiraganaQuiz, HasHiraganaWords, -1},
}};

// Six of the seven rows have a caption; the quiz has none and isn't counted.
constexpr std::size_t kPreviewCount = static_cast<std::size_t>(
    std::count_if(kSheetTypes.begin(), kSheetTypes.end(), [](const SheetType& t) { return t.caption != nullptr; }));
static_assert(std::all_of(kSheetTypes.begin(), kSheetTypes.begin() + kPreviewCount,
                          [](const SheetType& t) {
                              // The row's index is its address minus the table's start, so the
                              // lambda must take the row by reference; a copy would have an
                              // unrelated address.
                              return t.caption != nullptr && t.number == &t - kSheetTypes.data();
                          }),
              "the previews come first, each at the index of its sheet number");

}  // namespace

std::span<const SheetType> SheetTypes() { return kSheetTypes; }

std::span<const SheetType> PreviewSheets() { return std::span(kSheetTypes).first(kPreviewCount); }

const SheetType* FindSheetType(int number) {
    const auto row = std::find_if(kSheetTypes.begin(), kSheetTypes.end(),
                                  [number](const SheetType& t) { return t.number == number; });
    // Turns the iterator into a plain pointer, as an array's iterator need not be one.
    return row == kSheetTypes.end() ? nullptr : &*row;
}

}  // namespace velmora::print
