#pragma once
// The printer object: one job at a time, pages of a canvas in device pixels.
// Output goes to the printer chosen in the print dialog, or to a PDF file when an
// output file name is set (and when the system has no printer at all).
#include <QPrinter>
#include <QString>
#include <memory>

#include "platform/ui/Canvas.h"

namespace velmora::ui {

enum class TPrinterOrientation { poPortrait, poLandscape };
using enum TPrinterOrientation;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();

    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);

    // Printable area of one page, in device pixels and in millimetres.
    int PageWidth() const;
    int PageHeight() const;
    double PageWidthMm() const;
    double PageHeightMm() const;

    QString Title;
    // Non-empty: the job is written as PDF to this file.
    void SetOutputFileName(const QString& path);
    QString OutputFileName() const;

    void BeginDoc();  // Exception when the job cannot start
    void NewPage();
    void EndDoc();
    bool Printing() const { return painter_ != nullptr; }
    int PageNumber() const { return pageNumber_; }

    // Valid between BeginDoc and EndDoc.
    TCanvas& Canvas();
    // Whether canvas is this printer's page canvas (false when no job runs).
    bool IsCanvas(const TCanvas& canvas) const;

    QPrinter& QtPrinter() { return printer_; }

private:
    class PageCanvas;
    QPrinter printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PageCanvas> canvas_;
    int pageNumber_ = 0;
};

// The process-wide printer the modules print with.
TPrinter& Printer();

}  // namespace velmora::ui
