// Message numbers and parameter types of the messages the emulation host and
// the tool windows send to the main window.
#pragma once

#include <cstdint>

namespace kv::platform::messages {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT WM_EMU_SERVICE_NOTICE = WM_APP + 103;
inline constexpr UINT WM_EMU_LCD_UPDATE = WM_APP + 104;
inline constexpr UINT WM_EMU_QR_DISPLAY = WM_APP + 105;
inline constexpr UINT WM_EMU_QR_CLOSED = WM_APP + 106;
inline constexpr UINT WM_EMU_QUERY_LCD = WM_APP + 107;
inline constexpr UINT WM_EMU_POPUP_CLOSED = WM_APP + 108;
inline constexpr UINT WM_EMU_KEYLOG_CLOSED = WM_APP + 109;
inline constexpr UINT WM_EMU_KEYLOG_FULL = WM_APP + 110;
inline constexpr UINT WM_EMU_UPDATE_RESULT = WM_APP + 200;

struct Message {
    UINT id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace kv::platform::messages
