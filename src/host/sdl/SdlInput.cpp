// The keyboard and joysticks on SDL2. The keyboard state is the one SDL keeps from the window's event
// pump; nothing reads as down while our window lacks the keyboard focus.
#include <SDL.h>
#include <cstring>
#include <memory>

#include "host/Input.h"
#include "host/sdl/SdlKeyMap.h"

namespace host {
namespace {

// A stick's place in the list is its identity: the index into joysticks() is the index
// readJoystick takes, and it holds until the next open or close.
class SdlInput : public Input {
public:
    ~SdlInput() override { close(); }

    OpenFailure open() override {
        // Starting from a closed state lets open be called again without listing sticks twice or
        // taking a second reference on the joystick subsystem.
        close();
        // The keyboard is SDL's own from the window's event pump; only the joysticks need a subsystem.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return OpenFailure::JoystickList;
        joystickReady = true;
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            Stick stick;
            stick.handle = SDL_JoystickOpen(i);
            // A stick that would not open can still be named by its device index; either call may
            // return null, which becomes an empty name.
            const char* name = stick.handle ? SDL_JoystickName(stick.handle) : SDL_JoystickNameForIndex(i);
            stick.info.instanceName = name ? name : "";
            // A GUID prints as 32 hex digits, plus the terminating zero.
            char guid[33] = {};
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
            stick.info.productName = guid;
            stick.info.opened = stick.handle != nullptr;
            stick.info.axes = stick.handle ? SDL_JoystickNumAxes(stick.handle) : 0;
            // A stick that failed to open is listed too, with a null handle and no axes, so
            // callers have to check info.opened.
            sticks.push_back(stick);
        }
        return OpenFailure::None;
    }

    void close() override {
        // The handles belong to the joystick subsystem, so they are closed before it is shut down.
        for (Stick& s : sticks)
            if (s.handle) SDL_JoystickClose(s.handle);
        sticks.clear();
        if (joystickReady) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        joystickReady = false;
    }

    std::vector<JoystickInfo> joysticks() const override {
        std::vector<JoystickInfo> out;
        for (const Stick& s : sticks) out.push_back(s.info);
        return out;
    }

    bool readKeyboard(uint8_t state[256]) override {
        // Clearing comes before every early return, so a false result also leaves all keys up.
        std::memset(state, 0, 256);
        if (!focused()) return false;
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        if (!keys) return false;
        for (int scancode = 0; scancode < count && scancode < sdlinput::scancodeCount; ++scancode) {
            if (!keys[scancode]) continue;
            const uint8_t code =
                sdlinput::keyCode(scancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
            // Codes are only ever set here, so if two scancodes share one code, either key holds
            // it down. Code 0 means the key has none and is skipped.
            if (code) state[code] = 0x80;
        }
        return true;
    }

    bool readJoystick(size_t index, JoystickState& state) override {
        state = JoystickState{};
        if (!focused() || index >= sticks.size()) return false;
        SDL_Joystick* j = sticks[index].handle;
        // An unplugged stick keeps its slot and reads as centred with nothing pressed, so the
        // indices of the others don't shift.
        if (!j || !SDL_JoystickGetAttached(j)) return false;
        state.x = sdlinput::axisValue(SDL_JoystickGetAxis(j, 0));
        state.y = sdlinput::axisValue(SDL_JoystickGetAxis(j, 1));
        const int buttons = SDL_JoystickNumButtons(j);
        for (int b = 0; b < buttons && b < 32; ++b) state.buttons[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
        return true;
    }

private:
    struct Stick {
        SDL_Joystick* handle = nullptr;
        JoystickInfo info;
    };

    static bool focused() { return SDL_GetKeyboardFocus() != nullptr; }

    std::vector<Stick> sticks;
    bool joystickReady = false;
};

} // namespace

std::unique_ptr<Input> makeSdlInput() { return std::make_unique<SdlInput>(); }

} // namespace host
