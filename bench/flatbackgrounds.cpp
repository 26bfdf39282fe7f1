// One frame of the backgrounds of stages 3, 4 and 6 (update and draw, on the recording device whose
// record is dropped every frame). All their work is in place in fixed arrays; the goal is a small
// share of a frame, well under 0.2 ms each.
#include <benchmark/benchmark.h>

#include "host/headless/HeadlessGpu.h"
#include "stage/background/BackFieldCtrl.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {

void flatBackgroundFrame(benchmark::State& state) {
    bench::WorkDirectory place("flat"); // no pictures here: their misses go to a log that goes nowhere
    if (!place.entered()) {
        state.SkipWithError("no directory of its own");
        return;
    }
    bench::Services services;
    services.createDevice();
    auto& gpu = static_cast<host::HeadlessGpu&>(host::gpu());
    {
        BackFieldCtrl ctrl(static_cast<uint16_t>(state.range(0)), true);
        for (int i = 0; i < 4; ++i) ctrl.nextPhase();
        for (auto _ : state) {
            ctrl.update();
            ctrl.draw();
            gpu.clearRecord();
        }
    }
}
QS_BENCHMARK(flatBackgroundFrame)->Arg(3)->Arg(4)->Arg(6);

} // namespace
