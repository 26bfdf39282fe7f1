/*
 * Forwards each call to the mixer while holding one mutex, so a command falls between two rendered
 * blocks and never inside one. The mutex isn't recursive: code running under it must not call back
 * into these methods.
 */
#include "host/audio/MixerAudio.h"

namespace host {

void MixerAudio::setMusicVolume(long volume, uint32_t milliseconds) {
    std::lock_guard<std::mutex> hold(lock);
    mixer.setMusicVolume(volume, milliseconds);
}
void MixerAudio::queueMusic(Sound sound, uint32_t repeats) {
    std::lock_guard<std::mutex> hold(lock);
    mixer.queueMusic(std::move(sound), repeats);
}
void MixerAudio::playEffect(Sound sound, EffectBus bus) {
    std::lock_guard<std::mutex> hold(lock);
    mixer.playEffect(std::move(sound), bus);
}
void MixerAudio::stop(const Sound& sound) {
    // A null sound names nothing to stop, so the lock isn't taken.
    if (!sound) return;
    std::lock_guard<std::mutex> hold(lock);
    mixer.stop(sound.get());
}
void MixerAudio::stopAll() {
    std::lock_guard<std::mutex> hold(lock);
    mixer.stopAll();
}
void MixerAudio::setSecondBusEffects(BusEffects effects) {
    std::lock_guard<std::mutex> hold(lock);
    mixer.setSecondBusEffects(effects);
}
Audio::Status MixerAudio::status() {
    std::lock_guard<std::mutex> hold(lock);
    return mixer.status();
}
void MixerAudio::render(float* out, size_t frames) {
    std::lock_guard<std::mutex> hold(lock);
    mixer.render(out, frames);
}

std::vector<float> HeadlessAudio::pull(size_t frames) {
    // Two floats a frame, left then right; render() overwrites them all.
    std::vector<float> out(2 * frames);
    render(out.data(), frames);
    return out;
}

} // namespace host
