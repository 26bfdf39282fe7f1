// The frame word of the menu screens (directions while held, buttons on the frame they go down) and
// their key repeat, shared by the records viewer and the music room.
#pragma once
#include <cstdint>

#include "core/Singleton.h"
#include "platform/Input.h"

namespace menuinput {

constexpr uint32_t kButtons = InputBits::Shot | InputBits::SubShot | InputBits::Bomb | InputBits::WpnSwap | InputBits::Start;
// DirectInput key code of Escape; screens test it as a held key.
constexpr uint8_t kEscapeKey = 1;

inline uint32_t frameWord() {
    const smart_ptr<CControler> pad = singleton<CInput>::get()->getControler();
    return (pad->held & ~kButtons) | (pad->pressed & kButtons);
}

inline bool escapeDown() { return (singleton<CInput>::get()->keyState[kEscapeKey] & 0x80u) != 0; }

// A held direction acts on its first frame, then once every reload + 1 frames.
inline void repeat(uint32_t& word, uint32_t bit, uint32_t& counter, uint32_t reload) {
    if (!(word & bit)) {
        counter = 0;
    } else if (counter != 0) {
        --counter;
        word &= ~bit;
    } else {
        counter = reload;
    }
}

} // namespace menuinput
