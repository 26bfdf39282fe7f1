// The real sound card: an SDL2 audio device whose callback pulls our mixer.
#include <SDL.h>
#include <cstdio>

#include "host/audio/MixerAudio.h"

namespace host {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); running silent\n", SDL_GetError());
        return;
    }
    subsystem = true;
    SDL_AudioSpec want{};
    want.freq = audioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, our mixer stays at 44.1 kHz stereo.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::fprintf(stderr, "audio: no sound device (%s); running silent\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, uint8_t* stream, int length) {
    static_cast<SdlAudio*>(self)->render(reinterpret_cast<float*>(stream), size_t(length) / (2 * sizeof(float)));
}

} // namespace host
