// The collision passes on small hand-made worlds around the player.
#include <gtest/gtest.h>

#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

// Puts bullets, enemies, items and lasers around the player by hand, runs a single collision pass
// on them and reads the counters it leaves. The passes are called directly, without a frame update
// in between, so nothing moves or ages unless a test changes it; only the invulnerability test
// goes through a whole update. The fixture's stage and status carry their state from one pass to
// the next within a test, while the table tests build a fresh pair for each case. Positions are
// fixed-point numbers with 256 units to a pixel.
constexpr int32_t px(int32_t v) { return v * 256; }

class StageCollisions : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the playground and the status
    // exist for the whole life of the stage, which holds a pointer to the status.
    Playground play{"idle"};
    PlayerStatus status;
    TestStage stage{&status};

    void SetUp() override { stage.player.invulnerableTimer = 0; }

    // The offset is from the player, unlike the stage position that enemyAt takes. The age is
    // written after the spawn, since a bullet below eight frames would do nothing. The reference
    // holds only while the bullet stays in the list.
    Bullet& bulletAt(int32_t dx, int32_t dy, int32_t age) {
        BulletSpawn s;
        s.type = 50; // radius 4 pixels
        s.x = stage.player.x + dx;
        s.y = stage.player.y + dy;
        stage.addBullet(s);
        stage.bullets.tail->frame = age;
        return *stage.bullets.tail;
    }
    // Life and flags replace what the spawn gave the enemy. The reference must not be used once a
    // hit has removed the enemy, which is why the tests then look at the count.
    Enemy& enemyAt(int32_t x, int32_t y, int32_t life, uint8_t flags = 3) {
        EnemySpawn s;
        s.x = x;
        s.y = y;
        stage.addEnemy(s);
        Enemy& e = *stage.enemies.tail;
        e.life = life;
        e.flags = flags;
        return e;
    }
};

TEST_F(StageCollisions, BulletsYoungerThanEightFramesNeitherHitNorGraze) {
    struct Case {
        int32_t age;
        int32_t dx;
        uint32_t livesLost, grazes;
    };
    // Age decides first, then distance: at age 8 a bullet on the player costs a life and is not
    // counted as a graze as well, one 10 pixels off grazes, and one 30 pixels off does neither.
    const Case cases[] = {{7, 0, 0, 0}, {8, 0, 1, 0}, {7, px(10), 0, 0}, {8, px(10), 0, 1}, {8, px(30), 0, 0}};
    for (const Case& c : cases) {
        // A fresh status and stage for each case, so that the life lost in one row and what
        // follows a miss cannot reach the next.
        PlayerStatus st;
        TestStage s(&st);
        s.player.invulnerableTimer = 0;
        BulletSpawn b;
        b.type = 50;
        b.x = s.player.x + c.dx;
        b.y = s.player.y;
        s.addBullet(b);
        s.bullets.tail->frame = c.age;
        const uint32_t lives = st.lives.count;
        s.hitPlayerBullet();
        EXPECT_EQ(lives - st.lives.count, c.livesLost) << "age " << c.age << " dx " << c.dx;
        EXPECT_EQ(s.statistics->grazeFrames, c.grazes) << "age " << c.age << " dx " << c.dx;
    }
}

TEST_F(StageCollisions, AGrazingBulletGrazesEveryFrame) {
    bulletAt(px(10), 0, 8);
    for (int f = 0; f < 3; ++f) stage.hitPlayerBullet();
    EXPECT_EQ(stage.statistics->grazeFrames, 3u);
    // The timer stands at 20 after three grazes, not at 60, and the hold below at 1: neither piles
    // up, while the frame count does.
    EXPECT_EQ(stage.grazeTimer, 20u);
    EXPECT_EQ(status.rate.hold, 1u);
}

