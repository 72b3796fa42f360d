/*
 * Points the process-wide resource directory at a fresh temporary folder for the lifetime of one
 * object.
 */
#pragma once
#include <string>

#include "Common/ResourceDirectory.h"
#include "TempFolder.h"

namespace velmora::testing {

// A temporary resource directory for one test, restored afterwards.
class ScopedResourceDirectory {
public:
    ScopedResourceDirectory() : previous_(GetResourceDirectory()) { SetResourceDirectory(folder_.Path().c_str()); }
    ~ScopedResourceDirectory() { SetResourceDirectory(previous_.c_str()); }
    ScopedResourceDirectory(const ScopedResourceDirectory&) = delete;
    ScopedResourceDirectory& operator=(const ScopedResourceDirectory&) = delete;

    std::string Directory() const { return folder_.Path() + "/"; }
    std::string File(const std::string& name) const { return MakeResourcePath(name); }

private:
    TempFolder folder_;
    // Initialised before the constructor body runs, so it holds the directory that was set
    // earlier; the destructor body puts it back before folder_ is destroyed.
    std::string previous_;
};

}  // namespace velmora::testing
