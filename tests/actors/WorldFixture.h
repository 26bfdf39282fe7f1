// A stage that only waits, with helpers to place actors and step them: the small world of the actor
// tests. The fixture scripts are compiled from tests/fixtures/scripts/actors.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestSupport.h"
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "records/ReplayData.h"
#include "stage/Stage.h"

namespace actortest {

// Makes Stage usable without a game around it: input comes from a field that a test may set
// between frames, and clearing has no effect of its own.
class TestStage : public Stage {
public:
    TestStage(PlayerStatus* status) : Stage(smart_ptr<ReplayData>(), status, -2) {}
    void getInput(uint32_t* in) override { *in = input; }
    void onClear() override {}
    uint32_t input = 0;
};

// Copies the pointers in list order, so a test can kill actors while going through the result. The
// actors still belong to the pool.
template <class T, uint16_t N>
std::vector<T*> live(StagePool<T, N>& pool) {
    std::vector<T*> out;
    for (T* r = pool.head; r; r = r->next) out.push_back(r);
    return out;
}

// Counts linked entries only, adding 1 for each match; an empty pool gives 0.
template <class T, uint16_t N>
size_t countId(StagePool<T, N>& pool, uint16_t id) {
    size_t n = 0;
    for (T* r = pool.head; r; r = r->next) n += r->id == id;
    return n;
}

// The scripts, meshes, host and device must be in place before the stage is built.
class World : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories("dat");
        for (const auto& f : fs::directory_iterator(QS_BINARY_DIR "/fixtures/scripts/actors"))
            fs::copy_file(f.path(), fs::path("dat") / f.path().filename(), fs::copy_options::overwrite_existing);
        // The stage builds its background and textures on a device.
        testsupport::installMeshes(".");
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"test", 640, 480, false});
        DeviceSettings settings;
        settings.fullscreen = 0;
        singleton<CDG>::replace(new CDG(settings));
        status.stage = 1;
        stage = std::make_unique<TestStage>(&status);
    }
    void TearDown() override {
        // The stage goes first, while the device it built its textures on still exists.
        stage.reset();
        singleton<CDG>::release();
    }

    // Turns a script number into an index of the stage's type table. Asking again for the same
    // number gives the same index, so tests can compare it with an actor's type.
    uint16_t enemyType(uint16_t number) { return LoadEnemy(stage->enemyTypes, enemyMap, number); }
    uint16_t bossType(uint16_t number) { return LoadBoss(stage->bossTypes, bossMap, number, stage->enemyTypes, enemyMap); }

    // Returns whatever is at the tail after the call, so check enemies.full() first if the pool
    // may have no room.
    Enemy* spawnEnemy(uint16_t number, int32_t x, int32_t y) {
        EnemySpawn s;
        s.type = enemyType(number);
        s.x = x;
        s.y = y;
        stage->addEnemy(s);
        return stage->enemies.tail;
    }
    Boss& spawnBoss(uint16_t number, int32_t x, int32_t y) {
        BossSpawn s;
        s.type = bossType(number);
        s.x = x;
        s.y = y;
        stage->addBoss(s);
        return *stage->bosses.tail;
    }
    // One frame of one enemy's script.
    void act(Enemy& e) { stage->enemyTypes[e.type]->action(e); }
    Player& player() { return stage->player; }

    // Declared before stage, which receives its address and must not outlive it.
    PlayerStatus status;
    std::unique_ptr<TestStage> stage;
    ScriptNumberMap enemyMap, bossMap;
};

// Positions hold 256 units to the pixel: px(195) is 49920.
constexpr int32_t px(int32_t pixels) { return pixels * 256; }

} // namespace actortest
