#pragma once
// The temporary-folder fixture's paths as Qt's file classes take them.
#include <QString>

#include "TempFolder.h"

namespace velmora::testing {

// The folder without a trailing '/'.
inline QString QtPath(const TempFolder& folder) { return QString::fromStdString(folder.Path()); }
inline QString QtFile(const TempFolder& folder, const QString& name) {
    return QtPath(folder) + QLatin1Char('/') + name;
}

}  // namespace velmora::testing