TEST_F(StageCollisions, AMissClearsTheScreenAndTheLastOneEndsTheGame) {
    bulletAt(0, 0, 8);
    // At 50 pixels this bullet is too far away to hit or graze, so it can vanish only through the
    // clearing of the screen.
    bulletAt(px(50), 0, 8);
    stage.addLaser(LaserSpawn{0, px(10), px(10), 60, px(8), 0, 0, nullptr});
    // Starting with two lives and no bombs makes both effects of the miss visible: 2 falls to 1
    // and 0 rises to the maximum.
    status.lives.count = 2;
    status.bombStock.count = 0;
    stage.hitPlayerBullet();
    EXPECT_EQ(status.lives.count, 1u);
    EXPECT_EQ(status.bombStock.count, status.bombStock.max) << "a miss refills the bombs";
    EXPECT_EQ(stage.bullets.count, 0u);
    EXPECT_EQ(stage.lasers.count, 0u);
    EXPECT_EQ(stage.player.invulnerableTimer, 200u);
    EXPECT_EQ(stage.player.deathTimer, 75u);
    EXPECT_EQ(stage.statistics->noMiss, 0);
    EXPECT_EQ(stage.state, Stage::kPlaying);

    // The 200 frames of protection from the first miss are taken away, so that they play no part
    // in the second one.
    stage.player.invulnerableTimer = 0;
    bulletAt(0, 0, 8);
    // Counted just before the pass, because effects of the first miss may still be in the list;
    // only the growth matters.
    const uint32_t effects = stage.effects.count;
    stage.hitPlayerBullet();
    EXPECT_EQ(status.lives.count, 0u);
    EXPECT_EQ(stage.state, Stage::kGameOver);
    EXPECT_GT(stage.effects.count, effects) << "the last miss still shows its burst";
}

TEST_F(StageCollisions, InvulnerabilitySkipsThePlayerPasses) {
    stage.player.invulnerableTimer = 100;
    // Age 8 on the player's own position would be a hit, so the timer alone is what saves the life
    // here.
    bulletAt(0, 0, 8);
    const uint32_t lives = status.lives.count;
    stage.update();
    EXPECT_EQ(status.lives.count, lives);
}

TEST_F(StageCollisions, ShotDamageAndScore) {
    // The shot does 40 damage, exactly this life. An enemy dies only when a hit finds less life
    // than its damage, so 40 falls to 0 and the following shot kills.
    Enemy& e = enemyAt(px(100), px(100), 40);
    stage.stageFrames = 30;
    stage.addMyBullet(MyBulletSpawn{0, px(100), px(100), 0, 512, 0, 0, nullptr});
    stage.hitShotEnemy();
    EXPECT_EQ(e.life, 0) << "damage equal to the life leaves the enemy alive at 0";
    EXPECT_EQ(stage.enemies.count, 1u);
    EXPECT_EQ(stage.myBullets.count, 0u) << "the shot is used up";
    EXPECT_EQ(status.scoreCounter.score, 1u) << "one point times the multiplier";
    EXPECT_EQ(stage.statistics->hits, 1u);
    stage.addMyBullet(MyBulletSpawn{0, px(100), px(100), 0, 512, 0, 0, nullptr});
    stage.hitShotEnemy();
    EXPECT_EQ(stage.enemies.count, 0u) << "the next hit kills";

    // An invulnerable enemy shows the hit and counts it but loses nothing.
    Enemy& wall = enemyAt(px(200), px(100), 5, 7);
    stage.addMyBullet(MyBulletSpawn{0, px(200), px(100), 0, 512, 0, 0, nullptr});
    stage.hitShotEnemy();
    EXPECT_EQ(wall.life, 5);
    // Two hits on the first enemy, the killing one included, and one on the wall make three.
    EXPECT_EQ(stage.statistics->hits, 3u);
    // During a dialogue shots hit nothing.
    stage.addMyBullet(MyBulletSpawn{0, px(200), px(100), 0, 512, 0, 0, nullptr});
    stage.eventPlayer.state = EventPlayer::kRunning;
    stage.hitShotEnemy();
    EXPECT_EQ(stage.myBullets.count, 1u);
}

TEST_F(StageCollisions, BombsHitEveryEnemyAndBossBodiesTakeAQuarter) {
    Enemy& plain = enemyAt(px(100), px(100), 1000);
    Enemy& body = enemyAt(px(110), px(100), 1000);
    Boss boss;
    // The boss pointer is what makes an enemy a boss body. Of the blast's 60 it takes 60 / 4 = 15,
    // so 1000 falls to 985, while the plain enemy falls to 940.
    body.boss = &boss;
    status.bombStock.count = 5;
    stage.addBomb(BombSpawn{1, px(105), px(100), 0, 0, 0, 0, nullptr}); // the fire blast: damage 60
    ASSERT_EQ(stage.bombs.count, 1u);
    stage.hitBombEnemy();
    EXPECT_EQ(plain.life, 940);
    EXPECT_EQ(body.life, 985);
    stage.hitBombEnemy();
    EXPECT_EQ(plain.life, 880) << "a bomb is not used up";
    // The boss is a local that dies before the fixture's stage does, so the enemy must not keep
    // pointing to it.
    body.boss = nullptr;
    // Taking the player's position off again cancels what bulletAt adds and puts the bullet in the
    // centre of the blast. At age 0 it could not hit the player, yet a bomb clears it.
    bulletAt(px(105) - stage.player.x, px(100) - stage.player.y, 0);
    stage.hitBombBullet();
    EXPECT_EQ(stage.bullets.count, 0u);
}

