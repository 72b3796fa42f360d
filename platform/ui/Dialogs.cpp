/*
 * Runs the common dialogs through the dialog service, converting filters to Qt's form and
 * completing saved file names.
 */
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/ui/Printer.h"
#include "platform/ui/Services.h"

namespace velmora::ui {

QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Labels and patterns come in pairs: "Text|*.txt;*.log" becomes "Text (*.txt *.log)". A last
    // label without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

bool TColorDialog::Execute() { return Dialogs().PickColor(Color); }

bool TOpenDialog::Execute() { return Dialogs().PickOpenFile(FileName, InitialDir, ToQtFilter(Filter)); }

bool TSaveDialog::Execute() {
    if (!Dialogs().PickSaveFile(FileName, InitialDir, ToQtFilter(Filter))) return false;
    // With DefaultExt "txt", "report" becomes "report.txt", while "report.csv" stays as it is.
    if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) {
        FileName += QLatin1Char('.') + DefaultExt;
    }
    return true;
}

bool TPrintDialog::Execute() { return Dialogs().SetUpPrinter(Printer()); }

}  // namespace velmora::ui
