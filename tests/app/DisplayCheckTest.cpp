// Whether the program can tell, before Qt starts, that there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/DisplayCheck.h"

namespace kv::app {

namespace {

// The position in this list is also the index into saved_, so both have the same length and the
// loops run over both together.
constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The three variables as a case sets them; the test's own come back after.
class DisplayEnvironment {
  public:
    // Copies each value into a string, since the pointer from getenv may not outlive a later
    // setenv. A variable that is not set leaves its slot without a value, which keeps it apart
    // from one set to the empty string.
    DisplayEnvironment() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            if (value != nullptr) saved_[i] = value;
        }
    }
    ~DisplayEnvironment() {
        for (int i = 0; i < 3; ++i) Put(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

    // A null value removes the variable and "" sets it to empty; the first two cases of the test
    // differ in just that.
    static void Put(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }

  private:
    std::optional<std::string> saved_[3];
};

TEST(DisplayCheck, NoDisplayIsToldOnlyWhenNothingNamesOne) {
    struct Case {
        const char* name;
        const char* display;
        const char* wayland;
        const char* platform;
        bool missing;
    };
    const Case cases[] = {
        {"none set", nullptr, nullptr, nullptr, true},
        {"all empty", "", "", "", true},
        {"an X display", ":0", nullptr, nullptr, false},
        {"a Wayland session", nullptr, "wayland-0", nullptr, false},
        {"a platform of its own", nullptr, nullptr, "offscreen", false},
    };
    // Has to exist before the first Put, or it would save a case's values as the test's own. Its
    // destructor puts them back after failed expectations too.
    const DisplayEnvironment keep;
    for (const Case& c : cases) {
        DisplayEnvironment::Put("DISPLAY", c.display);
        DisplayEnvironment::Put("WAYLAND_DISPLAY", c.wayland);
        DisplayEnvironment::Put("QT_QPA_PLATFORM", c.platform);
        const std::string reason = MissingDisplayReason();
        // An empty reason stands for a display being named, so its emptiness must be the opposite
        // of `missing`.
        EXPECT_EQ(!reason.empty(), c.missing) << c.name;
        if (c.missing) {
            EXPECT_NE(reason.find("DISPLAY is not set"), std::string::npos) << reason;
        }
    }
}

}  // namespace

}  // namespace kv::app
