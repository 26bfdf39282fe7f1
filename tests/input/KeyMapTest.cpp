// The real keyboard's scancode table and the stick scaling of the SDL input.
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

#include "host/Host.h"
#include "host/Input.h"
#include "host/sdl/SdlKeyMap.h"
#include "platform/Input.h"

namespace {

TEST(KeyMap, EveryNamedKeyCanBeTyped) {
    // Each layout the table distinguishes: the key's own character, and a Japanese layout's ^ @ :.
    std::set<int> reachable;
    for (int scancode = 0; scancode < host::sdlinput::scancodeCount; ++scancode)
        for (int32_t layoutKey : {0, int32_t{'^'}, int32_t{'@'}, int32_t{':'}})
            if (uint8_t code = host::sdlinput::keyCode(scancode, layoutKey)) reachable.insert(code);
    KeyNameTable names;
    for (int code = 0; code < 256; ++code)
        if (names.names[code][0]) {
            EXPECT_TRUE(reachable.count(code)) << "no key gives code " << code << " " << names.names[code];
        }
}

TEST(KeyMap, ScancodesOutsideTheTableHaveNoCode) {
    for (int scancode : {-1, 0, host::sdlinput::scancodeCount, 100000})
        EXPECT_EQ(host::sdlinput::keyCode(scancode, 0), 0) << scancode;
}

TEST(KeyMap, StickAxisRangeAndDeadZone) {
    struct Case {
        int32_t raw;
        int32_t expected;
    } cases[] = {
        {0, 0},          {3276, 0},        {-3276, 0},     {3277, 0},   {3278, 0}, {32767, 1000},
        {-32767, -1000}, {-32768, -1000},  {16384, 444},   {-16384, -444},
    };
    for (const Case& c : cases) EXPECT_EQ(host::sdlinput::axisValue(c.raw), c.expected) << "raw " << c.raw;
    // Monotone over the whole travel, so a threshold is crossed exactly once.
    int32_t last = -1000;
    for (int32_t raw = -32768; raw <= 32767; ++raw) {
        const int32_t v = host::sdlinput::axisValue(raw);
        ASSERT_GE(v, last) << "raw " << raw;
        last = v;
    }
}

} // namespace

namespace {

// The SDL devices without a window of ours: nothing has the keyboard focus, so nothing reads as down.
TEST(SdlInput, WithoutTheFocusNothingIsDown) {
    std::unique_ptr<host::Input> input = host::makeInput(host::Mode::Real);
    ASSERT_EQ(input->open(), host::OpenFailure::None);
    uint8_t keys[256];
    std::fill(std::begin(keys), std::end(keys), 0x80);
    EXPECT_FALSE(input->readKeyboard(keys));
    EXPECT_EQ(std::count(std::begin(keys), std::end(keys), 0), 256);
    host::JoystickState stick;
    stick.x = 5;
    EXPECT_FALSE(input->readJoystick(input->joysticks().size(), stick)) << "an index past the last joystick";
    EXPECT_EQ(stick.x, 0);
    input->close();
    EXPECT_EQ(input->open(), host::OpenFailure::None) << "the devices can be opened again";
    input->close();
}

} // namespace
