#pragma once
// The names a 64-bit ELF file (library or program) defines in its dynamic symbol table: what
// another library or the loader can bind to. Throws std::runtime_error naming the file when it
// cannot be read or is not such a file.
#include <set>
#include <string>

namespace velmora::modules::testing {

std::set<std::string> DefinedDynamicSymbols(const std::string& path);

}  // namespace velmora::modules::testing
