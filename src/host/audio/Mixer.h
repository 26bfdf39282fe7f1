// The mixer core: the music queue on the music bus, one-shot voices on two effect buses, the second
// bus through reverb (and echo). Pulled in blocks of interleaved stereo float; not thread-safe by
// itself (MixerAudio guards it).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "host/Audio.h"
#include "host/audio/Effects.h"

namespace host {

class Mixer {
public:
    // DirectMusic-like limits: 32 channels a path; the oldest voice gives way to a new one.
    static constexpr size_t voicesPerBus = 32;
    static constexpr size_t maxQueued = 64;

    void setMusicVolume(long volume, uint32_t milliseconds);
    void queueMusic(Sound sound, uint32_t repeats);
    void playEffect(Sound sound, EffectBus bus);
    void stop(const SoundData* sound);
    void stopAll();
    void setSecondBusEffects(BusEffects effects);
    Audio::Status status() const;

    // Writes `frames` stereo frames (overwriting `out`).
    void render(float* out, size_t frames);

private:
    struct Queued {
        Sound sound;
        uint32_t repeatsLeft;
        size_t position = 0;
    };
    struct Voice {
        Sound sound;
        size_t position = 0;
    };
    void renderMusic(float* out, size_t frames);
    float musicGain();

    std::deque<Queued> music;
    std::vector<Voice> voices[2];
    // Volume in hundredths of a decibel; a fade moves it linearly by `volumeStep` a frame.
    double volume = 0, volumeTarget = 0, volumeStep = 0;
    size_t fadeFramesLeft = 0;
    double cachedVolume = 1e9;
    float cachedGain = 1;
    BusEffects effects = BusEffects::Reverb;
    Reverb reverb;
    Echo echo;
    std::vector<float> bus2;
};

} // namespace host
