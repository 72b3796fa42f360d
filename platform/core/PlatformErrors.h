#pragma once
// Errors the platform layer raises where the class library raised its own exceptions; the
// messages keep the class library's wording because the modules show them to the user as they are.
#include <stdexcept>
#include <string>

namespace velmora::platform {

// A text that is not a number where one is required ("'abc' is not a valid integer value").
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened for reading.
class FileOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be created or written.
class FileCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list ("List index out of bounds (5)").
class ListIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A shared library that cannot be loaded.
class DynamicLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace velmora::platform
