#include <gtest/gtest.h>

#include "VelmoraRecognizer.h"

namespace {

// Callers built against any earlier header compare the numbers: a name never changes its value.
TEST(ErrorCodes, KeepTheNumbersCallersCompare) {
    EXPECT_EQ(VELMORA_SUCCESS, 0);
    EXPECT_EQ(VELMORA_LOAD_FAILURE, 3);
    EXPECT_EQ(VELMORA_BAD_ARGUMENT, 4);
    EXPECT_EQ(VELMORA_REFUSED, 5);
}

}  // namespace
