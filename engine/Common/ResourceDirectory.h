#pragma once
// The directory of every model file: the library's own folder unless VelmoraInitializeDirectory
// names another. Kept as a 260-byte NUL-terminated buffer ending in '/', as callers expect.
#include <cstddef>
#include <string>

namespace velmora {

constexpr std::size_t kMaxPath = 260;

// Sets the directory; false (and no change) when it does not exist or does not fit in kMaxPath
// bytes with a trailing '/' and the NUL.
bool SetResourceDirectory(const char* directory);
// Sets the directory to the folder of the file that holds this code (dladdr); empty when unknown.
void InitResourceDirectoryFromLibrary();
const char* GetResourceDirectory();

// Writes ResourceDirectory + fileName into buffer (kMaxPath bytes). A path that does not fit
// writes an empty string and returns false: the model then counts as not loaded.
bool MakeResourcePath(char* buffer, const char* fileName);
// The same as a string; empty when it does not fit.
std::string MakeResourcePath(const std::string& fileName);

}  // namespace velmora
