/*
 * Mixes queued music and one-shot effects into blocks of stereo float. render() writes the music
 * into the output, adds first-bus voices to it and second-bus voices to a scratch buffer, runs
 * that buffer through the reverb and perhaps the echo, then sums and clamps. The other public
 * methods change or report the queue, the voices and the fade that render() works from.
 */
#include "host/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {
constexpr float sampleScale = 1.0f / 32768.0f;
constexpr long silence = -9600;
}

// A fade starts from the volume reached so far, even in the middle of an earlier fade. From 0 to
// -9600 over 1000 ms is 44100 frames of about -0.218 each.
void Mixer::setMusicVolume(long target, uint32_t milliseconds) {
    target = std::clamp(target, silence, 0L);
    size_t frames = size_t(uint64_t(milliseconds) * audioRate / 1000);
    volumeTarget = double(target);
    if (frames == 0) {
        volume = volumeTarget;
        fadeFramesLeft = 0;
        return;
    }
    volumeStep = (volumeTarget - volume) / double(frames);
    fadeFramesLeft = frames;
}

// repeats counts the plays after the first, so 2 gives three in all. A null sound, or one that
// finds the queue full, is dropped.
void Mixer::queueMusic(Sound sound, uint32_t repeats) {
    if (!sound || music.size() >= maxQueued) return;
    music.push_back(Queued{std::move(sound), repeats});
}

void Mixer::playEffect(Sound sound, EffectBus bus) {
    if (!sound || sound->frameCount() == 0) return;
    auto& list = voices[bus == EffectBus::Second ? 1 : 0];
    // New voices go to the back, so the first is the oldest.
    if (list.size() >= voicesPerBus) list.erase(list.begin());
    list.push_back(Voice{std::move(sound)});
}

void Mixer::stop(const SoundData* sound) {
    std::erase_if(music, [&](const Queued& q) { return q.sound.get() == sound; });
    for (auto& list : voices) std::erase_if(list, [&](const Voice& v) { return v.sound.get() == sound; });
}

void Mixer::stopAll() {
    music.clear();
    for (auto& list : voices) list.clear();
}

void Mixer::setSecondBusEffects(BusEffects e) {
    effects = e;
    reverb.clear();
    echo.clear();
}

Audio::Status Mixer::status() const {
    Audio::Status s;
    s.musicQueued = music.size();
    if (!music.empty()) s.musicPlaying = music.front().sound;
    s.voices[0] = voices[0].size();
    s.voices[1] = voices[1].size();
    s.musicVolume = long(volumeTarget);
    s.effects = effects;
    return s;
}

float Mixer::musicGain() {
    if (fadeFramesLeft > 0) {
        // The last step lands on the target itself, so rounding in the steps leaves no offset.
        if (--fadeFramesLeft == 0)
            volume = volumeTarget;
        else
            volume += volumeStep;
    }
    if (volume != cachedVolume) {
        cachedVolume = volume;
        // Hundredths of a decibel to amplitude: -600 gives 10^-0.3, about 0.5, and the floor of
        // -9600 gives exactly zero.
        cachedGain = volume <= double(silence) ? 0.0f : float(std::pow(10.0, volume / 2000.0));
    }
    return cachedGain;
}

void Mixer::renderMusic(float* out, size_t frames) {
    for (size_t n = 0; n < frames; ++n) {
        float gain = musicGain();
        // The next entry takes over in the very frame the previous one ends: no gap, no overlap.
        while (!music.empty()) {
            Queued& q = music.front();
            size_t length = q.sound->frameCount();
            if (q.position < length) break;
            if (length > 0 && q.repeatsLeft > 0) {
                if (q.repeatsLeft != repeatForever) --q.repeatsLeft;
                q.position = 0;
                break;
            }
            music.pop_front();
        }
        if (music.empty()) {
            // The fade still runs while nothing plays.
            for (size_t m = n + 1; m < frames; ++m) musicGain();
            return;
        }
        Queued& q = music.front();
        const int16_t* s = q.sound->samples.data() + 2 * q.position++;
        out[2 * n] += s[0] * sampleScale * gain;
        out[2 * n + 1] += s[1] * sampleScale * gain;
    }
}

void Mixer::render(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    renderMusic(out, frames);
    bus2.assign(2 * frames, 0.0f);
    float* targets[2] = {out, bus2.data()};
    for (int b = 0; b < 2; ++b) {
        for (Voice& v : voices[b]) {
            const SoundData& d = *v.sound;
            // Finished voices are erased after each block and empty sounds are refused, so
            // position stays below frameCount() and the subtraction can't wrap.
            size_t count = std::min(frames, d.frameCount() - v.position);
            const int16_t* s = d.samples.data() + 2 * v.position;
            float* t = targets[b];
            for (size_t i = 0; i < 2 * count; ++i) t[i] += s[i] * sampleScale;
            v.position += count;
        }
        std::erase_if(voices[b], [](const Voice& v) { return v.position >= v.sound->frameCount(); });
    }
    // Runs even when no voice plays, so the tail of the last one rings out.
    reverb.process(bus2.data(), frames);
    if (effects == BusEffects::ReverbEcho) echo.process(bus2.data(), frames);
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] + bus2[i], -1.0f, 1.0f);
}

} // namespace host
