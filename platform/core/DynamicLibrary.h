#pragma once
// A shared library loaded at run time and unloaded with its owner. Only absolute paths are
// accepted, so that the library found never depends on the search path or the current folder.
#include <string>

namespace velmora::platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    // Loads at once; raises DynamicLibraryError when the path is relative or loading fails.
    explicit DynamicLibrary(const std::string& absolutePath);
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The non-throwing form: false with Error() telling why. Unloads what was loaded before. A
    // file that does not hold every byte its ELF headers place in it (a copy cut short) is
    // refused before the loader maps it.
    bool Load(const std::string& absolutePath);
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }

    // The address of an exported symbol, or nullptr (also when nothing is loaded).
    void* Symbol(const std::string& name) const;

    // The symbol as a function pointer of type F (e.g. int (*)(int)), or nullptr.
    template <typename F>
    F Function(const std::string& name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace velmora::platform
