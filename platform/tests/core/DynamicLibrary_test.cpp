#include "platform/core/DynamicLibrary.h"

#include "platform/core/PlatformErrors.h"

#include <gtest/gtest.h>

#include <utility>

namespace velmora::platform {
namespace {

TEST(DynamicLibrary, LoadsByAbsolutePathAndFindsSymbolsByName) {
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

TEST(DynamicLibrary, MovingHandsOverTheLibrary) {
    DynamicLibrary first(VELMORA_TEST_PLUGIN);
    DynamicLibrary second = std::move(first);
    EXPECT_FALSE(first.IsLoaded());
    ASSERT_TRUE(second.IsLoaded());
    EXPECT_NE(second.Symbol("PluginTwice"), nullptr);
    second.Unload();
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_EQ(second.Symbol("PluginTwice"), nullptr);
}

}  // namespace
}  // namespace velmora::platform
