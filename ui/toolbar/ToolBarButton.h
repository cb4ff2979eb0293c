#pragma once

#include <cstdint>
#include <span>

namespace kv::ui::toolbar {

// One button of a toolbar: the command it sends, its picture's cell in the
// bar's bitmap, and the id of a string that names it (kept, never read).
struct ToolBarButton {
    int32_t CommandId;
    int32_t ImageIndex;
    int32_t StringId;
};

// The button tables of the four toolbars.
std::span<const ToolBarButton> MainToolBarButtons();    // bitmap 130
std::span<const ToolBarButton> PopupToolBarButtons();   // bitmap 133
std::span<const ToolBarButton> KeyLogToolBarButtons();  // bitmap 149
std::span<const ToolBarButton> QrToolBarButtons();      // bitmap 153

}  // namespace kv::ui::toolbar
