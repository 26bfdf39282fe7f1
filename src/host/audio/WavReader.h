// Our own RIFF WAVE reader: PCM 8/16-bit, mono or stereo, any rate from 1000 to 192000 Hz,
// converted once to the mixer's stereo 16-bit at 44.1 kHz. Every size is checked before it is trusted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/Audio.h"

namespace host::wav {

// The longest sound we agree to hold, so that a hostile header cannot ask for gigabytes.
constexpr size_t maxFrames = size_t(audioRate) * 60 * 10;

// False (with a reason) for anything that is not a sound we can play.
bool decode(const uint8_t* data, size_t size, SoundData* out, std::string* error);

} // namespace host::wav
