// The pools as the stage keeps them: capacities, slot reuse, list order, the rules of adds and kills.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Exception.h"
#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

// Multiplying by 256 gives 8 fractional bits and works for negative values too: px(-10) is -2560,
// a place left of the field.
constexpr int32_t px(int32_t v) { return v * 256; }

// GoogleTest builds a new fixture object for each TEST_F, so pools and statistics start afresh and
// the tests can compare absolute counts.
class StagePools : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The playground must come first,
    // because the stage needs its directory and services, and the status must outlive the stage
    // that was given its address.
    Playground play{"idle"};
    PlayerStatus status;
    TestStage stage{&status};

    void addBullet(int32_t x = px(100), int32_t y = px(100)) {
        BulletSpawn s;
        s.type = 50;
        s.x = x;
        s.y = y;
        stage.addBullet(s);
    }
    // With the default null boss the record is an ordinary enemy; a boss body is told apart by a
    // non-null boss pointer.
    void addEnemy(Boss* boss = nullptr, int32_t x = px(100), int32_t y = px(100)) {
        EnemySpawn s;
        s.type = 0;
        s.x = x;
        s.y = y;
        s.boss = boss;
        stage.addEnemy(s);
    }
};

TEST_F(StagePools, FullPoolsCreateNothingMore) {
    struct Case {
        const char* name;
        uint32_t capacity;
        std::function<void()> add;
        std::function<uint32_t()> count;
    };
    stage.stageFrames = 30; // shots are refused before frame 30
    // A large stock keeps addBomb from refusing for want of bombs, so the pool's capacity is the
    // limit that the 129th call meets.
    status.bombStock.count = 100000;
    const Case cases[] = {
        {"enemies", 128, [&] { addEnemy(); }, [&] { return stage.enemies.count; }},
        {"bosses", 8, [&] { stage.addBoss(BossSpawn{0, px(195), px(100)}); }, [&] { return stage.bosses.count; }},
        {"bullets", 512, [&] { addBullet(); }, [&] { return stage.bullets.count; }},
        {"lasers", 32, [&] { stage.addLaser(LaserSpawn{0, px(100), px(100), 60, px(8), 0, 0, nullptr}); }, [&] { return stage.lasers.count; }},
        {"items", 512, [&] { stage.addItem(ItemSpawn{0, px(100), px(100)}); }, [&] { return stage.items.count; }},
        {"shots", 128, [&] { stage.addMyBullet(MyBulletSpawn{0, px(100), px(300), px(10), 512, 0, 0, nullptr}); }, [&] { return stage.myBullets.count; }},
        {"bombs", 128, [&] { stage.addBomb(BombSpawn{1, px(100), px(300), 0, 0, 0, 0, nullptr}); }, [&] { return stage.bombs.count; }},
        {"effects", 1024, [&] { stage.addEffect(EffectSpawn{1280, px(100), px(100), 0, 0, 0, 0, 0, nullptr}); }, [&] { return stage.effects.count; }},
    };
    // The cases share one stage, so each pool is filled while the earlier ones are still full. No
    // update runs in between, so nothing moves, expires or spawns by itself.
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < c.capacity; ++i) c.add();
        EXPECT_EQ(c.count(), c.capacity) << c.name;
        c.add();
        EXPECT_EQ(c.count(), c.capacity) << c.name << ": one more is silently not created";
    }
    // addEnemy was called 129 times. The eight bosses add nothing to the figure, since a boss
    // takes its first body in an update.
    EXPECT_EQ(stage.statistics->enemiesAppeared, 128u) << "the refused enemy is not counted";
}

