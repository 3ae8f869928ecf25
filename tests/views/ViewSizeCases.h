// Test cases shared by the page model's tests and the page windows' tests: the view sizes that
// matter, with the navigation presses and the button states after each, written as a short
// picture "FPNLS" (First, Previous, Next, Last, Skip-to; '-' for disabled).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corvanth::views::test {

struct Step {
    const char* press; // "first", "previous", "next", "last"
    int member;
    const char* buttons;
};
struct SizeCase {
    int n;
    const char* atSetup;
    std::vector<Step> steps;
};
inline void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.n << " members";
}

inline const std::vector<SizeCase>& viewSizeCases() {
    static const std::vector<SizeCase> cases{
        SizeCase{0, "-----", {}},
        SizeCase{1, "-----", {{"next", 1, "-----"}, {"last", 1, "-----"}}},
        // Two members: First and Last alternate; Next and Previous keep the rule.
        SizeCase{2,
                 "--NL-",
                 {{"next", 2, "FP---"},
                  {"previous", 1, "--NL-"},
                  {"last", 2, "F----"},
                  {"first", 1, "---L-"},
                  {"last", 2, "F----"},
                  {"previous", 2, "F----"} /* disabled: nothing happens */}},
        SizeCase{3,
                 "--NL-",
                 {{"next", 2, "FPNL-"},
                  {"next", 3, "FP---"},
                  {"first", 1, "--NL-"},
                  {"last", 3, "FP---"},
                  {"previous", 2, "FPNL-"},
                  {"previous", 1, "--NL-"}}},
        SizeCase{
            4, "--NLS", {{"last", 4, "FP--S"}, {"previous", 3, "FPNLS"}, {"first", 1, "--NLS"}}},
        SizeCase{17,
                 "--NLS",
                 {{"next", 2, "FPNLS"},
                  {"last", 17, "FP--S"},
                  {"next", 17, "FP--S"},
                  {"previous", 16, "FPNLS"},
                  {"first", 1, "--NLS"},
                  {"previous", 1, "--NLS"}}}};
    return cases;
}

inline std::string sizeCaseName(const SizeCase& c) {
    return std::to_string(c.n) + "Members";
}

} // namespace corvanth::views::test
