/*
 * Recovers the display's scale from its size in pixels, trying the larger of the two side ratios
 * first.
 */
#include "ui/popup/DisplayScale.h"

#include <algorithm>

namespace kv::ui::popup {

double WholeDisplayScale(ui::windowing::WindowSize content, ui::windowing::WindowSize base) {
    if (content.width <= 0 || content.height <= 0 || base.width <= 0 || base.height <= 0) return 0;
    // A smaller scale would truncate one side short: base 64x32 and content 97x48 give 1.515625,
    // and the height's 48.5 truncates to 48.
    const double smallest = std::max(static_cast<double>(content.width) / base.width,
                                     static_cast<double>(content.height) / base.height);
    // Truncated as the display view sizes its content.
    if (static_cast<int>(base.width * smallest) == content.width &&
        static_cast<int>(base.height * smallest) == content.height)
        return smallest;
    return OneScaleFor(content, base);
}

}  // namespace kv::ui::popup
