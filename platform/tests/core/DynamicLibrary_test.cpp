/*
 * Loads the plugin named by VELMORA_TEST_PLUGIN and checks how success, failure and handover show
 * on the object. Load reports failure by returning false and leaving a text in Error, while the
 * constructor throws. A symbol lookup without a loaded library gives null, as does an unknown
 * name.
 */
#include "platform/core/DynamicLibrary.h"

#include "platform/core/PlatformErrors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "TempFolder.h"

namespace velmora::platform {
namespace {

TEST(DynamicLibrary, LoadsByAbsolutePathAndFindsSymbolsByName) {
    // The constructor throws on failure, so the macro has to hold an absolute path to a loadable
    // library.
    DynamicLibrary library(VELMORA_TEST_PLUGIN);
    ASSERT_TRUE(library.IsLoaded());
    auto twice = library.Function<int (*)(int)>("PluginTwice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    auto* answer = static_cast<int*>(library.Symbol("PluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(*answer, 42);
    EXPECT_EQ(library.Symbol("NoSuchFunction"), nullptr);
}

TEST(DynamicLibrary, RefusesRelativePathsWithAClearError) {
    // A bare name, a dotted path and an empty string all count as relative, so none of them
    // reaches a search of the system's library folders.
    for (const char* path : {"libm.so.6", "./Recog/libVelmoraRecognizer.so", ""}) {
        DynamicLibrary library;
        EXPECT_FALSE(library.Load(path)) << path;
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_NE(library.Error().find("not absolute"), std::string::npos) << library.Error();
        EXPECT_THROW(DynamicLibrary{path}, DynamicLibraryError);
    }
}

TEST(DynamicLibrary, MissingLibraryIsAnErrorNotACrash) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Load("/nonexistent/libnothing.so"));
    EXPECT_NE(library.Error().find("/nonexistent/libnothing.so"), std::string::npos);
    EXPECT_EQ(library.Symbol("PluginTwice"), nullptr);
}

// A copy cut short would be mapped past the end of its file, and the first touch of that page
// kills the process: it is refused with the reason instead, wherever the cut falls.
TEST(DynamicLibrary, ALibraryCutShortIsRefusedBeforeItIsMapped) {
    std::ifstream in(VELMORA_TEST_PLUGIN, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size check keeps the half-length cut above 2048 bytes, so it stays distinct from the
    // fixed cuts of 0 to 200 bytes.
    ASSERT_GT(whole.size(), 4096u);
    const velmora::testing::TempFolder folder;
    const std::string path = folder.File("libcut.so");
    for (const std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{64}, std::size_t{200}, whole.size() / 2,
                                   whole.size() - 1}) {
        SCOPED_TRACE(size);
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before Load looks at it.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(size));
        DynamicLibrary library;
        EXPECT_FALSE(library.Load(path));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_NE(library.Error().find(path), std::string::npos) << library.Error();
    }
    // The whole copy loads.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(whole.size()));
    DynamicLibrary library;
    EXPECT_TRUE(library.Load(path)) << library.Error();
}

TEST(DynamicLibrary, MovingHandsOverTheLibrary) {
    DynamicLibrary first(VELMORA_TEST_PLUGIN);
    DynamicLibrary second = std::move(first);
    // The moved-from object must report itself as not loaded, since two owners would each try to
    // release the same handle.
    EXPECT_FALSE(first.IsLoaded());
    ASSERT_TRUE(second.IsLoaded());
    EXPECT_NE(second.Symbol("PluginTwice"), nullptr);
    second.Unload();
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_EQ(second.Symbol("PluginTwice"), nullptr);
}

}  // namespace
}  // namespace velmora::platform
