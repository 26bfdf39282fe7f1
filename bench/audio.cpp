// The mixer's cost per device block (1024 frames, 23 ms of sound) under a heavy play load, and the
// cost of loading a music track. A block must mix in a small fraction of its own duration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/AtomicFile.h"
#include "host/audio/MixerAudio.h"
#include "host/audio/WavReader.h"
#include "Guarded.h"

namespace {
host::Sound tone(int frames) {
    auto d = std::make_shared<host::SoundData>();
    d->samples.resize(size_t(frames) * 2);
    for (size_t i = 0; i < d->samples.size(); ++i) d->samples[i] = int16_t((i * 37) % 20000 - 10000);
    return d;
}

// Music playing, both effect buses full (32 plays each), the second through reverb and echo.
void BM_MixBlockFullLoad(benchmark::State& state) {
    host::HeadlessAudio audio;
    audio.setSecondBusEffects(host::BusEffects::ReverbEcho);
    audio.queueMusic(tone(44100), host::repeatForever);
    host::Sound effect = tone(44100 * 60);
    for (int i = 0; i < 32; ++i) {
        audio.playEffect(effect, host::EffectBus::First);
        audio.playEffect(effect, host::EffectBus::Second);
    }
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        audio.pull(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
QS_BENCHMARK(BM_MixBlockFullLoad);

// The usual load: music and a few effects.
void BM_MixBlockTypical(benchmark::State& state) {
    host::HeadlessAudio audio;
    audio.queueMusic(tone(44100), host::repeatForever);
    host::Sound effect = tone(44100 * 60);
    for (int i = 0; i < 4; ++i) audio.playEffect(effect, host::EffectBus::First);
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        audio.pull(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
QS_BENCHMARK(BM_MixBlockTypical);

// Decoding a stage loop as the stage constructor does.
void BM_DecodeStageLoop(benchmark::State& state) {
    std::string bytes;
    if (!atomicfile::readAll(std::string(QS_GAME_DIR) + "/bgm/bgm011.wav", &bytes)) {
        state.SkipWithError("bgm011.wav not built");
        return;
    }
    for (auto _ : state) {
        host::SoundData out;
        std::string error;
        bool ok = host::wav::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &out, &error);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
QS_BENCHMARK(BM_DecodeStageLoop)->Unit(benchmark::kMillisecond);
} // namespace
