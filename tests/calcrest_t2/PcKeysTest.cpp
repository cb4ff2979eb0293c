/*
 * Follows a Qt key press all the way to a calculator key. PcKeyInputs splits the event into a list
 * of inputs, each with a virtual key or a character, and TranslatePcKey is then offered every
 * input in turn. The test checks the split itself first, then counts how many inputs of the press
 * gave a key. A press that maps through two inputs is as much a failure as one that maps through
 * none.
 */
#include <QKeyEvent>
#include <vector>

#include "calcrest_t2/include/CalcrestVirtualKeys.h"
#include "calcrest_t2/layout/KeyLayout.h"
#include "platform/pckeys/PcKeys.h"
#include "tests/calcrest_t2/LoadedCompanion.h"

namespace kv::calcrest {

namespace {

namespace vk = calcrest::vk;
using QtKeys = LoadedCompanion;

// The inputs are listed in the order the split must give them: the virtual key first, then the
// character where one is passed on.
struct QtCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::vector<platform::pckeys::PcKeyInput> inputs;
    const char* calculatorKey;  // what the press gives, once; nullptr: none
};

// Every input of a press is offered to the library, as the main window does:
// a press must give its calculator key exactly once.
TEST_F(QtKeys, PressesGiveTheirCalculatorKeyExactlyOnce) {
    // Letters count from LetterA, so S is LetterA + 18 and C is LetterA + 2. The two 7 keys differ
    // in their virtual key but share the character '7', and both must end at D7. Delete carries
    // the text 0x7F, yet just its virtual key is expected; Ctrl+C keeps its character 0x03, and
    // neither of its inputs may give a key.
    const QtCase cases[] = {
        {Qt::Key_7, Qt::NoModifier, "7", {{0, calcrest::vk::Digit0 + 7}, {'7', 0}}, "D7"},
        {Qt::Key_7, Qt::KeypadModifier, "7", {{0, calcrest::vk::Numpad0 + 7}, {'7', 0}}, "D7"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "*", {{0, calcrest::vk::Multiply}, {'*', 0}}, "MUL"},
        {Qt::Key_Return, Qt::NoModifier, "\r", {{0, calcrest::vk::Return}, {'\r', 0}}, "EQ"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", {{0, calcrest::vk::Return}, {'\r', 0}}, "EQ"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", {{0, calcrest::vk::Back}, {'\b', 0}}, "DEL"},
        {Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)), {{0, calcrest::vk::Delete}}, "AC"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", {{0, calcrest::vk::Escape}, {0x1B, 0}}, "AC"},
        {Qt::Key_Left, Qt::NoModifier, "", {{0, calcrest::vk::Left}}, "LEFT"},
        {Qt::Key_F1, Qt::NoModifier, "", {{0, calcrest::vk::F1}}, "SHIFT"},
        {Qt::Key_S, Qt::NoModifier, "s", {{0, calcrest::vk::LetterA + 18}, {'s', 0}}, "SIN"},
        {Qt::Key_C,
         Qt::ControlModifier,
         "\x03",
         {{0, calcrest::vk::LetterA + 2}, {0x03, 0}},
         nullptr},
        {Qt::Key_Shift, Qt::ShiftModifier, "", {{0, calcrest::vk::Shift}}, nullptr},
    };
    for (const QtCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Qt key " << c.key);
        // The event is built by hand and passed straight to the split, so no window or event loop
        // takes part.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const std::vector<platform::pckeys::PcKeyInput> inputs =
            platform::pckeys::PcKeyInputs(event);
        // The counts must agree before the loop uses one index for both lists.
        ASSERT_EQ(inputs.size(), c.inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            EXPECT_EQ(inputs[i].character, c.inputs[i].character);
            EXPECT_EQ(inputs[i].virtualKey, c.inputs[i].virtualKey);
        }
        int presses = 0;
        KeyId pressed{-1, -1};
        for (const platform::pckeys::PcKeyInput& in : inputs) {
            KeyId out{};
            // The loop goes on after a hit, so that a press mapped through both inputs shows as 2
            // presses.
            if (kv::emu::companion::TranslatePcKey(in.character, in.virtualKey, out)) {
                ++presses;
                pressed = out;
            }
        }
        // Must come before the lookup below, which needs a key name.
        if (!c.calculatorKey) {
            EXPECT_EQ(presses, 0);
            continue;
        }
        EXPECT_EQ(presses, 1);
        const auto& key = calcrest::layout::kKeys[calcrest::layout::IndexOf(c.calculatorKey)];
        EXPECT_EQ(pressed.id0, calcrest::layout::Id0(key));
        EXPECT_EQ(pressed.id1, calcrest::layout::Id1(key));
    }
}

}  // namespace

}  // namespace kv::calcrest
