// The sound card: a music bus and two effect buses fed by our own mixer (host/audio/Mixer.h).
// Sounds are decoded once at load and shared by every voice that plays them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

constexpr int audioRate = 44100;
// A repeat count that never runs out.
constexpr uint32_t repeatForever = 0xFFFFFFFFu;

// Interleaved stereo 16-bit frames at audioRate.
struct SoundData {
    std::vector<int16_t> samples;
    size_t frameCount() const { return samples.size() / 2; }
};
using Sound = std::shared_ptr<const SoundData>;

enum class EffectBus { First, Second };
enum class BusEffects { Reverb, ReverbEcho };

class Audio {
public:
    virtual ~Audio() = default;

    // Reads and decodes a WAV file; null when it is missing or damaged (the reason in *error).
    Sound load(const std::string& path, std::string* error = nullptr);

    // Music volume in hundredths of a decibel (0 full, -9600 silence), reached over `milliseconds`.
    virtual void setMusicVolume(long volume, uint32_t milliseconds) = 0;
    // Appends a sound to the music queue: it starts when everything queued before it has ended and
    // plays 1 + repeats times (repeatForever: without end).
    virtual void queueMusic(Sound sound, uint32_t repeats) = 0;
    // A one-shot play; plays of one sound overlap.
    virtual void playEffect(Sound sound, EffectBus bus) = 0;
    // Ends every play and queue entry of the sound now.
    virtual void stop(const Sound& sound) = 0;
    virtual void stopAll() = 0;
    // The effects of the second bus; switching clears their tails.
    virtual void setSecondBusEffects(BusEffects effects) = 0;

    // What plays now, for tests and diagnostics.
    struct Status {
        size_t musicQueued = 0;
        Sound musicPlaying;  // the front of the music queue, or null
        size_t voices[2] = {0, 0};
        long musicVolume = 0;  // where the volume is heading
        BusEffects effects = BusEffects::Reverb;
    };
    virtual Status status() = 0;
};

} // namespace host
