#pragma once
// The window of a task that this suite does not contain: it says so, in Japanese, and closes.
#include <QString>

#include "platform/ui/ClassLibrary.h"

namespace velmora::outside {

class TNotInSuite : public ui::TForm {
public:
    // `taskName`: the task's name on the menu, shown as the caption and in the message.
    explicit TNotInSuite(const QString& taskName);

    ui::TLabel* lbMessage;
    ui::TButton* btClose;
};

// The message shown for `taskName`.
QString NotInSuiteMessage(const QString& taskName);

// Runs the whole entry of such a module: the window, shown modally until it is closed.
void RunNotInSuiteEntry(const char* moduleName, const QString& taskName);

}  // namespace velmora::outside