TEST_F(StageCollisions, RunningIntoAnEnemy) {
    struct Case {
        int32_t life;
        int32_t lifeAfter;
        uint32_t enemiesAfter;
    };
    // Contact takes one life point from an enemy that has more than one and kills it at 1 or 0.
    // The life in the last two rows is not compared, as the enemy is gone by then.
    const Case cases[] = {{5, 4, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        PlayerStatus st;
        TestStage s(&st);
        s.player.invulnerableTimer = 0;
        EnemySpawn spawn;
        spawn.x = s.player.x;
        spawn.y = s.player.y;
        s.addEnemy(spawn);
        Enemy& e = *s.enemies.tail;
        e.life = c.life;
        const uint32_t lives = st.lives.count;
        s.hitPlayerEnemy();
        EXPECT_EQ(st.lives.count, lives - 1) << "life " << c.life;
        EXPECT_EQ(s.enemies.count, c.enemiesAfter) << "life " << c.life;
        if (c.enemiesAfter) {
            EXPECT_EQ(e.life, c.lifeAfter) << "life " << c.life;
        } else {
            EXPECT_EQ(st.scoreCounter.score, uint64_t{st.rate.multiplier()} * 50) << "a player kill scores";
        }
    }
}

TEST_F(StageCollisions, ItemsAreDrawnInAndCollectedByGroup) {
    struct Case {
        const char* name;
        uint16_t id;
        uint32_t rate, bombs, lives;
        uint64_t score;
    };
    // The id divided by 16 picks the group. Each row gives all four counters, so an item that
    // changed a second one would fail too; id 64 is collected but changes none.
    const Case cases[] = {
        {"rate", 0, 32, 2, 3, 0},
        {"score", 16, 0, 2, 3, 100},
        {"bomb, also when the stock is full", 32, 0, 3, 3, 0},
        {"life", 48, 0, 2, 4, 0},
        {"no group", 64, 0, 2, 3, 0},
    };
    for (const Case& c : cases) {
        PlayerStatus st;
        st.lives.count = 3;
        TestStage s(&st);
        s.addItem(ItemSpawn{c.id, s.player.x, s.player.y});
        s.hitPlayerItem();
        EXPECT_EQ(s.items.count, 0u) << c.name;
        EXPECT_EQ(st.rate.rate, c.rate) << c.name;
        EXPECT_EQ(st.bombStock.count, c.bombs) << c.name;
        EXPECT_EQ(st.lives.count, c.lives) << c.name;
        EXPECT_EQ(st.scoreCounter.score, c.score) << c.name;
    }
    // Homing starts within the hit radius plus four item radii, collection within one.
    stage.addItem(ItemSpawn{0, stage.player.x + stage.player.hitRadius + 3 * px(10), stage.player.y});
    // At 30 pixels past the hit radius the item lies between the two limits, 10 and 40, so it
    // starts homing and stays in the list.
    stage.hitPlayerItem();
    ASSERT_EQ(stage.items.count, 1u);
    EXPECT_EQ(stage.items.head->homing, 1);
}

TEST_F(StageCollisions, LasersHitOnlyOnceOpenAndGrazeBeside) {
    // A beam straight down from above the player.
    LaserSpawn spawn{0, stage.player.x, px(100), 600, px(8), 0, 0, nullptr};
    stage.addLaser(spawn);
    Laser& l = *stage.lasers.tail;
    // The player stands in the beam, but while the width is below the full width the laser neither
    // hits nor grazes.
    l.width = px(4); // still opening
    const uint32_t lives = status.lives.count;
    stage.hitPlayerLaser();
    EXPECT_EQ(status.lives.count, lives);
    EXPECT_EQ(stage.statistics->grazeFrames, 0u);

    l.width = l.fullWidth;
    stage.player.x += px(20); // beside it, within the graze margin of 17 pixels past the edge
    stage.hitPlayerLaser();
    EXPECT_EQ(status.lives.count, lives);
    EXPECT_EQ(stage.statistics->grazeFrames, 1u);

    // Back on the spot where the opening beam did nothing; the full width is the only difference,
    // and now it costs a life.
    stage.player.x -= px(20);
    stage.hitPlayerLaser();
    EXPECT_EQ(status.lives.count, lives - 1);
}

} // namespace
