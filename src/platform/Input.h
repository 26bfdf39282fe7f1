// The nine virtual keys of the game, their bindings in ./config.dat, the controller that turns them
// into held and pressed words each frame, and the input singleton that owns it.
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"
#include "platform/DI.h"

// One physical input: device 255 is the keyboard (code = DirectInput key code), any other device is a
// joystick in the order found (code 0..31 a button, 128..131 the stick left, right, up, down).
struct InputCode {
    uint8_t device;
    uint8_t code;
    bool operator==(const InputCode&) const = default;
};
static_assert(sizeof(InputCode) == 2);

enum VirtualKey : uint32_t {
    VK_UP = 0,
    VK_DOWN = 1,
    VK_LEFT = 2,
    VK_RIGHT = 3,
    VK_SHOT = 4,
    VK_SUBSHOT = 5,
    VK_BOMB = 6,
    VK_WPNSWAP = 7,
    VK_START = 8,
    VK_COUNT = 9,
};

// Bit = 1 << virtual key.
namespace InputBits {
constexpr uint32_t Up = 0x1;
constexpr uint32_t Down = 0x2;
constexpr uint32_t Left = 0x4;
constexpr uint32_t Right = 0x8;
constexpr uint32_t Shot = 0x10;
constexpr uint32_t SubShot = 0x20;
constexpr uint32_t Bomb = 0x40;
constexpr uint32_t WpnSwap = 0x80;
constexpr uint32_t Start = 0x100;
} // namespace InputBits

class CControler {
public:
    static constexpr const char* fileName = "./config.dat";
    static constexpr size_t fileSize = 18;

    CControler(CDI* input, uint32_t player);
    virtual ~CControler() = default;

    // Once a frame, after CDI::poll.
    void update();
    InputCode getKey(int virtualKey) const;
    void setKey(int virtualKey, InputCode code);
    void load();
    void save();

    CDI* input;
    uint32_t pressed = 0; // InputBits that went down this frame
    uint32_t held = 0;    // InputBits down now
    InputCode bindings[VK_COUNT];
    uint32_t player;
};

// The default binding of each virtual key: Up, Down, Left, Right, F, D, S, A, Enter.
extern const InputCode defaultBindings[VK_COUNT];

class CInput : public CDI {
public:
    explicit CInput(void* instance = nullptr);
    ~CInput() override;

    smart_ptr<CControler> getControler() const { return controler; }

private:
    smart_ptr<CControler> controler;
};

// Printable names of the keyboard codes for the key configuration; codes without a name are empty.
class KeyNameTable {
public:
    static constexpr int count = 256;
    static constexpr int nameSize = 16;

    KeyNameTable();
    // Never null; the empty string for a code without a name.
    const char* get(uint8_t code) const { return names[code]; }

    char names[count][nameSize];
};
