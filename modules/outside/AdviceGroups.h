#pragma once
// The advice code as the print module reads it: each decimal digit above 0 recommends a group
// of worksheet types. Hundreds: "漢字書字(3)"; tens: "漢字読み", "漢字書字(2)", "漢字書字(3)" and
// "漢字の保持"; ones: "漢字書字(1)".
namespace velmora::outside {

struct AdviceGroups {
    bool hundreds = false;
    bool tens = false;
    bool ones = false;
    friend bool operator==(const AdviceGroups&, const AdviceGroups&) = default;
};

// A code of 100 or more marks the hundreds group, as the print module tests it.
AdviceGroups GroupsOfAdviceCode(int code);
// Each ticked group adds a 1 in its digit.
int AdviceCodeOfGroups(const AdviceGroups& groups);

}  // namespace velmora::outside
