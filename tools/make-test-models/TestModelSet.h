#pragma once
// A neutral model set: every model file the engine reads, valid and minimal. The scoring models
// prefer no character; the classifiers know only the few hand-drawn characters of
// HandDrawnClassifierModel.h. Each model format adds its file in one place, the table in
// TestModelSet.cpp.
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

struct TestModelFile {
    std::string fileName;  // as it lies in the resource directory (".mmf" included for images)
    std::vector<std::uint8_t> (*contents)();
    bool neededByEveryEngine;  // false for the default context dictionary, which only
                               // initialisation loads
};

const std::vector<TestModelFile>& TestModelFiles();

// Writes every file of the set into directory (which must exist); false when one fails.
bool WriteTestModelSet(const std::string& directory);

}  // namespace velmora::testing