TEST_F(StagePools, KillOnAnEmptyPoolIsAProgrammingFault) {
    struct Case {
        const char* message;
        std::function<void()> kill;
    };
    // No pool has handed out a record yet, so even the valid address of slot 0 must be refused.
    // The message names the kill method, which shows that each pool makes its own check.
    const Case cases[] = {
        {"error@Stage::killEnemy : illegal access to free stack", [&] { stage.killEnemy(&stage.enemies.records[0]); }},
        {"error@Stage::killBoss : illegal access to free stack", [&] { stage.killBoss(&stage.bosses.records[0]); }},
        {"error@Stage::killBullet : illegal access to free stack", [&] { stage.killBullet(&stage.bullets.records[0]); }},
        {"error@Stage::killLaser : illegal access to free stack", [&] { stage.killLaser(&stage.lasers.records[0]); }},
        {"error@Stage::killItem : illegal access to free stack", [&] { stage.killItem(&stage.items.records[0]); }},
        {"error@Stage::killMyBullet : illegal access to free stack", [&] { stage.killMyBullet(&stage.myBullets.records[0]); }},
        {"error@Stage::killBomb : illegal access to free stack", [&] { stage.killBomb(&stage.bombs.records[0]); }},
        {"error@Stage::killEffect : illegal access to free stack", [&] { stage.killEffect(&stage.effects.records[0]); }},
    };
    for (const Case& c : cases) {
        // A kill that throws nothing leaves this without a message, so the comparison below fails
        // for that case.
        std::string got;
        try {
            c.kill();
        } catch (const VKT::CException& e) {
            got = e.getMessage();
        }
        EXPECT_EQ(got, c.message);
    }
}

TEST_F(StagePools, SlotsAreReusedLastFreedFirstAndListsKeepOrder) {
    for (int i = 0; i < 3; ++i) addBullet(px(10 + i));
    Bullet* a = &stage.bullets.records[0];
    Bullet* b = &stage.bullets.records[1];
    stage.killBullet(a);
    stage.killBullet(b);
    // Slots 0 and 1 were freed in that order, so the bullet at 50 takes slot 1 and the one at 60
    // takes slot 0. New records join at the tail, which makes the list 2, 1, 0 from head to tail.
    addBullet(px(50));
    addBullet(px(60));
    EXPECT_EQ(stage.bullets.tail->slot, 0) << "B's slot first, then A's";
    EXPECT_EQ(stage.bullets.tail->prev->slot, 1);
    EXPECT_EQ(stage.bullets.head->slot, 2);
    // A second kill of a record already gone changes nothing.
    stage.killBullet(&stage.bullets.records[2]);
    // Two bullets are still live, so this repeat is ignored, unlike a kill on an empty pool, which
    // throws.
    stage.killBullet(&stage.bullets.records[2]);
    EXPECT_EQ(stage.bullets.count, 2u);
    // Had the repeated kill pushed slot 2 onto the free stack twice, these two adds would share
    // one record and the tail would be its own predecessor.
    addBullet();
    addBullet();
    EXPECT_EQ(stage.bullets.count, 4u);
    EXPECT_NE(stage.bullets.tail, stage.bullets.tail->prev);
}

TEST_F(StagePools, BossBodiesStandAtTheHeadOfTheEnemyList) {
    addEnemy();
    addEnemy();
    stage.addBoss(BossSpawn{0, px(195), px(100)});
    ASSERT_EQ(stage.bossTimes.size(), 1u);
    stage.update(); // the boss spawns its first body after the enemies' walk
    ASSERT_EQ(stage.enemies.count, 3u);
    // The body was created last but stands first, ahead of the two enemies added before it; code
    // that walks the list meets boss bodies before ordinary enemies.
    EXPECT_NE(stage.enemies.head->boss, nullptr);
    EXPECT_EQ(stage.enemies.head->life, 100);
    EXPECT_EQ(stage.enemies.tail->boss, nullptr);
}

TEST_F(StagePools, KillingABossClearsBulletsAndLasers) {
    stage.addBoss(BossSpawn{0, px(195), px(100)});
    for (int i = 0; i < 5; ++i) addBullet();
    stage.addLaser(LaserSpawn{0, px(100), px(100), 60, px(8), 0, 0, nullptr});
    // Taking the count here leaves out effects made while setting up, so the later comparison sees
    // just what the kill produced.
    const uint32_t effectsBefore = stage.effects.count;
    stage.killBoss(stage.bosses.head);
    EXPECT_EQ(stage.bullets.count, 0u);
    EXPECT_EQ(stage.lasers.count, 0u);
    EXPECT_GT(stage.effects.count, effectsBefore) << "the laser breaks into sparkles";
    EXPECT_EQ(stage.bosses.count, 0u);
}

