// The actors' share of a frame with every pool full: the enemy scripts, the bullet, laser, item,
// shot, bomb and effect rules, each pass over its whole pool (the stage's own update, collisions and
// script are measured with the stage).
#include <benchmark/benchmark.h>

#include <memory>

#include "records/ReplayData.h"
#include "stage/Stage.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {
class BenchStage : public Stage {
public:
    explicit BenchStage(PlayerStatus* status) : Stage(smart_ptr<ReplayData>(), status, -2) {}
    void getInput(uint32_t* input) override { *input = 0; }
    void onClear() override {}
};

void fillPools(Stage& s) {
    ScriptNumberMap map;
    const uint16_t busy = LoadEnemy(s.enemyTypes, map, 23);
    for (int i = 0; i < 128; ++i) {
        EnemySpawn e;
        e.type = busy;
        e.x = (20 + (i % 16) * 22) * 256;
        e.y = (40 + (i / 16) * 20) * 256;
        s.addEnemy(e);
    }
    // Bullets, items and gusts that circle inside the field, so the pools stay full.
    for (int i = 0; i < 512; ++i) {
        BulletSpawn b;
        b.type = static_cast<uint16_t>(10 + i % 40);
        b.x = (60 + i % 270) * 256;
        b.y = (80 + i % 300) * 256;
        b.speed = 256;
        b.angle = i << 9;
        b.angularVelocity = 2048;
        s.addBullet(b);
        ItemSpawn it;
        it.id = static_cast<uint16_t>((i % 4) * 16);
        it.x = b.x;
        it.y = -100000 * 256;
        s.addItem(it);
    }
    Enemy* owner = s.enemies.head;
    for (int i = 0; i < 32; ++i, owner = owner->next) {
        LaserSpawn l;
        l.lifetime = 1 << 30;
        l.fullWidth = 2048;
        l.angularVelocity = 64;
        l.owner = owner;
        s.addLaser(l);
    }
    for (int i = 0; i < 1024; ++i) {
        EffectSpawn e;
        e.id = static_cast<uint16_t>(768 + i % 3);
        e.owner = &s.enemies.records[i % 128];
        s.addEffect(e);
    }
}

// A stage of the actor fixtures in a fresh directory of its own, on the headless device.
void ActorPassesFullPools(benchmark::State& state) {
    bench::WorkDirectory place("actors");
    if (!place.entered() || !place.installScripts("actors")) {
        state.SkipWithError("the actor fixture's scripts are not built");
        return;
    }
    place.installMeshes();
    bench::Services services;
    services.createDevice();
    PlayerStatus status;
    const auto stage = std::make_unique<BenchStage>(&status);
    Stage& s = *stage;
    fillPools(s);
    for (auto _ : state) {
        s.enemies.walk([&](Enemy& e) { s.enemyTypes[e.type]->action(e); });
        s.bullets.walk([&](Bullet& b) { s.bulletAction.action(b); });
        s.lasers.walk([&](Laser& l) { s.laserAction.update(l); });
        s.items.walk([&](Item& i) { i.y = -100000 * 256; s.itemAction.move(i); });
        s.effects.walk([&](Effect& e) { findEffectKind(s.effectKinds, e.id)->update(e); });
        s.playerAction.update(s.player, 0);
    }
    state.counters["enemies"] = s.enemies.count;
    state.counters["bullets"] = s.bullets.count;
    state.counters["effects"] = s.effects.count;
}
} // namespace

QS_BENCHMARK(ActorPassesFullPools)->Unit(benchmark::kMicrosecond);
