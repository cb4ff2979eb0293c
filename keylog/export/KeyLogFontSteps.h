#pragma once

namespace kv::keylog::export_ {

/// The sizes the key log's font commands step through, in points.
inline constexpr int kKeyLogFontSteps[] = {12, 24, 48};

/// The size after one font command: direction > 0 for larger, < 0 for
/// smaller, 0 for none. Larger takes the next step above the size, smaller
/// the next step below; at either end, or from a size between the steps
/// (a stored 36 or 72), the nearest step that way, and when there is none
/// that way the end step. So 12/24/48 step as 24/48/48 and 12/12/24, 36 goes
/// to 48 or 24, and a size beyond the steps comes back to 12 or 48.
int StepKeyLogFont(int points, int direction);

}  // namespace kv::keylog::export_
