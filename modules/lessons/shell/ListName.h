#pragma once
// A task list's name becomes a file name in the lesson folder: names that would reach another
// folder, or that the file system cannot hold, are refused.
#include <QString>

namespace velmora::lessons {

// True when name + ".txt" names a file directly inside the lesson folder.
bool IsUsableListName(const QString& name);

// The message that refuses a name.
QString UnusableListNameMessage(const QString& name);

}  // namespace velmora::lessons
