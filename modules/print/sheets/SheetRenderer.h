#pragma once
// The worksheet renderer: draws each of the seven worksheet types of one page onto any canvas
// (a preview bitmap, a printer page, a PDF page) in millimetres of the printed page. Previews
// and printed pages come from the same drawing code.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SheetGlyphs.h"
#include "modules/print/collection/PrintData.h"
#include "modules/shared/ModuleExport.h"
#include "modules/shared/StrokeList.h"
#include "platform/ui/Bitmap.h"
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

// The width the page scale stands for when the printer's page has no printable area.
inline constexpr double kA4LandscapeWidthMm = 297.0;
// Every row and word line ends this far before the page's right edge.
inline constexpr double kRightMarginMm = 10.0;
// The quiz rows: where they begin, and the gap from each word to the next, arrow inside.
inline constexpr double kQuizRowLeftMm = 25.0;
inline constexpr double kQuizGapMm = 15.0;
// The largest character height of the word lists and search rows.
inline constexpr double kBodyStartMm = 8.0;

class SheetRenderer {
public:
    // Each sheet draws `page` onto `canvas` of `width` × `height` pixels and returns true when
    // the page had the sheet's data and the sheet was drawn, false when only the empty background
    // was. `vertical`: the vertical-writing form, which only sheets 0, 6 and 1 have (the others
    // ignore it). The renderer keeps no page between calls.
    bool DrawHiraganaSearch(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical);
    bool DrawHiraganaQuiz(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical);
    bool DrawKanjiReading(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical);
    bool DrawKanjiWriting1(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical = false);
    bool DrawKanjiWriting2(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical = false);
    bool DrawKanjiWriting3(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical = false);
    bool DrawKanjiRetention(const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical = false);

    // One of the above by sheet number (SheetTypes.h); false for an unknown number.
    bool DrawSheet(int sheet, const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height, bool vertical);

    // A batch of renders (all previews, or one print job): a missing or broken data file is
    // reported once per batch, not once per sheet. Outside a batch every sheet is its own.
    void BeginBatch();
    void EndBatch();
    // The renders that follow a window's layout (its creation, its first showing and every
    // resize) make one batch, which lasts until another batch begins: a window opening, or dragged
    // to a new size, says what is missing once.
    void ContinueLayoutBatch();

    // Millimetres of the printed page in pixels of the sheet being drawn: trunc(page scale × mm
    // ÷ printable width in mm), at least 1. The page scale is the width of the last sheet begun.
    int MmToPx(double mm) const;
    // The printable width in millimetres of the page the printer object prints on, in landscape:
    // the default printer's, or without a printer that of the PDF page a job writes. Previews use
    // it too, so a preview is a scaled image of the printed page.
    static double PrintableWidthMm();

    // Lightens a colour towards white: 100 % leaves it, 0 % gives white.
    static ui::TColor TintColor(ui::TColor color, double percent);
    // The C library generator's value modulo n (0 when n is 0). The module never seeds it.
    static int RandomBelow(int n);
    // Turns the picture about its centre by `percent` of a full turn at the corners, less towards
    // the centre; pixels whose source lies outside become white.
    static void SwirlBitmap(ui::TBitmap& bitmap, int percent);

    // The folder holding traces/ (stroke traces and traces/KDic.txt); empty: the executable's.
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    std::string KanjiDictionaryPath() const;

private:
    enum class FontRole { Title, Instructions, Body, Arrows, PageName };

    // A kanji's strokes scaled to a cell, with the stroke ranges of its parts.
    struct KanjiShape {
        modules::StrokeList strokes;
        std::vector<int> ends;  // cumulative stroke counts at the end of each part
        QStringList clues;      // one clue word per part, where the dictionary has one
        int Parts() const { return static_cast<int>(ends.size()); }
        int PartBegin(int part) const;
        int PartEnd(int part) const;  // never beyond the strokes loaded
    };

