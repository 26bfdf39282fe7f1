// host::Audio on our mixer, with the mixer state under one lock: commands come from the main thread,
// the pull from the device's thread (or from a test).
#pragma once
#include <mutex>

#include "host/Audio.h"
#include "host/audio/Mixer.h"

namespace host {

class MixerAudio : public Audio {
public:
    void setMusicVolume(long volume, uint32_t milliseconds) override;
    void queueMusic(Sound sound, uint32_t repeats) override;
    void playEffect(Sound sound, EffectBus bus) override;
    void stop(const Sound& sound) override;
    void stopAll() override;
    void setSecondBusEffects(BusEffects effects) override;
    Status status() override;

protected:
    void render(float* out, size_t frames);

private:
    std::mutex lock;
    Mixer mixer;
};

// The offline device: nothing plays until a test pulls the mix.
class HeadlessAudio : public MixerAudio {
public:
    // The next `frames` stereo frames, interleaved.
    std::vector<float> pull(size_t frames);
    void pull(float* out, size_t frames) { render(out, frames); }
};

// The SDL2 audio device; when none can be opened it stays silent and the game runs on.
class SdlAudio : public MixerAudio {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool opened() const { return device != 0; }

private:
    static void callback(void* self, uint8_t* stream, int length);
    uint32_t device = 0;
    bool subsystem = false;
};

} // namespace host
