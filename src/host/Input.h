// Keyboard and joysticks as snapshots: the keyboard as 256 bytes indexed by DirectInput key code
// (bit 0x80 = down), each joystick as its buttons and two stick axes in -1000..1000.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct JoystickState {
    int32_t x = 0; // -1000..1000 after the 10% dead zone
    int32_t y = 0;
    std::array<uint8_t, 32> buttons{}; // bit 0x80 = down
};

struct JoystickInfo {
    std::string instanceName; // UTF-8
    std::string productName;  // UTF-8
    int axes = 2;
    bool opened = true; // false when the device was seen but could not be opened
};

// The step at which opening the devices failed, in the order they are opened.
enum class OpenFailure {
    None,
    Input,          // no input system at all
    Keyboard,       // no keyboard device
    KeyboardMode,   // the keyboard cannot be shared with other programs
    KeyboardFormat, // the keyboard state cannot be read as key codes
    JoystickList,   // the attached joysticks cannot be listed
};

class Input {
public:
    virtual ~Input() = default;
    virtual OpenFailure open() = 0;
    virtual void close() = 0;
    virtual std::vector<JoystickInfo> joysticks() const = 0;
    // False when the device cannot be read now (the window lacks the focus, the stick was unplugged).
    virtual bool readKeyboard(uint8_t state[256]) = 0;
    virtual bool readJoystick(size_t index, JoystickState& state) = 0;
};

// Headless: the test sets the snapshot.
class HeadlessInput : public Input {
public:
    OpenFailure open() override { return failOpen; }
    void close() override {}
    std::vector<JoystickInfo> joysticks() const override { return sticks; }
    bool readKeyboard(uint8_t state[256]) override;
    bool readJoystick(size_t index, JoystickState& state) override;

    void press(uint8_t code) { keys[code] = 0x80; }
    void releaseKey(uint8_t code) { keys[code] = 0; }
    void releaseAll() { keys.fill(0); }

    OpenFailure failOpen = OpenFailure::None;
    bool focus = true;
    std::array<uint8_t, 256> keys{};
    std::vector<JoystickInfo> sticks;
    std::vector<JoystickState> stickStates;
};

} // namespace host
