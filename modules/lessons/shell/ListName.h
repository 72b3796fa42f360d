#pragma once
// A task list's name becomes a file name in the lesson folder and a line of the index: names that
// would reach another folder, that the file system cannot hold, or that the index's Shift-JIS
// cannot hold, are refused.
#include <QString>

namespace velmora::lessons {

// True when name + ".txt" names a file directly inside the lesson folder, short enough for a file
// name, and the name reads back from the index as it was written.
bool IsUsableListName(const QString& name);

// The message that refuses a name, saying whether it is too long; it quotes only its beginning.
QString UnusableListNameMessage(const QString& name);

}  // namespace velmora::lessons
