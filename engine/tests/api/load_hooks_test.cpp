#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Common/ModelFileNames.h"
#include "TempFolder.h"
#include "TestModelSet.h"
#include "VelmoraRecognizer.h"

namespace velmora::testing {
namespace {

// A private copy of the library in a folder of its own is a separate instance with its own
// process state, so its load hook runs here, before any call could name a directory.
class LibraryCopy {
public:
    explicit LibraryCopy(const std::string& folder) {
        path_ = folder + "/libVelmoraRecognizer.so";
        std::filesystem::copy_file(VELMORA_LIBRARY_PATH, path_);
        handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Whether the copy is still mapped into the process.
    bool Mapped() const {
        void* again = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (again) ::dlclose(again);
        return again != nullptr;
    }
    ~LibraryCopy() { Unload(); }
    bool Loaded() const { return handle_ != nullptr; }
    void Unload() {
        if (handle_) ::dlclose(handle_);
        handle_ = nullptr;
    }
    template <typename Function>
    Function* Get(const char* name) const {
        return reinterpret_cast<Function*>(::dlsym(handle_, name));
    }

private:
    std::string path_;
    void* handle_ = nullptr;
};

TEST(LoadHooks, TheResourceDirectoryIsTheLibrarysOwnFolder) {
    TempFolder folder;
    ASSERT_TRUE(WriteTestModelSet(folder.Path()));
    LibraryCopy library(folder.Path());
    ASSERT_TRUE(library.Loaded()) << ::dlerror();
    auto initialize = library.Get<int()>("VelmoraInitialize");
    auto errorCode = library.Get<int()>("VelmoraGetErrorCode");
    auto close = library.Get<void()>("VelmoraClose");
    ASSERT_TRUE(initialize && errorCode && close);
    EXPECT_EQ(initialize(), 1) << "the models beside the library are found";
    close();
    std::filesystem::remove(folder.File(kBinaryFeatureFileName));
    EXPECT_EQ(initialize(), 0);
    EXPECT_EQ(errorCode(), 3);
}

TEST(LoadHooks, UnloadingReleasesTheDefaultObjects) {
    TempFolder folder;
    ASSERT_TRUE(WriteTestModelSet(folder.Path()));
    LibraryCopy library(folder.Path());
    ASSERT_TRUE(library.Loaded()) << ::dlerror();
    auto initialize = library.Get<int()>("VelmoraInitialize");
    ASSERT_NE(initialize, nullptr);
    ASSERT_EQ(initialize(), 1);
    // The unload hook closes the library; under the leak checker a default engine, context or
    // dictionary left behind fails this test.
    library.Unload();
    EXPECT_FALSE(library.Mapped()) << "the copy must really unload for its hook to run now";
}

TEST(LoadHooks, ACopyOfTheLibraryKeepsToItself) {
    TempFolder models, folder;
    ASSERT_TRUE(WriteTestModelSet(models.Path()));
    ASSERT_TRUE(WriteTestModelSet(folder.Path()));
    ASSERT_EQ(VelmoraInitializeDirectory(models.Path().c_str()), 0);
    ASSERT_EQ(VelmoraInitialize(), 1);
    {
        LibraryCopy library(folder.Path());
        ASSERT_TRUE(library.Loaded()) << ::dlerror();
        auto initialize = library.Get<int()>("VelmoraInitialize");
        ASSERT_NE(initialize, nullptr);
        ASSERT_EQ(initialize(), 1);
        library.Unload();
    }
    EXPECT_EQ(VelmoraAddStroke(nullptr, 0), 0) << "unloading the copy closed only the copy";
    VelmoraClose();
}

}  // namespace
}  // namespace velmora::testing
