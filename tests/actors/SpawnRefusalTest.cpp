// Spawns the world cannot take: a boss phase that meets a full enemy pool, spawns that name no
// script, and effect ids that no effect kind draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "stage/actors/Effect.h"
#include "WorldFixture.h"

using actortest::countId;
using actortest::px;
using actortest::World;

namespace {

// A script file of raw words: the way to write what the compiler refuses to produce.
void writeWords(const std::string& path, const std::vector<uint32_t>& words) {
    std::string bytes;
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(w >> (8 * k)));
    testsupport::writeFile(path, bytes);
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VKT::CExceptionCode& e) {
        return e.getMessage();
    }
    return "(no error)";
}

TEST_F(World, ABossPhaseWaitsForRoomInTheEnemyPool) {
    Boss& b = spawnBoss(100, px(195), px(80));
    BossData& data = *stage->bossTypes[b.type];
    std::vector<Enemy*> crowd;
    while (!stage->enemies.full()) crowd.push_back(spawnEnemy(10, px(50), px(50)));
    const uint16_t pc = b.pc;
    for (int frame = 0; frame < 3; ++frame) {
        data.action(b);
        EXPECT_EQ(stage->bosses.count, 1) << "frame " << frame << ": the boss lives on";
        EXPECT_EQ(b.body, nullptr) << "frame " << frame;
        EXPECT_EQ(b.pc, pc) << "frame " << frame << ": the phase statement waits";
    }
    EXPECT_EQ(countId(stage->effects, effectid::kBossDefeat), 0u) << "no defeat effect";
    EXPECT_EQ(b.frame, 3) << "the boss still counts its frames";

    stage->killEnemy(crowd.back());
    data.action(b);
    ASSERT_NE(b.body, nullptr) << "the phase is tried again once there is room";
    EXPECT_EQ(b.body->type, enemyType(10)) << "the first phase, not a later one";
    EXPECT_EQ(data.barGrowth, 0.0f);
    stage->killEnemy(b.body);
    data.action(b);
    ASSERT_NE(b.body, nullptr);
    EXPECT_EQ(b.body->type, enemyType(19)) << "then the second";
}

TEST_F(World, SpawnsWithoutAnIdAreScriptErrors) {
    // The link pass takes the id of the next spawn for a spawn without one, so only a spawn followed
    // by another reaches the interpreter; before, it silently spawned enemy-table entry 0.
    const std::vector<uint32_t> head = {0x2000, 0x0201, 0x0203, 0x2001, 0x0201};
    std::vector<uint32_t> child = head;
    child.insert(child.end(), {0x1001, 0x4001, 0, 0, 0, 0, 0x0201, 0x1001, 0x4000, 0, 10, 0x0201, 0x0203});
    writeWords("dat/00030.kve", child);
    std::vector<uint32_t> phase = head;
    phase.insert(phase.end(), {0x1001, 0x0201, 0x1001, 0x4000, 0, 10, 0x0201, 0x0203});
    writeWords("dat/00031.kvb", phase);

    enemyType(10); // table entry 0, which a spawn without id used to create
    Enemy* parent = spawnEnemy(30, px(195), px(100));
    EXPECT_EQ(errorOf([&] { act(*parent); }), "enemy::action::enemy pos=5, 0x1001");
    EXPECT_EQ(stage->enemies.count, 1) << "no child was spawned";

    Boss& b = spawnBoss(31, 0, 0);
    EXPECT_EQ(errorOf([&] { stage->bossTypes[b.type]->action(b); }), "boss::action::boss pos=5, 0x1001");
    EXPECT_EQ(b.body, nullptr);
    EXPECT_EQ(stage->enemies.count, 1) << "no body was spawned";
}

TEST_F(World, EffectIdsNoKindDrawsAreRefused) {
    struct Case {
        const char* name;
        uint16_t id;
    };
    const Case cases[] = {{"shining range past 1286", 1287}, {"font range past 1539", 1540},
                          {"wind fade range past 1792", 1793}, {"past every range", 2304},
                          {"last id", 65535}};
    Enemy* owner = spawnEnemy(10, px(195), px(100));
    for (const Case& c : cases) {
        EffectSpawn s;
        s.id = c.id;
        s.owner = owner;
        stage->addEffect(s);
        EXPECT_EQ(stage->effects.count, 0) << c.name << ": no slot taken";
        EXPECT_EQ(owner->firstEffect, nullptr) << c.name << ": not linked to its owner";
    }
    EffectSpawn fine;
    fine.id = effectid::kScorePop;
    stage->addEffect(fine);
    EXPECT_EQ(stage->effects.count, 1) << "a drawable id is still taken";
}

TEST_F(World, AnEnemyScriptWithAStrayEffectIdGoesOn) {
    Enemy* e = spawnEnemy(18, px(195), px(100)); // effect id(1300)
    EXPECT_EQ(errorOf([&] { act(*e); }), "(no error)");
    EXPECT_EQ(stage->effects.count, 0) << "the stray effect is not spawned";
    EXPECT_EQ(stage->enemies.count, 1);
}

} // namespace
