#pragma once

class QKeyEvent;
class QWidget;

namespace kv::ui::windowing {

// Keys in the tool windows that show the calculator (the pop-up display, the
// QR-code window). Alt and the keys held with it belong to the window
// manager: Alt+F4 closes the tool window, not the main window.

// True for Alt, AltGr, Meta, Super and every key held with Alt or Meta.
bool IsWindowManagerKey(const QKeyEvent& key);

// True for a modifier key pressed or released alone (Shift, Ctrl, Alt, ...).
bool IsModifierKey(const QKeyEvent& key);

// The key is the calculator's: the main window becomes the active window
// again and takes the key as if it had been typed there. False, and nothing
// done, for a window-manager key.
bool HandKeyToMainWindow(QWidget* mainWindow, const QKeyEvent& key);

}  // namespace kv::ui::windowing
