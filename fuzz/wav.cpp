// A WAV file as anything: decoding must neither crash nor read past the bytes, and what it accepts
// must play through the mixer.
#include <cstdint>
#include <memory>

#include "host/audio/MixerAudio.h"
#include "host/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto sound = std::make_shared<host::SoundData>();
    std::string error;
    if (!host::wav::decode(data, size, sound.get(), &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (sound->samples.size() % 2 != 0 || sound->frameCount() > host::wav::maxFrames) __builtin_trap();
    host::HeadlessAudio audio;
    audio.queueMusic(sound, 1);
    audio.playEffect(sound, host::EffectBus::Second);
    audio.pull(512);
    return 0;
}
