// Reordering one-character candidates by placement, on candidate lists as the recognizer leaves
// them: fewer than 25 made candidates, the rest with code 0 and combined score 0.
#include <gtest/gtest.h>

#include <vector>

#include "Recognizer/OneCharacterPlacement.h"

namespace velmora {
namespace {

TEST(OneCharacterPlacement, EmptyCandidatesStayBehindTheMadeOnes) {
    struct Case {
        const char* name;
        std::vector<double> scores;  // of the made candidates; combined scores are negative
        std::vector<int> distances;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"none of the made ones fits", {-100, -150, -400}, {3, 3, 3}, {1, 2, 3}},
        {"a fitting one still moves ahead", {-100, -150}, {3, 0}, {2, 1}},
        {"only one made", {-3393.36}, {2}, {1}},
    };
    for (const Case& c : cases) {
        double scores[kCandidateCount] = {};  // the empty candidates score 0, above every made one
        std::uint16_t codes[kCandidateCount] = {};
        int distances[kCandidateCount] = {};  // and their expected placement fits
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            scores[i] = c.scores[i];
            codes[i] = static_cast<std::uint16_t>(i + 1);
            distances[i] = c.distances[i];
        }
        ReorderByPlacement(scores, codes, distances);
        EXPECT_EQ(std::vector<std::uint16_t>(codes, codes + c.expected.size()), c.expected) << c.name;
        for (std::size_t i = c.expected.size(); i < kCandidateCount; ++i) EXPECT_EQ(codes[i], 0) << c.name << " " << i;
    }
}

}  // namespace
}  // namespace velmora
