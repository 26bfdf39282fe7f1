// The play simulation's speed: one frame of a stage whose eight pools are all full, and a whole
// eight-minute replay's worth of frames of a busy stage, both on the headless host.
#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "stage/Stage.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {

// The benchmark stage's compiled scripts and the backgrounds' meshes, laid out as the game reads them
// in a fresh directory of its own; false, with the benchmark skipped, when the scripts are not built.
bool layOut(benchmark::State& state, bench::WorkDirectory& place) {
    if (!place.entered() || !place.installScripts("bench")) {
        state.SkipWithError("the benchmark stage's scripts are not built");
        return false;
    }
    place.installMeshes();
    return true;
}

class BenchStage : public Stage {
public:
    explicit BenchStage(PlayerStatus* s) : Stage(smart_ptr<ReplayData>(), s, -2) {}
    // Sways across the field with the shot held.
    void getInput(uint32_t* input) override {
        ++frame;
        *input = 0x10 | ((frame / 60) % 2 ? 0x4 : 0x8) | (frame % 240 == 0 ? 0x20 : 0);
    }
    void onClear() override {}
    uint32_t frame = 0;
};

constexpr int32_t px(int32_t v) { return v * 256; }

// Tops every pool up to its capacity, spread over the field so that few records meet.
void fill(BenchStage& s, uint32_t round) {
    s.stageFrames = 1000;
    s.status->bombStock.count = 1000000;
    for (uint32_t i = 0; !s.enemies.full(); ++i) {
        EnemySpawn e;
        e.x = px(20 + static_cast<int32_t>((i * 37 + round) % 350));
        e.y = px(20 + static_cast<int32_t>((i * 53) % 200));
        s.addEnemy(e);
    }
    for (uint32_t i = 0; !s.bullets.full(); ++i) {
        BulletSpawn b;
        b.type = static_cast<uint16_t>(10 + i % 40);
        b.x = px(10 + static_cast<int32_t>((i * 7) % 370));
        b.y = px(230 + static_cast<int32_t>((i * 13) % 60));
        b.speed = 64;
        b.angle = static_cast<int32_t>(i * 97) << 8;
        s.addBullet(b);
    }
    for (uint32_t i = 0; !s.lasers.full(); ++i)
        s.addLaser(LaserSpawn{static_cast<uint16_t>(i % 2), px(10 + static_cast<int32_t>(i) * 11), px(10), 100000, px(6), static_cast<int32_t>(i * 16) << 8, 0, nullptr});
    for (uint32_t i = 0; !s.items.full(); ++i) s.addItem(ItemSpawn{static_cast<uint16_t>((i % 4) * 16), px(10 + static_cast<int32_t>((i * 11) % 370)), px(300)});
    for (uint32_t i = 0; !s.myBullets.full(); ++i)
        s.addMyBullet(MyBulletSpawn{static_cast<uint16_t>(i % 2 ? 0 : 3), px(10 + static_cast<int32_t>((i * 3) % 370)), px(470), px(8), 512, 0, 0, nullptr});
    for (uint32_t i = 0; !s.bombs.full(); ++i) s.addBomb(BombSpawn{3, px(10 + static_cast<int32_t>((i * 3) % 370)), px(470), 0, 512 << 8, 0, 0, nullptr});
    for (uint32_t i = 0; !s.effects.full(); ++i)
        s.addEffect(EffectSpawn{1280, px(10 + static_cast<int32_t>((i * 5) % 370)), px(10 + static_cast<int32_t>((i * 7) % 460)), 128, static_cast<int32_t>(i * 33) << 8, 0, 0, 0x8866ff, nullptr});
    s.player.invulnerableTimer = 60000;
}

void StageUpdateWithFullPools(benchmark::State& state) {
    bench::WorkDirectory place("stage");
    if (!layOut(state, place)) return;
    bench::Services services;
    services.createAll();
    CRandom::reseedAllForTests(0);
    PlayerStatus status;
    BenchStage stage(&status);
    // Eight bosses first, each of which spawns its body in the next update, then everything else.
    for (int32_t i = 0; !stage.bosses.full(); ++i) stage.addBoss(BossSpawn{0, px(100 + i * 25), px(60)});
    stage.update();
    uint32_t round = 0;
    uint64_t counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(stage, ++round);
        counted += uint64_t{stage.enemies.count} + stage.bosses.count + stage.bullets.count + stage.lasers.count +
                   stage.items.count + stage.myBullets.count + stage.bombs.count + stage.effects.count;
        state.ResumeTiming();
        benchmark::DoNotOptimize(stage.update());
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
QS_BENCHMARK(StageUpdateWithFullPools)->Unit(benchmark::kMicrosecond);

void BusyStageEightMinutes(benchmark::State& state) {
    bench::WorkDirectory place("stage");
    if (!layOut(state, place)) return;
    bench::Services services;
    services.createAll();
    uint64_t peakBullets = 0;
    for (auto _ : state) {
        CRandom::reseedAllForTests(0);
        PlayerStatus status;
        BenchStage stage(&status);
        for (uint32_t f = 0; f < 28800; ++f) {
            if (stage.update() == Stage::kLost) stage.continueGame();
            if (stage.bullets.count > peakBullets) peakBullets = stage.bullets.count;
        }
    }
    state.counters["peak bullets"] = static_cast<double>(peakBullets);
}
QS_BENCHMARK(BusyStageEightMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
