/*
 * Picks the audio backend: SdlAudio for Mode::Real, HeadlessAudio for any other mode.
 */
#include <memory>

#include "host/Audio.h"
#include "host/Host.h"
#include "host/audio/MixerAudio.h"

namespace host {
std::unique_ptr<Audio> makeAudio(Mode mode) {
    if (mode == Mode::Real) return std::make_unique<SdlAudio>();
    return std::make_unique<HeadlessAudio>();
}
} // namespace host
