#pragma once
// The tasks both menus start by the same tags: 5 the stroke-element task (with "0", "0", 0),
// 7 kanji reading, 8 kanji writing, 9 tracing, 10 letter assembly.
namespace velmora::launcher {

// Calls the entry of `tag`'s task and returns true, or returns false for any other tag.
bool CallSharedTask(int tag);

}  // namespace velmora::launcher
