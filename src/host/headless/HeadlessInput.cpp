/*
 * Answers input polls from stored key and stick states, failing without focus and leaving the
 * caller's output untouched on failure.
 */
#include <cstring>

#include "host/Input.h"

namespace host {

bool HeadlessInput::readKeyboard(uint8_t state[256]) {
    if (!focus) return false;
    std::memcpy(state, keys.data(), 256);
    return true;
}

bool HeadlessInput::readJoystick(size_t index, JoystickState& state) {
    if (!focus || index >= stickStates.size()) return false;
    state = stickStates[index];
    return true;
}

} // namespace host
