/*
 * Turns a Qt key press into a list of inputs: at most one key-down, then one entry per typed
 * character. VirtualKeyOf maps the key, trying KeypadCode first for keypad keys, and PcKeyInputs
 * adds the event's text. A code of 0 means "no key" throughout, so it never becomes an input.
 */
#include "platform/pckeys/PcKeys.h"

#include "calcrest_t2/include/CalcrestVirtualKeys.h"

namespace kv::platform::pckeys {

namespace vk = calcrest::vk;

namespace {

int32_t KeypadCode(int qtKey) {
    // Qt numbers its digit keys consecutively, so the offset carries over: Key_7 gives Numpad0 +
    // 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return calcrest::vk::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return calcrest::vk::Multiply;
        case Qt::Key_Plus:
            return calcrest::vk::Add;
        case Qt::Key_Minus:
            return calcrest::vk::Subtract;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return calcrest::vk::Decimal;
        case Qt::Key_Slash:
            return calcrest::vk::Divide;
        default:
            return 0;
    }
}

}  // namespace

int32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        // A keypad key without a code of its own falls through to the general table: keypad Enter
        // becomes Return, and an arrow key becomes the plain arrow.
        if (const int32_t code = KeypadCode(qtKey)) return code;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return calcrest::vk::Digit0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return calcrest::vk::LetterA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return calcrest::vk::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return calcrest::vk::Back;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab, yet it is the same physical key.
        case Qt::Key_Backtab:
            return calcrest::vk::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return calcrest::vk::Return;
        case Qt::Key_Shift:
            return calcrest::vk::Shift;
        case Qt::Key_Control:
            return calcrest::vk::Control;
        case Qt::Key_Alt:
            return calcrest::vk::Menu;
        case Qt::Key_Pause:
            return calcrest::vk::Pause;
        case Qt::Key_Escape:
            return calcrest::vk::Escape;
        case Qt::Key_Space:
            return calcrest::vk::Space;
        case Qt::Key_PageUp:
            return calcrest::vk::PageUp;
        case Qt::Key_PageDown:
            return calcrest::vk::PageDown;
        case Qt::Key_End:
            return calcrest::vk::End;
        case Qt::Key_Home:
            return calcrest::vk::Home;
        case Qt::Key_Left:
            return calcrest::vk::Left;
        case Qt::Key_Up:
            return calcrest::vk::Up;
        case Qt::Key_Right:
            return calcrest::vk::Right;
        case Qt::Key_Down:
            return calcrest::vk::Down;
        case Qt::Key_Insert:
            return calcrest::vk::Insert;
        case Qt::Key_Delete:
            return calcrest::vk::Delete;
        default:
            return 0;
    }
}

std::vector<PcKeyInput> PcKeyInputs(const QKeyEvent& event) {
    std::vector<PcKeyInput> inputs;
    // Pressing "a" gives {0, LetterA} and then {97, 0}; Shift alone has no text and gives just its
    // key-down.
    if (const int32_t code = VirtualKeyOf(event.key(), event.modifiers()))
        inputs.push_back({0, code});
    for (const QChar ch : event.text()) {
        // Qt gives Delete the text DEL (0x7F); the PC types no character for it.
        if (ch.unicode() == 0 || ch.unicode() == 0x7F) continue;
        // One input per UTF-16 unit: a character beyond U+FFFF gives two, high surrogate first.
        inputs.push_back({static_cast<int32_t>(ch.unicode()), 0});
    }
    return inputs;
}

}  // namespace kv::platform::pckeys
