// Drawing one full stage frame on the real OpenGL device (Mesa's software rasteriser on SDL's
// offscreen driver in CI): every pool full, the in-play display and stage 1's background. The goal
// is under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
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

// A fresh directory with the game's pictures and sounds and the busy fixture's scripts as its stage 1.
bool enterStageDirectory(bench::WorkDirectory& place) {
    if (!place.entered() || !place.installScripts("busy")) return false;
    for (const char* sub : {"img", "snd", "bgm"}) place.linkGameData(sub);
    return true;
}

int32_t px(int v) { return v * 256; }

// Every pool to its capacity, spread over the field and over the kinds of each.
void fill(Stage& s) {
    s.stageFrames = 100; // shots are refused in a stage's first frames
    s.status->bombStock.count = 1000;
    for (int i = 0; i < 8; ++i) s.addBoss(BossSpawn{0, px(40 + 40 * i), px(80)});
    Boss* boss = s.bosses.head;
    for (int i = 0; i < 128; ++i) {
        EnemySpawn e;
        e.type = 0;
        e.x = px(10 + (i * 37) % 370), e.y = px(10 + (i * 53) % 300);
        if (boss) e.boss = boss;
        s.addEnemy(e);
        if (boss) {
            boss->body = s.enemies.head;
            boss = boss->next;
        }
    }
    for (int i = 0; i < 512; ++i) {
        BulletSpawn b;
        const uint16_t families[] = {10, 20, 30, 40, 50};
        b.type = static_cast<uint16_t>(families[i % 5] + i % 8);
        b.x = px((i * 29) % 390), b.y = px((i * 17) % 480);
        b.speed = 256, b.angle = (i * 40) << 8;
        s.addBullet(b);
    }
    for (int i = 0; i < 32; ++i) {
        LaserSpawn l;
        l.kind = static_cast<uint16_t>(i % 2);
        l.x = px(12 * i), l.y = px(20), l.lifetime = 10000, l.fullWidth = px(8), l.direction = (i * 16) << 8;
        s.addLaser(l);
    }
    for (int i = 0; i < 512; ++i) {
        const uint16_t ids[] = {0, 16, 32, 48};
        s.addItem(ItemSpawn{ids[i % 4], px((i * 31) % 390), px((i * 23) % 480)});
    }
    for (int i = 0; i < 128; ++i) {
        MyBulletSpawn m;
        const uint16_t kinds[] = {0, 1, 3, 4, 5};
        m.kind = kinds[i % 5];
        m.x = px((i * 13) % 390), m.y = px(200 + (i * 7) % 280), m.speed = px(8), m.angle = 512;
        s.addMyBullet(m);
    }
    // One bomb of the witch's at a time (it covers the field), the rest its blasts and gusts.
    for (int i = 0; i < 128; ++i) {
        BombSpawn b;
        b.kind = i == 0 ? 4 : i % 2 ? 3 : 1;
        b.x = px((i * 41) % 390), b.y = px((i * 11) % 480);
        s.addBomb(b);
    }
    for (int i = 0; i < 1024; ++i) {
        EffectSpawn e;
        // Mostly the small kinds a busy moment is made of, a few of each larger one.
        const uint16_t ids[] = {256, 257, 1024, 1280, 1, 1, 2, 512, 768, 769, 1280, 1282, 1792, 1536, 1537, 2048};
        e.id = ids[i % 16];
        e.x = px((i * 19) % 390), e.y = px((i * 27) % 480);
        e.parameter = e.id == 1536 ? 12345 : e.id == 2048 ? 24 : 8;
        e.acceleration = 4, e.angularVelocity = 40;
        s.addEffect(e);
    }
    // Ages as in play: bullets past their first frames, in which they are drawn 3.3 times larger.
    for (Bullet* b = s.bullets.head; b; b = b->next) b->frame = 8 + b->slot % 40;
    for (Enemy* e = s.enemies.head; e; e = e->next) e->frame = 8 + e->slot % 40;
    for (Effect* e = s.effects.head; e; e = e->next) e->frame = e->slot % 12;
}

void drawFrames(benchmark::State& state, bool full, host::Mode mode = host::Mode::Real) {
    bench::WorkDirectory place("draw");
    if (!enterStageDirectory(place)) {
        state.SkipWithError("the busy fixture's scripts are not built");
        return;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::FILE* ini = std::fopen("Custom.ini", "wb");
    if (ini) {
        std::fputs("[CUSTOM]\r\nFULLSCREEN=0\r\n", ini);
        std::fclose(ini);
    }
    bench::Services services(mode);
    services.createAll();
    {
        PlayerStatus status;
        BenchStage stage(&status);
        if (full) fill(stage);
        state.counters["enemies"] = stage.enemies.count;
        state.counters["bullets"] = stage.bullets.count;
        state.counters["effects"] = stage.effects.count;
        state.counters["items"] = stage.items.count;
        CDG& dg = *singleton<CDG>::get();
        for (auto _ : state) {
            if (dg.beginScene()) {
                stage.drawBackground();
                stage.drawObjects();
                stage.drawResult();
                stage.drawInfo();
                stage.drawEvent();
            }
            dg.endScene();
            // The recorder keeps every draw; forget them so the frames stay alike.
            if (mode == host::Mode::Headless) static_cast<host::HeadlessGpu&>(host::gpu()).clearRecord();
        }
    }
}
void FullStageFrame(benchmark::State& state) { drawFrames(state, true); }
QS_BENCHMARK(FullStageFrame)->Unit(benchmark::kMillisecond);
// The same full frame on the recording device: what building the vertices and issuing the calls
// costs, without a rasteriser.
void FullStageFrameHeadless(benchmark::State& state) { drawFrames(state, true, host::Mode::Headless); }
QS_BENCHMARK(FullStageFrameHeadless)->Unit(benchmark::kMillisecond);
// The same frame with empty pools: the display, the witch and the frame's own cost.
void EmptyStageFrame(benchmark::State& state) { drawFrames(state, false); }
QS_BENCHMARK(EmptyStageFrame)->Unit(benchmark::kMillisecond);

} // namespace
