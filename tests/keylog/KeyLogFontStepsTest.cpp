#include <gtest/gtest.h>

#include "keylog/export/KeyLogFontSteps.h"

namespace kv::keylog::export_ {
namespace {

struct StepCase {
    int points;
    int larger;
    int smaller;
};

// The three steps, then stored sizes between and beyond them (KEYLOGFONT
// may hold anything from 6 to 72): each command still moves to a step.
constexpr StepCase kSteps[] = {
    {12, 24, 12}, {24, 48, 12}, {48, 48, 24}, {6, 12, 12},  {18, 24, 12},
    {30, 48, 24}, {36, 48, 24}, {47, 48, 24}, {49, 48, 48}, {72, 48, 48},
};

TEST(KeyLogFontSteps, Table) {
    for (const StepCase& c : kSteps) {
        EXPECT_EQ(StepKeyLogFont(c.points, +1), c.larger) << c.points;
        EXPECT_EQ(StepKeyLogFont(c.points, -1), c.smaller) << c.points;
        EXPECT_EQ(StepKeyLogFont(c.points, 0), c.points) << c.points;
    }
}

}  // namespace
}  // namespace kv::keylog::export_
