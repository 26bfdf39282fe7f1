// The device reader: the keyboard and every joystick found at start-up, as one snapshot a frame.
#pragma once
#include <cstdint>
#include <vector>

#include "host/Input.h"

struct InputCode;

class CDI {
public:
    // The keyboard's device number in an InputCode; joysticks are numbered from 0 in the order found.
    static constexpr uint8_t keyboardDevice = 255;
    static constexpr uint8_t stickLeft = 128;
    static constexpr uint8_t stickRight = 129;
    static constexpr uint8_t stickUp = 130;
    static constexpr uint8_t stickDown = 131;
    static constexpr size_t maxJoysticks = 128;

    // The instance handle of the original platform has no meaning here; it is accepted and unused.
    explicit CDI(void* instance = nullptr);
    virtual ~CDI();
    CDI(const CDI&) = delete;
    CDI& operator=(const CDI&) = delete;

    void poll();
    bool isDown(const InputCode& code) const;
    // The first input down in search order (keyboard codes upwards, then each joystick); false when none.
    bool findPressed(InputCode* out) const;
    void acquire(bool on);

    size_t joystickCount() const { return joysticks.size(); }

    // Keyboard snapshot of the last poll, by DirectInput key code (bit 0x80 = down); screens read it raw.
    uint8_t keyState[256] = {};

private:
    host::Input* device = nullptr;
    // Index of each usable joystick in the host's list; an InputCode device number indexes this.
    std::vector<size_t> joysticks;
    std::vector<host::JoystickState> joyStates;
};
