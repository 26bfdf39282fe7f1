// SDL scancodes to DirectInput key codes and SDL stick axes to the game's range, without SDL's header
// so tests can check them.
#pragma once
#include <cstdint>

namespace host::sdlinput {
constexpr int scancodeCount = 512; // SDL_NUM_SCANCODES

// The DirectInput code of a physical key, 0 when it has none. `layoutKey` is the character the key
// types in the current layout (SDL_GetKeyFromScancode): a Japanese layout's ^, @ and : keys have codes
// of their own, as they did under DirectInput.
uint8_t keyCode(int scancode, int32_t layoutKey);

// An SDL axis (-32768..32767) in -1000..1000 with a dead zone of a tenth of the range around the centre;
// the rest of the travel is stretched over the whole range, so full deflection still reads 1000.
int32_t axisValue(int32_t raw);
}
