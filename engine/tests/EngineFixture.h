#pragma once
// The neutral model set in a temporary resource directory, for tests that build engines.
#include <gtest/gtest.h>

#include <filesystem>

#include "Common/ResourceDirectory.h"
#include "TempFolder.h"
#include "TestModelSet.h"

namespace velmora::testing {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteTestModelSet(models_.Path()));
        ASSERT_TRUE(SetResourceDirectory(models_.Path().c_str()));
    }
    void RemoveModel(const std::string& fileName) { std::filesystem::remove(models_.File(fileName)); }

    TempFolder models_;
};

}  // namespace velmora::testing
