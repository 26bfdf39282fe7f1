// One frame of the backgrounds of stages 1, 2 and 5 (update and draw, on the recording device whose
// record is dropped every frame), run from the game's own directory so the meshes and textures are
// the real ones. All per-frame work is in place; the goal is well under 0.2 ms each. Also the load
// of one mesh file, which happens only when a stage starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "core/Log.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Mesh.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

// Runs in the game's directory while it lives, then returns to where the other benchmarks run.
struct InGameDir {
    char previous[4096] = {};
    InGameDir() {
        if (!getcwd(previous, sizeof previous)) previous[0] = 0;
        if (chdir(QS_GAME_DIR) != 0) previous[0] = 0;
    }
    ~InGameDir() {
        if (previous[0] && chdir(previous) != 0) previous[0] = 0;
    }
};

void openDevice() {
    logfile::setPath("/dev/null");
    host::install(host::Mode::Headless);
    host::window().create(host::WindowDesc{"bench", 640, 480, false});
    DeviceSettings settings;
    settings.fullscreen = 0;
    singleton<CDG>::replace(new CDG(settings));
}

void meshBackgroundFrame(benchmark::State& state) {
    InGameDir dir;
    openDevice();
    auto& gpu = static_cast<host::HeadlessGpu&>(host::gpu());
    {
        BackFieldCtrl ctrl(static_cast<uint16_t>(state.range(0)), true);
        for (int i = 0; i < state.range(1); ++i) ctrl.nextPhase();
        for (auto _ : state) {
            ctrl.update();
            ctrl.draw();
            gpu.clearRecord();
        }
    }
    singleton<CDG>::release();
}
// Stage 5 at phase 4 draws mountains, ground and canyon together: its heaviest frame.
BENCHMARK(meshBackgroundFrame)->Args({1, 0})->Args({2, 5})->Args({5, 0})->Args({5, 4});

void meshLoad(benchmark::State& state) {
    InGameDir dir;
    openDevice();
    for (auto _ : state) {
        std::unique_ptr<CMesh> loaded, sorted;
        CMesh::loadFromX("./img/mt02.x", meshflag::Managed, singleton<CDG>::get()->device, loaded);
        if (loaded) loaded->optimize(meshflag::OptimizeAttrSort, sorted);
        benchmark::DoNotOptimize(sorted);
    }
    singleton<CDG>::release();
}
BENCHMARK(meshLoad);

} // namespace
