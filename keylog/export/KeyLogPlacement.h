#pragma once

#include <span>

#include "platform/wintypes/WinTypes.h"

namespace kv::keylog::export_ {

/// The smallest key-log rectangle that still shows its toolbar and a line of
/// glyphs; a stored or computed rectangle is never made smaller than this.
inline constexpr int kKeyLogMinWidth = 120;
inline constexpr int kKeyLogMinHeight = 80;
/// Height of the text below the toolbar when the log opens beside the main window.
inline constexpr int kKeyLogDefaultTextHeight = 120;
/// The screen width counted with when no monitor is known.
inline constexpr int kFallbackScreenWidth = 1024;

/// Where the key log opens. `stored` is KEYLOGPOS; all zero means "never
/// placed", and the log then opens beside `owner` (the main window's
/// rectangle) on the side with more room on the owner's monitor, the right
/// one on a tie, level with its top, toolBarHeight + 120 high and reaching to
/// the work area's edge; clear of `open`, the other tool windows on screen,
/// where there is room (ui::placement::PlaceToolWindow).
/// `workAreas` are the monitors' work areas, the primary's first.
///
/// Either rectangle is then made at least the minimum size and moved, keeping
/// its size where it fits, into the work area of the monitor it overlaps
/// most, so a log on a second monitor stays there. A stored rectangle that
/// overlaps no monitor opens beside the owner instead. With no monitor known
/// the rectangle is only given its minimum size.
RECT GetKeyLogRect(const RECT& stored, const RECT& owner, std::span<const RECT> workAreas,
                   int toolBarHeight, std::span<const RECT> open = {});

}  // namespace kv::keylog::export_