TEST_F(StagePools, ALaserOutsideTheFieldBreaksIntoNothing) {
    // The laser starts 10 pixels left of the field, so its kill leaves no sparkles and the count
    // of the next laser starts from zero.
    stage.addLaser(LaserSpawn{0, px(-10), px(100), 60, px(8), 0, 0, nullptr});
    stage.killLaser(stage.lasers.head);
    EXPECT_EQ(stage.effects.count, 0u);
    // Down the screen from (195, 0): one sparkle every 8 pixels up to 8 pixels past the bottom edge.
    stage.addLaser(LaserSpawn{0, px(195), 0, 60, px(8), 0, 0, nullptr});
    stage.killLaser(stage.lasers.head);
    // 61 sparkles spaced 8 pixels apart span 60 × 8 = 480 pixels.
    EXPECT_EQ(stage.effects.count, 61u);
}

TEST_F(StagePools, EscapesAndPlayerKills) {
    struct Case {
        const char* name;
        uint8_t flags;
        bool byPlayer;
        bool bossAlive;
        uint32_t escaped;
    };
    // Flags of 3 let an escape count, while 0 and 7 do not; 7 is 3 with the bit of value 4 added.
    // The last two cases keep 3 and change one other condition each, so the cause of a zero is
    // plain.
    const Case cases[] = {
        {"left the field", 3, false, false, 1},
        {"harmless decoration", 0, false, false, 0},
        {"invulnerable", 7, false, false, 0},
        {"while a boss lives", 3, false, true, 0},
        {"destroyed by the player", 3, true, false, 0},
    };
    for (const Case& c : cases) {
        // A status and stage of its own keep each case's escapes, score and rate from adding to
        // those of the case before.
        PlayerStatus st;
        TestStage s(&st);
        if (c.bossAlive) s.addBoss(BossSpawn{0, px(195), px(100)});
        EnemySpawn spawn;
        s.addEnemy(spawn);
        // The new enemy is at the tail even in the boss case, where no update has run and the boss
        // has no body yet.
        Enemy* e = s.enemies.tail;
        e->flags = c.flags;
        e->killedByPlayer = c.byPlayer;
        e->frame = 10;
        s.killEnemy(e);
        EXPECT_EQ(s.statistics->enemiesEscaped, c.escaped) << c.name;
        if (c.byPlayer) {
            // The score counts with the multiplier after this kill's own rate gain.
            EXPECT_EQ(st.scoreCounter.score, uint64_t{st.rate.multiplier()} * 50) << c.name;
            EXPECT_GT(st.rate.rate, 0u) << c.name;
        }
    }
}

TEST_F(StagePools, ShotsAndBombsFollowTheFrameRules) {
    const MyBulletSpawn shot{0, px(100), px(300), px(10), 512, 0, 0, nullptr};
    // Frames 29 and 30 are the two sides of the limit: the first refuses the shot, the second
    // creates it.
    stage.stageFrames = 29;
    stage.addMyBullet(shot);
    EXPECT_EQ(stage.myBullets.count, 0u);
    EXPECT_EQ(stage.statistics->shots, 0u) << "a refused shot is not counted";
    stage.stageFrames = 30;
    stage.addMyBullet(shot);
    EXPECT_EQ(stage.myBullets.count, 1u);

    const BombSpawn bomb{0, px(100), px(300), 0, 0, 0, 0, nullptr};
    status.bombStock.count = 0;
    // A non-zero timer is set first so that the reset by the refused bomb can be seen.
    stage.player.bombTimer = 50;
    stage.addBomb(bomb);
    EXPECT_EQ(stage.bombs.count, 0u);
    EXPECT_EQ(stage.player.bombTimer, 0u) << "an empty stock stops the bomb timer";
    // One bomb is just enough for the last step: if the attempt during the event spent it, the
    // bomb after the event could not be created.
    status.bombStock.count = 1;
    stage.eventPlayer.state = EventPlayer::kRunning;
    stage.addBomb(bomb);
    stage.addMyBullet(shot);
    EXPECT_EQ(stage.bombs.count, 0u);
    EXPECT_EQ(stage.myBullets.count, 1u);
    EXPECT_EQ(status.bombStock.count, 1u) << "a bomb during an event keeps the stock";
    // With the event over, the same bomb that was refused above is created and takes the stock
    // from 1 to 0.
    stage.eventPlayer.state = EventPlayer::kIdle;
    stage.addBomb(bomb);
    EXPECT_EQ(stage.bombs.count, 1u);
    EXPECT_EQ(status.bombStock.count, 0u);
    EXPECT_EQ(stage.statistics->noBomb, 0);
}

} // namespace
