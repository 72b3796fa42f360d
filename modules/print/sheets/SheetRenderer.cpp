// The sheet frame: page scale, background, fonts, page name, colours and random choices that all
// seven worksheets share, and the drawing of a sheet by its number.
#include "SheetRenderer.h"

#include "SheetTypes.h"

#include <QPageLayout>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/Printer.h"
#include "platform/ui/Services.h"

namespace velmora::print {

SheetRenderer PrW;

namespace {

// The role indexes both tables, so their entries stand in the order of FontRole: a role added or
// moved there needs the same change in each table, or a text gets another role's face.
const char* FontName(int role, bool vertical) {
    static const char* const kHorizontal[] = {"HGPｺﾞｼｯｸM", "HGP教科書体", "HG教科書体", "HGSｺﾞｼｯｸM", "HGPｺﾞｼｯｸM"};
    static const char* const kVertical[] = {"@HGPｺﾞｼｯｸM", "@HGP教科書体", "@HG教科書体", "@HGSｺﾞｼｯｸM", "@HGPｺﾞｼｯｸM"};
    return vertical ? kVertical[role] : kHorizontal[role];
}

constexpr double kPageNameSizeMm = 3.5;

}  // namespace

double SheetRenderer::PrintableWidthMm() {
    // The sheets are printed in landscape, whatever the printer's orientation at the moment.
    QPageLayout layout = ui::Printer().QtPrinter().pageLayout();
    layout.setOrientation(QPageLayout::Landscape);
    const double width = layout.paintRect(QPageLayout::Millimeter).width();
    // The A4 width also keeps MmToPx from dividing by zero.
    return width > 0 ? width : kA4LandscapeWidthMm;
}

int SheetRenderer::MmToPx(double mm) const {
    // With 300 pixels standing for 297 mm, 29.7 mm gives 30 and 0.2 mm gives 0, raised to 1 so
    // thin lines and small gaps don't vanish. A negative length would become 1 too, so a distance
    // to the left is converted first and then subtracted.
    const int px = static_cast<int>(pageScale_ * mm / widthMm_);
    return std::max(px, 1);
}

ui::TColor SheetRenderer::TintColor(ui::TColor color, double percent) {
    // Black at 70 % becomes 255 × 30 × 0.01 = 76.5, cut to 76 in each channel.
    const auto tint = [percent](int c) { return c + static_cast<int>((255 - c) * (100 - percent) * 0.01); };
    return ui::RGBColor(tint(ui::RedOf(color)), tint(ui::GreenOf(color)), tint(ui::BlueOf(color)));
}

int SheetRenderer::RandomBelow(int n) { return n == 0 ? 0 : std::rand() % n; }

// Must run before a sheet converts millimetres or picks a font, because MmToPx and UseFont read
// the scale and the writing direction stored here. Width and height are references so that the
// caller goes on with the printer's page size.
void SheetRenderer::BeginSheet(ui::TCanvas& canvas, int& width, int& height, bool vertical) {
    // Outside a batch the messages already shown are forgotten at each sheet, so the same one can
    // appear again.
    if (batch_ == Batch::None) reportedInBatch_.clear();
    ui::TPrinter& printer = ui::Printer();
    const bool onPrinter = printer.IsCanvas(canvas);
    if (onPrinter && width != printer.PageWidth()) {
        width = printer.PageWidth();
        height = printer.PageHeight();
    }
    pageScale_ = width;
    widthMm_ = PrintableWidthMm();
    vertical_ = vertical;
    // The rectangle's border shows the page edge in a preview and disappears into white paper on
    // the printer.
    canvas.Pen.Color = onPrinter ? ui::clWhite : ui::clSilver;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = ui::psSolid;
    canvas.Brush.Color = ui::clWhite;
    canvas.Brush.Style = ui::bsSolid;
    canvas.Rectangle(0, 0, width, height);
    canvas.Font.SetColor(ui::clBlack);
}

void SheetRenderer::UseFont(ui::TCanvas& canvas, FontRole role, int heightPx) const {
    canvas.Font.SetName(QString::fromUtf8(FontName(static_cast<int>(role), vertical_)));
    // A negative height asks for the character height without the cell's extra room;
    // CharacterHeight drops the sign again.
    canvas.Font.SetHeight(-std::max(heightPx, 1));
}

// Searches downwards one pixel at a time, measuring with the real font at each size. The canvas
// keeps the font of the last size tried, which is the one returned. An empty list fits at once.
int SheetRenderer::FitHeight(ui::TCanvas& canvas, FontRole role, int startPx, const QStringList& texts,
                             int maxWidth) const {
    // Stops at one pixel: a text that never fits is drawn at that size.
    for (int height = startPx;; --height) {
        UseFont(canvas, role, height);
        const bool fits = std::all_of(texts.begin(), texts.end(),
                                      [&](const QString& text) { return canvas.TextWidth(text) <= maxWidth; });
        if (fits || height <= 1) return height;
    }
}

void SheetRenderer::DrawQuizRow(ui::TCanvas& canvas, const std::vector<std::int32_t>& order, int wordCount, int y,
                                int arrowDy, int arrowHeight, const std::function<int(int, int)>& drawWord) const {
    // The words are gathered before drawing so that the last one is known and gets no arrow. The
    // limit counts words kept, not entries read: with three words, {3, 0, 4, 1, 2} shows 0, 1, 2,
    // and {1, 1, 0, 2, 2} shows 1, 1, 0, repeats included.
    std::vector<int> shown;
    for (const std::int32_t index : order) {
        if (static_cast<int>(shown.size()) == wordCount) break;
        if (index >= 0 && index < wordCount) shown.push_back(index);
    }
    int x = MmToPx(kQuizRowLeftMm);
    for (std::size_t position = 0; position < shown.size(); ++position) {
        const int w = drawWord(shown[position], x);
        if (position + 1 == shown.size()) break;
        // x moves on to the next word's start first; the arrow is then placed 12.5 mm back from
        // it, about 2.5 mm into the 15 mm gap. The arrow's font and the white brush are still set
        // when drawWord is called again; just the text colour is put back.
        x += MmToPx(kQuizGapMm) + w;
        UseFont(canvas, FontRole::Arrows, arrowHeight);
        canvas.Font.SetColor(ui::clGray);
        canvas.Brush.Color = ui::clWhite;
        DrawSheetText(canvas, x - MmToPx(12.5), y + arrowDy, QStringLiteral("→"));
        canvas.Font.SetColor(ui::clBlack);
    }
}

void SheetRenderer::DrawPageName(ui::TCanvas& canvas, int width, const QString& name) {
    // The font comes first, since the name is right-aligned by its measured width.
    UseFontMm(canvas, FontRole::PageName, kPageNameSizeMm);
    canvas.Brush.Color = ui::clWhite;
    DrawSheetText(canvas, width - canvas.TextWidth(name) - MmToPx(20), MmToPx(5), name);
}

void SheetRenderer::DrawGuideCross(ui::TCanvas& canvas, int x, int y, int size, ui::TColor color) const {
    canvas.Pen.Color = color;
    canvas.MoveTo(x + size / 2, y);
    canvas.LineTo(x + size / 2, y + size);
    canvas.MoveTo(x, y + size / 2);
    canvas.LineTo(x + size, y + size / 2);
}

void SheetRenderer::DrawOutline(ui::TCanvas& canvas, int left, int top, int right, int bottom, ui::TColor color) const {
    canvas.Pen.Color = color;
    // The first corner is repeated at the end because a polyline doesn't close itself.
    canvas.Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

void SheetRenderer::Report(const QString& message) {
    // insert reports false for a message already in the set, so the test and the recording are one
    // step.
    if (!reportedInBatch_.insert(message).second) return;
    ui::ShowMessage(message);
}

bool SheetRenderer::DrawSheet(int sheet, const PRINT_DATA& page, ui::TCanvas& canvas, int width, int height,
                              bool vertical) {
    const SheetType* type = FindSheetType(sheet);
    // The null test comes first: an unknown number returns false with the canvas untouched, not
    // even a background.
    return type != nullptr && (this->*type->draw)(page, canvas, width, height, vertical);
}

void SheetRenderer::BeginBatch() {
    // Replaces a layout batch that is still running; EndBatch then leaves no batch at all and
    // doesn't go back to it.
    batch_ = Batch::Own;
    reportedInBatch_.clear();
}

void SheetRenderer::EndBatch() { batch_ = Batch::None; }

void SheetRenderer::ContinueLayoutBatch() {
    // Repeated calls while a layout batch runs keep its messages; coming from no batch or from an
    // own one, a new layout batch starts with none.
    if (batch_ == Batch::Layout) return;
    batch_ = Batch::Layout;
    reportedInBatch_.clear();
}

}  // namespace velmora::print
