#pragma once
// The common dialogs. Execute runs the dialog through the replaceable dialog service
// (platform/ui/Services.h) and returns false when the user cancels.
#include <QString>

#include "platform/ui/Types.h"

namespace velmora::ui {

class TColorDialog {
public:
    TColor Color = clBlack;
    bool Execute();
};

// Filter in the class library's form: "Text (*.txt)|*.txt|All (*.*)|*.*".
class TOpenDialog {
public:
    QString FileName;
    QString InitialDir;
    QString Filter;
    QString DefaultExt;
    bool Execute();
};

class TSaveDialog : public TOpenDialog {
public:
    bool Execute();
};

// Sets up the process-wide printer (platform/ui/Printer.h).
class TPrintDialog {
public:
    bool Execute();
};

// "Text (*.txt)|*.txt" → "Text (*.txt)" lines as Qt's file dialogs expect them.
QString ToQtFilter(const QString& filter);

}  // namespace velmora::ui
