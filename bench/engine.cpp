// The engine's own cost: an idle frame of the logo screen on the headless device, and start-up to the
// first presented frame on the real OpenGL device (SDL's offscreen driver).
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>

#include "scene/SceneManager.h"
#include "screens/LogoScene.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {
// <chrono> cannot be compiled with CP932 literals (its unit suffixes hold a micro sign).
double secondsNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The game's data, linked into a fresh directory of its own: the services read their settings and
// records from there.
struct GameDirectory : bench::WorkDirectory {
    GameDirectory() : WorkDirectory("engine") {
        for (const char* sub : {"img", "snd", "bgm", "dat"}) linkGameData(sub);
    }
};

void IdleLogoFrame(benchmark::State& state) {
    GameDirectory game;
    if (!game.entered()) {
        state.SkipWithError("no game directory");
        return;
    }
    bench::Services services;
    services.createAll();
    SceneManager manager;
    // Hold the logo in its settled picture so it never hands over.
    auto* logo = dynamic_cast<LogoScene*>(manager.getSceneStack().back().scene.raw());
    for (auto _ : state) {
        logo->frame = 100;
        manager.poll();
        manager.update();
        manager.applyRequest();
        manager.render(60);
    }
}
QS_BENCHMARK(IdleLogoFrame)->Unit(benchmark::kMicrosecond);

void StartupToFirstFrame(benchmark::State& state) {
    GameDirectory game;
    if (!game.entered()) {
        state.SkipWithError("no game directory");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        bench::Services services(host::Mode::Real);
        const double start = secondsNow();
        services.createAll();
        SceneManager manager;
        manager.poll();
        manager.update();
        manager.applyRequest();
        manager.render(0);
        state.SetIterationTime(secondsNow() - start);
    }
}
QS_BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace


