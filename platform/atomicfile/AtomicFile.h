#pragma once
// Replacing a whole file so that nobody sees it half-written: the one writer behind the engine's
// model files and the modules' settings, records and collections. Plain POSIX, no Qt.
#include <cstddef>
#include <string>

namespace velmora {

// Writes size bytes to a temporary file of a unique name beside path, flushes it to disk and
// renames it over path: readers see the old file or the whole new one, writers in other threads
// never share a temporary file, and a replaced file keeps its mode (a new one gets 0666 less the
// umask). False on any failure; the temporary file is removed then and the old file stays.
bool ReplaceFileAtomically(const std::string& path, const void* data, std::size_t size);

}  // namespace velmora
