/*
 * Runs print jobs on a QPrinter, with one QPainter and one canvas that exist only between BeginDoc
 * and EndDoc. The presence of painter_ is the job state that Printing reports, and NewPage, EndDoc
 * and Canvas throw when no job runs. Without an installed printer the output goes to a PDF file.
 */
#include "platform/ui/Printer.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinterInfo>

#include "platform/ui/Exception.h"

namespace velmora::ui {

// Lends out the job's painter for each drawing operation and leaves it open afterwards, since
// ending it would end the print job.
class TPrinter::PageCanvas : public TCanvas {
public:
    explicit PageCanvas(QPainter* painter) : painter_(painter) {}

protected:
    QPainter* BeginPaint() override { return painter_; }
    void EndPaint(const QRect&) override {}

private:
    QPainter* painter_;
};

TPrinter::TPrinter() : printer_(QPrinter::HighResolution) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QDir::temp().filePath(QStringLiteral("velmora-print.pdf")));
    }
    // At 300 dots per inch the 210 mm width of A4 is about 2480 pixels, before margins are taken
    // off.
    if (printer_.outputFormat() == QPrinter::PdfFormat) printer_.setResolution(300);
    printer_.setPageSize(QPageSize(QPageSize::A4));
}

// An open job is finished, not dropped.
TPrinter::~TPrinter() {
    if (Printing()) EndDoc();
}

TPrinterOrientation TPrinter::Orientation() const {
    return printer_.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
    printer_.setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TPrinter::PageWidth() const { return printer_.width(); }
int TPrinter::PageHeight() const { return printer_.height(); }

double TPrinter::PageWidthMm() const { return printer_.pageLayout().paintRect(QPageLayout::Millimeter).width(); }
double TPrinter::PageHeightMm() const { return printer_.pageLayout().paintRect(QPageLayout::Millimeter).height(); }

void TPrinter::SetOutputFileName(const QString& path) {
    if (path.isEmpty()) {
        printer_.setOutputFormat(QPrinter::NativeFormat);
        return;
    }
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setResolution(300);
    printer_.setOutputFileName(path);
}

QString TPrinter::OutputFileName() const { return printer_.outputFileName(); }

void TPrinter::BeginDoc() {
    if (Printing()) throw Exception(QStringLiteral("Printing in progress"));
    printer_.setDocName(Title);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        // Dropping the painter makes Printing false again, so BeginDoc can be tried once more.
        painter_.reset();
        throw Exception(QStringLiteral("Printer is not available"));
    }
    canvas_ = std::make_unique<PageCanvas>(painter_.get());
    pageNumber_ = 1;
}

void TPrinter::NewPage() {
    if (!Printing()) throw Exception(QStringLiteral("Printer is not printing"));
    printer_.newPage();
    ++pageNumber_;
}

void TPrinter::EndDoc() {
    if (!Printing()) throw Exception(QStringLiteral("Printer is not printing"));
    painter_->end();
    // The canvas holds a plain pointer to the painter, so it goes first. pageNumber_ keeps the
    // last page's number until the next BeginDoc.
    canvas_.reset();
    painter_.reset();
}

TCanvas& TPrinter::Canvas() {
    if (!canvas_) throw Exception(QStringLiteral("Printer is not printing"));
    return *canvas_;
}

bool TPrinter::IsCanvas(const TCanvas& canvas) const {
    // Compares addresses, so only the very canvas of the running job matches.
    return canvas_ && &canvas == static_cast<const TCanvas*>(canvas_.get());
}

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

}  // namespace velmora::ui