    // Frame steps shared by every sheet: the printer's own page size on its canvas, the page
    // scale, the background.
    void BeginSheet(ui::TCanvas& canvas, int& width, int& height, bool vertical);
    void DrawPageName(ui::TCanvas& canvas, int width, const QString& name);
    void UseFont(ui::TCanvas& canvas, FontRole role, int heightPx) const;
    void UseFontMm(ui::TCanvas& canvas, FontRole role, double mm) const { UseFont(canvas, role, MmToPx(mm)); }
    // Text placed by its em box (SheetGlyphs.h), at millimetres.
    void TextAtMm(ui::TCanvas& canvas, double x, double y, const QString& text) const {
        DrawSheetText(canvas, MmToPx(x), MmToPx(y), text);
    }
    // The largest character height from `startPx` down to 1 pixel at which every text is at most
    // `maxWidth` wide.
    int FitHeight(ui::TCanvas& canvas, FontRole role, int startPx, const QStringList& texts, int maxWidth) const;
    // The character height of the current font (the height of its em box) in pixels.
    static int CharacterHeight(const ui::TCanvas& canvas) { return std::abs(canvas.Font.Height()); }
    // Where rows and word lines must end on a page `width` pixels wide.
    int RightEdge(int width) const { return width - MmToPx(kRightMarginMm); }
    // The largest character height from `startPx` (8 mm when not given) down to 1 pixel at which
    // every one of `texts`, drawn from `leftMm`, ends before the right margin.
    int FitRowsHeight(ui::TCanvas& canvas, FontRole role, const QStringList& texts, double leftMm, int width,
                      int startPx = 0) const {
        return FitHeight(canvas, role, startPx > 0 ? startPx : MmToPx(kBodyStartMm), texts,
                         RightEdge(width) - MmToPx(leftMm));
    }
    // One fill-in row of either quiz, from 25 mm at `y`: the words that the entries of `order`
    // name in turn, at most `wordCount` of them (entries that are no word index are skipped, so
    // orders over more words than the sheet has still show all of its words). `drawWord` draws
    // the word `index` at `x` and returns its width; a grey arrow, `arrowDy` below `y`, leads
    // from each word to the next one shown.
    void DrawQuizRow(ui::TCanvas& canvas, const std::vector<std::int32_t>& order, int wordCount, int y, int arrowDy,
                     int arrowHeight, const std::function<int(int index, int x)>& drawWord) const;

    // The kanji's strokes at `size` pixels and its parts from the dictionary. False when the
    // dictionary is missing (reported once per batch); a kanji without a valid group gets no parts.
    bool LoadKanjiShape(const QString& kanji, int size, KanjiShape& shape);
    // The shapes of `kanji` at `size` pixels, or at the share of it that `scaleFor` gives for the
    // most parts any of them has, where that share is below 1. False when the dictionary is missing.
    bool LoadKanjiShapes(const QStringList& kanji, int size, const std::function<double(int parts)>& scaleFor,
                         std::vector<KanjiShape>& shapes, double& scale);
    // The share of their designed size at which parts that need `neededMm` fit in `roomMm`, the
    // length that the sheet gives the parts of the kanji it was laid out for: 1 when they fit.
    static double FitScale(double roomMm, double neededMm) { return neededMm <= roomMm ? 1.0 : roomMm / neededMm; }
    modules::StrokeList LoadStrokes(const QString& kanji, int size);
    void DrawStrokes(ui::TCanvas& canvas, const modules::StrokeList& strokes, int from, int to, int x, int y) const;
    void DrawGuideCross(ui::TCanvas& canvas, int x, int y, int size, ui::TColor color) const;
    void DrawOutline(ui::TCanvas& canvas, int left, int top, int right, int bottom, ui::TColor color) const;
    // Shows a message unless it was shown already in this batch.
    void Report(const QString& message);

    int pageScale_ = 0;
    double widthMm_ = kA4LandscapeWidthMm;
    bool vertical_ = false;
    enum class Batch { None, Own, Layout };
    Batch batch_ = Batch::None;
    std::set<QString> reportedInBatch_;
    std::string programFolder_;
};

// The module's renderer, shared by the print window's previews and its printing, exported as
// "_PrW".
extern VELMORA_MODULE_EXPORT SheetRenderer PrW __asm__("_PrW");

}  // namespace velmora::print
