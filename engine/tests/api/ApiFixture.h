#pragma once
// A temporary resource directory holding the neutral model set, with the engine pointed at it.
// Every test starts and ends uninitialised.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "TestModelSet.h"
#include "VelmoraRecognizer.h"

namespace velmora::testing {

class EngineApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        VelmoraClose();
        ASSERT_TRUE(WriteTestModelSet(models_.Path()));
        ASSERT_EQ(VelmoraInitializeDirectory(models_.Path().c_str()), 0);
    }
    void TearDown() override {
        VelmoraClose();
        VelmoraSetThreadingMode(0);
    }
    std::string ModelPath(const std::string& fileName) const { return models_.File(fileName); }
    void RemoveModel(const std::string& fileName) const { std::filesystem::remove(ModelPath(fileName)); }
    // Makes the error code a known non-zero value, to see whether a call leaves it alone.
    static void PresetErrorCode() {
        VelmoraCloseRecognizer(nullptr);
        ASSERT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    }

    TempFolder models_;
};

// The same, initialised.
class InitialisedEngineTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        ASSERT_EQ(VelmoraInitialize(), 1);
    }
};

// The same, with an engine and a context of the handle family, both closed at the end.
class HandleContextTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        engine_ = VelmoraCreateRecognizer();
        ASSERT_NE(engine_, nullptr);
        ASSERT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        context_ = VelmoraCreateRecognitionContext(engine_);
        ASSERT_NE(context_, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(VelmoraCloseRecognitionContext(context_), 0);
        EXPECT_EQ(VelmoraCloseRecognizer(engine_), 0);
        EngineApiTest::TearDown();
    }
    VelmoraRecognizerHandle engine_ = nullptr;
    VelmoraContextHandle context_ = nullptr;
};

inline const InkPoint kSquareStroke[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};

}  // namespace velmora::testing
