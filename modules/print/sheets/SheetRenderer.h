#pragma once
// The worksheet renderer: draws each of the seven worksheet types of one page onto any canvas
// (a preview bitmap, a printer page, a PDF page) in millimetres of the printed page. Previews
// and printed pages come from the same drawing code.
#include "modules/print/collection/PrintData.h"
#include "platform/ui/Canvas.h"

namespace velmora::print {

// Sheet numbers, as the print window numbers its previews and printed pages.
enum SheetNumber : int {
    kHiraganaSearch = 0,
    kKanjiReading = 1,
    kKanjiWriting1 = 2,
    kKanjiWriting2 = 3,
    kKanjiWriting3 = 4,
    kKanjiRetention = 5,
    kHiraganaQuiz = 6,
};

class SheetRenderer {
public:
    // The page every sheet draws: the print window's current page. Set before drawing; a renderer
    // without a page draws only the background and returns false.
    void SetPage(const PRINT_DATA* page) { page_ = page; }
    const PRINT_DATA* Page() const { return page_; }

    // Each sheet draws onto `canvas` of `width` × `height` pixels and returns true when the page
    // had the sheet's data and the sheet was drawn, false when only the empty background was.
    // `vertical`: the vertical-writing form (sheets 0, 6 and 1 only).
    bool DrawHiraganaSearch(ui::TCanvas& canvas, int width, int height, bool vertical);
    bool DrawHiraganaQuiz(ui::TCanvas& canvas, int width, int height, bool vertical);
    bool DrawKanjiReading(ui::TCanvas& canvas, int width, int height, bool vertical);
    bool DrawKanjiWriting1(ui::TCanvas& canvas, int width, int height);
    bool DrawKanjiWriting2(ui::TCanvas& canvas, int width, int height);
    bool DrawKanjiWriting3(ui::TCanvas& canvas, int width, int height);
    bool DrawKanjiRetention(ui::TCanvas& canvas, int width, int height);

    // One of the above by sheet number (`vertical` is ignored by the sheets that have no
    // vertical form); false for an unknown number.
    bool DrawSheet(int sheet, ui::TCanvas& canvas, int width, int height, bool vertical);

    // A batch of renders (all previews, or one print job): a missing data file is reported once
    // per batch, not once per sheet.
    void BeginBatch();
    void EndBatch();

private:
    const PRINT_DATA* page_ = nullptr;
    bool inBatch_ = false;
    bool reportedInBatch_ = false;
};

// The module's renderer, shared by the print window's previews and its printing.
extern SheetRenderer PrW;

}  // namespace velmora::print
