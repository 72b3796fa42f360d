#include "platform/core/DynamicLibrary.h"

#include "platform/core/PlatformErrors.h"

#include <dlfcn.h>

#include <utility>

namespace velmora::platform {

DynamicLibrary::DynamicLibrary(const std::string& absolutePath) {
    if (!Load(absolutePath)) throw DynamicLibraryError(error_);
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool DynamicLibrary::Load(const std::string& absolutePath) {
    Unload();
    if (absolutePath.empty() || absolutePath.front() != '/') {
        error_ = "library path is not absolute: \"" + absolutePath + "\"";
        return false;
    }
    handle_ = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = ::dlerror();
        error_ = "cannot load \"" + absolutePath + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    error_.clear();
    return true;
}

void DynamicLibrary::Unload() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const std::string& name) const {
    return handle_ ? ::dlsym(handle_, name.c_str()) : nullptr;
}

}  // namespace velmora::platform
