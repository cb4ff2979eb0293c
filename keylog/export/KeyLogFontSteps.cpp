/*
 * Finds the next font size by scanning the ascending step table from the end that makes the first
 * match the nearest one.
 */
#include "keylog/export/KeyLogFontSteps.h"

#include <iterator>

namespace kv::keylog::export_ {

int StepKeyLogFont(int points, int direction) {
    constexpr int smallest = kKeyLogFontSteps[0];
    constexpr int largest = kKeyLogFontSteps[std::size(kKeyLogFontSteps) - 1];
    if (direction > 0) {
        for (int step : kKeyLogFontSteps)
            if (step > points) return step;
        return largest;
    }
    if (direction < 0) {
        // Backwards: from 36 the scan passes 48 and returns 24.
        for (auto it = std::rbegin(kKeyLogFontSteps); it != std::rend(kKeyLogFontSteps); ++it)
            if (*it < points) return *it;
        return smallest;
    }
    return points;
}

}  // namespace kv::keylog::export_
