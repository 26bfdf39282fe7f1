// One frame of the backgrounds of stages 1, 2 and 5 (update and draw, on the recording device whose
// record is dropped every frame), run on the game's own files so the meshes and textures are
// the real ones. All per-frame work is in place; the goal is well under 0.2 ms each. Also the load
// of one mesh file, which happens only when a stage starts.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "core/Singleton.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Mesh.h"
#include "stage/background/BackFieldCtrl.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {

// The game's pictures and meshes, linked into a fresh directory of its own, and the recording device.
struct MeshWorld {
    MeshWorld() : place("meshes") { place.linkGameData("img"); }
    void start() {
        if (!place.entered()) throw std::runtime_error("no directory of its own");
        services.createDevice();
    }
    bench::WorkDirectory place;
    bench::Services services;
};

void meshBackgroundFrame(benchmark::State& state) {
    MeshWorld world;
    world.start();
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
}
// Stage 5 at phase 4 draws mountains, ground and canyon together: its heaviest frame.
QS_BENCHMARK(meshBackgroundFrame)->Args({1, 0})->Args({2, 5})->Args({5, 0})->Args({5, 4});

void meshLoad(benchmark::State& state) {
    MeshWorld world;
    world.start();
    for (auto _ : state) {
        std::unique_ptr<CMesh> loaded, sorted;
        CMesh::loadFromX("./img/mt02.x", meshflag::Managed, singleton<CDG>::get()->device, loaded);
        if (loaded) loaded->optimize(meshflag::OptimizeAttrSort, sorted);
        benchmark::DoNotOptimize(sorted);
    }
}
QS_BENCHMARK(meshLoad);

} // namespace
