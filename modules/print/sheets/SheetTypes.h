#pragma once
// The worksheet types, one row each: the sheet's number, the caption of its preview, its drawing
// and when a print of the page includes it. The print window lays out, renders and prints its
// previews from this table, so a new worksheet type is its drawing file and one row here.
#include <span>

#include "SheetRenderer.h"

namespace velmora::print {

struct SheetType {
    using Draw = bool (SheetRenderer::*)(const PRINT_DATA&, ui::TCanvas&, int, int, bool);
    int number;           // SheetNumber
    const char* caption;  // the preview's label; null for a sheet drawn in another one's preview
    Draw draw;
    // Whether printing the page ("この６枚を印刷", "すべてのページを印刷") includes the sheet.
    bool (*printed)(const PRINT_DATA& page);
    // The sheet drawn in its place while the print window's "あなうめ" is ticked, or -1.
    int alternative;
};

// Every worksheet type.
std::span<const SheetType> SheetTypes();
// The previews of the print window in their order (the index of a preview is its sheet's number).
std::span<const SheetType> PreviewSheets();
// The row of a sheet number, or null.
const SheetType* FindSheetType(int number);

}  // namespace velmora::print
