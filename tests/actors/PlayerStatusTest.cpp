/*
 * Exercises the player's counters, first as plain records and then as drawn on screen. The records
 * are set by hand and stepped through their own update, spend or add calls, where the order inside
 * one update decides the expected numbers. The rate is also run through whole stage frames after a
 * miss. Most drawing functions append six vertices per quad to a caller's buffer and advance its
 * count, so several can share one buffer. The score is instead read back from the draws recorded
 * by the headless GPU.
 */
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "core/Settings.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "support/Engine.h"
#include "stage/actors/PlayerStatus.h"
#include "WorldFixture.h"

TEST(PlayerStatus, FreshRecordHasTheStartingValues) {
    PlayerStatus s;
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.subWeapon, subweapon::kWind);
    EXPECT_EQ(s.magicGauge.value, 100u);
    EXPECT_EQ(s.magicGauge.enough, 1);
    EXPECT_EQ(s.magicGauge.prev, 1);
    EXPECT_EQ(s.magicGauge.count, 0u);
    EXPECT_EQ(s.lives.count, 3u);
    EXPECT_EQ(s.bombStock.max, 2u);
    EXPECT_EQ(s.bombStock.count, 2u);
    EXPECT_EQ(s.scoreCounter.score, 0u);
    EXPECT_EQ(s.scoreCounter.extend, 0);
    EXPECT_EQ(s.rate.rate, 0u);
    EXPECT_EQ(s.rate.maxRate, 0u);
    EXPECT_EQ(s.rate.hold, 0u);
    EXPECT_EQ(s.rate.bonusTimer, 0u);
}

// The starting count is read from the option both on construction and on reset, not remembered:
// the same record starts with 5 and resets to 1 after the option changes.
TEST(PlayerStatus, LivesFollowTheOptionSingleton) {
    singleton<CustomOption>::replace(new CustomOption());
    singleton<CustomOption>::get()->initLife = 5;
    Lives lives;
    EXPECT_EQ(lives.count, 5u);
    lives.count = 0;
    singleton<CustomOption>::get()->initLife = 1;
    lives.reset();
    EXPECT_EQ(lives.count, 1u);
    // Drops the option made here so that its changed value does not reach later tests.
    singleton<CustomOption>::release();
}

TEST(MagicGauge, EnoughDependsOnTheSubWeapon) {
    struct Case {
        const char* name;
        uint32_t value;
        uint32_t subWeapon;
        bool enough;
    };
    // Fire and wind need 65 and lightning needs the full 100. A weapon outside the three is not
    // ready even at 100.
    const Case cases[] = {
        {"fire at 64", 64, subweapon::kFire, false},     {"fire at 65", 65, subweapon::kFire, true},
        {"wind at 65", 65, subweapon::kWind, true},      {"lightning at 99", 99, subweapon::kLightning, false},
        {"lightning at 100", 100, subweapon::kLightning, true}, {"unknown weapon", 100, 3, false},
    };
    for (const Case& c : cases) {
        MagicGauge g;
        g.value = c.value;
        g.enough = 0;
        g.update(c.subWeapon);
        // Readiness is judged on the value before the refill: fire at 64 is not enough, although
        // the same update leaves the gauge at 65.
        EXPECT_EQ(g.enough != 0, c.enough) << c.name;
        EXPECT_EQ(g.prev, 0) << c.name;
        EXPECT_EQ(g.count, c.enough ? 1u : 0u) << c.name;
        // Each update refills one point and stops at 100.
        EXPECT_EQ(g.value, c.value < 100 ? c.value + 1 : 100u) << c.name;
    }
}

TEST(MagicGauge, RisingEdgeAndWeaponSwap) {
    MagicGauge g;
    g.value = 64;
    g.enough = 0;
    g.update(subweapon::kFire);  // sees 64, refills to 65
    EXPECT_EQ(g.enough, 0);
    g.update(subweapon::kFire);  // sees 65
    EXPECT_EQ(g.prev, 0);
    EXPECT_EQ(g.enough, 1);
    // The gauge now holds 66, too little for lightning, and is refilled to 67. Changing to wind
    // makes it enough again in the very next update, because the threshold is looked up each time.
    g.update(subweapon::kLightning);
    EXPECT_EQ(g.enough, 0);
    g.update(subweapon::kWind);
    EXPECT_EQ(g.enough, 1);
}

TEST(MagicGauge, HeldFireShootsEverySixtyFiveFrames) {
    MagicGauge g;
    int shots = 0;
    int lastShot = -1;
    int gaps = 0;
    for (int frame = 0; frame < 400; ++frame) {
        g.update(subweapon::kFire);
        if (g.spend65()) {
            // The first gap is left out because it is shorter: the full gauge keeps 35 after the
            // first shot, while later shots leave it nearly empty and need 65 refills. Since the
            // first shot falls on frame 0, lastShot >= 1 skips just that gap.
            if (lastShot >= 1 && frame - lastShot != 65) ++gaps;
            if (shots == 0) {
                EXPECT_EQ(frame, 0);
                EXPECT_EQ(g.value, 35u);
            }
            lastShot = frame;
            ++shots;
        }
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_GE(shots, 6);
    // A fresh gauge still has enough at 1, so the refusal at 99 must come from the value itself.
    EXPECT_FALSE([] { MagicGauge h; h.value = 99; return h.spend100(); }());
}

TEST(ScoreCounter, ExtendAtEachFiftyMillion) {
    struct Case {
        const char* name;
        uint64_t start;
        uint64_t points;
        bool extend;
    };
    // Steps lie at multiples of 50000000, and reaching one exactly counts. In the last case
    // 4294967295 grows to 4394967295 and passes 4300000000 and 4350000000, which a 32-bit score
    // could not hold.
    const Case cases[] = {
        {"crosses the first step", 49999990, 20, true},
        {"lands exactly on it", 49999990, 10, true},
        {"stays below", 49999990, 9, false},
        {"crosses two steps at once", 10, 100000000, true},
        {"above 32 bits", 0xFFFFFFFFull, 100000000, true},
    };
    for (const Case& c : cases) {
        ScoreCounter s;
        s.score = c.start;
        s.add(c.points);
        EXPECT_EQ(s.score, c.start + c.points) << c.name;
        EXPECT_EQ(s.takeExtend(), c.extend) << c.name;
        // Taking the extend clears it. Even the case that crosses two steps at once yields a
        // single one.
        EXPECT_FALSE(s.takeExtend()) << c.name;
    }
}

TEST(Rate, KillGain) {
    struct Case {
        const char* name;
        uint32_t score;
        uint32_t age;
        uint32_t gain;
    };
    // The division truncates: 3200 / 70 is 45.7 and gives 45.
    const Case cases[] = {
        {"old enemy worth nothing gains at least one", 0, 2000, 1},
        {"fresh enemy", 100, 0, 45},  // 200 * 16 / 70
        {"big enemy", 10000, 30, 1616},
    };
    for (const Case& c : cases) {
        Rate r;
        r.add(c.score, c.age);
        EXPECT_EQ(r.rate, c.gain) << c.name;
    }
    Rate r;
    r.rate = 63;
    EXPECT_EQ(r.multiplier(), 1u);
    // An old, worthless enemy adds the minimum of 1. That lifts the rate from 63 to 64, where the
    // multiplier goes from 1 to 2.
    r.add(0, 2000);
    EXPECT_EQ(r.multiplier(), 2u);
}

TEST(Rate, UpdateOrderBonusHoldDecay) {
    Rate r;
    r.rate = 20;
    r.armBonus();
    r.armBonus();  // pending: no restart
    EXPECT_EQ(r.bonusTimer, 5u);
    for (int i = 0; i < 4; ++i) r.update();
    EXPECT_EQ(r.rate, 16u);
    // The maximum is taken after the decay, so it records 19 and not the starting 20.
    EXPECT_EQ(r.maxRate, 19u);
    r.hold = 1;
    r.update();  // bonus lands, hold stops decay and the maximum
    EXPECT_EQ(r.bonusTimer, 0u);
    // 16 plus a bonus of 10, with no decay in this frame. The hold is used up by it.
    EXPECT_EQ(r.rate, 26u);
    EXPECT_EQ(r.maxRate, 19u);
    EXPECT_EQ(r.hold, 0u);
    r.update();
    EXPECT_EQ(r.rate, 25u);
    // The peak of 26 is never recorded, because the held frame skipped the maximum and this one
    // decays first.
    EXPECT_EQ(r.maxRate, 25u);

    Rate zero;
    // The rate is unsigned, so the decay has to stop at 0 instead of wrapping round.
    zero.update();
    EXPECT_EQ(zero.rate, 0u);
    r.addItem();
    EXPECT_EQ(r.rate, 57u);
    r.reset();
    EXPECT_EQ(r.rate + r.maxRate + r.hold + r.bonusTimer, 0u);
}

namespace {
// The stage drains the rate through the 75 frames of a miss: its Rate::update first, then 7 more
// while the rate is at least 7.
class RateInPlay : public actortest::World {
protected:
    // The stage script ends at once: a still target keeps the stage in play.
    void SetUp() override {
        World::SetUp();
        spawnEnemy(10, actortest::px(195), actortest::px(100));
    }
    // A bullet on the player, old enough to hit, and one frame of the stage: a miss.
    void miss(const char* name) {
        // Every case starts with a miss of its own. Restoring the lives keeps repeated misses from
        // using them up, and clearing the timer lets the hit count straight after the previous
        // case.
        status.lives.count = 3;
        player().invulnerableTimer = 0;
        BulletSpawn b;
        b.type = 50;
        b.x = player().x;
        b.y = player().y;
        stage->addBullet(b);
        stage->bullets.tail->frame = 8;
        stage->update();
        // The hit sets the timer within this frame, so the caller's next update is the first of
        // the 75.
        EXPECT_EQ(player().deathTimer, 75) << name;
    }
};
} // namespace

TEST_F(RateInPlay, DeathSequenceLosesEightAFrame) {
    struct Case {
        const char* name;
        uint32_t rate, hold;
        int frames;
        uint32_t expected;
    };
    // Each frame normally takes 1 + 7 = 8, so 600 lasts exactly 75 frames. With a hold of 2 the
    // first frame takes 7 and the second 8, which gives 585; a hold that merely counted down would
    // give 586. In the last case 700 - 600 leaves 100, and one plain decay makes it 99.
    const Case cases[] = {
        {"600 is gone after the 75 frames", 600, 0, 75, 0},
        {"one frame: the decay and 7", 600, 0, 1, 592},
        {"a graze's hold spares the decay, not the 7", 600, 1, 1, 593},
        {"7 left after the decay still go", 8, 0, 1, 0},
        {"below 7 only the decay", 6, 0, 1, 5},
        {"a longer hold ends with the first frame", 600, 2, 2, 585},
        {"after the 75 frames only the decay", 700, 0, 76, 99},
    };
    for (const Case& c : cases) {
        miss(c.name);
        // Set after the miss, because the miss itself runs a stage frame that would already change
        // the rate.
        status.rate.rate = c.rate;
        status.rate.hold = c.hold;
        for (int f = 0; f < c.frames; ++f) stage->update();
        EXPECT_EQ(status.rate.rate, c.expected) << c.name;
        EXPECT_EQ(stage->state, Stage::kPlaying) << c.name;
    }
}

TEST(BombStock, RefillRestoresTheMaximumOnly) {
    BombStock b;
    b.count = 7;
    b.refill();
    // Refilling sets the count to the maximum from either side, so a surplus of 7 drops to 2.
    EXPECT_EQ(b.count, 2u);
    b.max = 1;
    b.count = 0;
    b.refill();
    EXPECT_EQ(b.count, 1u);
}

namespace {
// Room for 42 quads. The fullest case draws two rows of 16 icons, which is 192 vertices.
struct Hud {
    ScreenVertex v[256] = {};
    uint32_t count = 0;
};
} // namespace

TEST(PlayerStatusHud, IconRowsSkipTheLifeInPlay) {
    struct Case {
        const char* name;
        uint32_t lives;
        uint32_t bombs;
        uint32_t lifeIcons;
        uint32_t bombIcons() const { return bombs < 16 ? bombs : 16; }
    };
    // The life in play gets no icon, so three lives show two. Zero lives must show none, although
    // the count is unsigned and subtracting one would wrap. Each row stops at 16 icons, which also
    // keeps huge counts inside the buffer.
    const Case cases[] = {{"no lives", 0, 0, 0}, {"last life", 1, 1, 0}, {"three lives", 3, 2, 2}, {"beyond the start", 7, 5, 6},
                          {"a damaged replay's counts stop at the window's edge", 4000000000u, 4000000000u, 16}};
    for (const Case& c : cases) {
        Hud hud;
        Lives lives;
        lives.count = c.lives;
        lives.draw(hud.v, hud.count);
        ASSERT_EQ(hud.count, 6 * c.lifeIcons) << c.name;
        BombStock bombs;
        bombs.count = c.bombs;
        bombs.buildIcons(hud.v, hud.count);
        ASSERT_EQ(hud.count, 6 * (c.lifeIcons + c.bombIcons())) << c.name;
        for (uint32_t i = 0; i < c.lifeIcons + c.bombIcons(); ++i) {
            bool life = i < c.lifeIcons;
            // The bomb icons follow the life icons in the buffer, but their row starts again at
            // its own first position.
            uint32_t k = life ? i : i - c.lifeIcons;
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, minU = 1e9f;
            // Taking the extremes of all six vertices finds the icon's box without depending on
            // the order of its corners.
            for (int j = 0; j < 6; ++j) {
                const ScreenVertex& p = hud.v[6 * i + j];
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                minU = std::min(minU, p.u);
                EXPECT_EQ(p.diffuse, 0xFF000000u) << c.name;
                EXPECT_EQ(p.rhw, 1.0f) << c.name;
            }
            // Icons are 24 wide and only 10 apart, so neighbours overlap.
            EXPECT_EQ(minX, 484.0f + 10.0f * k) << c.name << " icon " << i;
            EXPECT_EQ(maxX, 508.0f + 10.0f * k) << c.name << " icon " << i;
            EXPECT_EQ(minY, life ? 400.0f : 434.0f) << c.name << " icon " << i;
            EXPECT_EQ(minU, life ? 0.625f : 0.5f) << c.name << " icon " << i;
        }
    }
}

TEST(PlayerStatusHud, BarsTakeTheirColourFromTheEdges) {
    struct Case {
        const char* name;
        uint32_t rate;
        uint32_t vertices;
        float right;
        uint32_t rightColour;
    };
    // The bar shows the rate's remainder by 64, from x 450 at 0 to 605 at 63. A rate of 64
    // therefore still emits a quad, but one of no width whose two ends share a colour, while a
    // rate of 0 emits nothing.
    const Case cases[] = {
        {"no rate", 0, 0, 0, 0},
        {"remainder 0 draws an empty bar", 64, 6, 450.0f, 0xFFFFC1D4u},
        {"full bar at 63", 63, 6, 605.0f, 0xFFFF3442u},
    };
    for (const Case& c : cases) {
        Hud hud;
        Rate r;
        r.rate = c.rate;
        r.draw(hud.v, hud.count);
        ASSERT_EQ(hud.count, c.vertices) << c.name;
        if (!c.vertices) continue;
        EXPECT_EQ(hud.v[0].diffuse, 0xFFFFC1D4u) << c.name;
        EXPECT_EQ(hud.v[1].x, c.right) << c.name;
        EXPECT_EQ(hud.v[1].diffuse, c.rightColour) << c.name;
        EXPECT_EQ(hud.v[0].y, 298.0f) << c.name;
        EXPECT_EQ(hud.v[5].y, 325.0f) << c.name;
        EXPECT_EQ(hud.v[3].u, 0.03125f) << c.name;
    }

    struct GaugeCase {
        const char* name;
        uint32_t value;
        uint8_t enough;
        uint32_t count;
        uint32_t left;
        uint32_t right;
    };
    const GaugeCase gauges[] = {
        {"full, blinking", 100, 1, 4, 0xFF8078FFu, 0xFFCED4FFu},
        {"full, between blinks", 100, 1, 8, 0xFF3834CDu, 0xFFC4CDFFu},
        {"not enough never blinks", 50, 0, 4, 0xFF3834CDu, 0xFF7E80E6u},
    };
    for (const GaugeCase& g : gauges) {
        Hud hud;
        MagicGauge m;
        m.value = g.value;
        m.enough = g.enough;
        m.count = g.count;
        m.draw(hud.v, hud.count);
        ASSERT_EQ(hud.count, 6u) << g.name;
        EXPECT_EQ(hud.v[0].diffuse, g.left) << g.name;
        EXPECT_EQ(hud.v[1].diffuse, g.right) << g.name;
        // The bar is 155 wide at 100, so a value of 50 ends at 527.5.
        EXPECT_EQ(hud.v[1].x, 450.0f + 155.0f * (g.value / 100.0f)) << g.name;
    }
    Hud empty;
    MagicGauge m;
    // An empty gauge hides the indicator as well as the bar, even though enough is still 1 from
    // construction.
    m.value = 0;
    m.draw(empty.v, empty.count);
    m.drawIndicator(empty.v, empty.count);
    EXPECT_EQ(empty.count, 0u);
}

TEST(PlayerStatusHud, IndicatorAtRestSpansItsPicture) {
    Hud hud;
    MagicGauge m; // count 0: no sway, no bounce
    m.drawIndicator(hud.v, hud.count);
    ASSERT_EQ(hud.count, 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int j = 0; j < 6; ++j) {
        // Measured from the pivot at (566, 415). The picture is a 56 by 56 square whose lower edge
        // lies 28 above the pivot, so it spans y 331 to 387.
        minX = std::min(minX, hud.v[j].x - 566.0f);
        maxX = std::max(maxX, hud.v[j].x - 566.0f);
        minY = std::min(minY, hud.v[j].y - 415.0f);
        maxY = std::max(maxY, hud.v[j].y - 415.0f);
        EXPECT_EQ(hud.v[j].diffuse, 0xFF808080u); // enough, count 0: grey 0x80
    }
    EXPECT_NEAR(minX, -28.0f, 0.5f);
    EXPECT_NEAR(maxX, 28.0f, 0.5f);
    EXPECT_NEAR(minY, -84.0f, 0.5f);
    EXPECT_NEAR(maxY, -28.0f, 0.5f);
    // The corner right of the pivot at the top takes the smaller u of the ready picture.
    EXPECT_EQ(hud.v[1].u, 0.885f);
    EXPECT_GT(hud.v[1].x, 566.0f);
    EXPECT_LT(hud.v[1].y, 400.0f);
}

TEST(PlayerStatusHud, ScoreIsRightAlignedAfterItsLabel) {
    // Must come before host::gpu() is used below, since the cast relies on the headless GPU being
    // the one in place.
    testsupport::EngineServices engine;
    auto& gpu = static_cast<host::HeadlessGpu&>(host::gpu());
    ScoreCounter s;
    s.score = 9876543210ull; // beyond 32 bits
    // Clears earlier draws so that index 0 is the label and index 1 the number.
    gpu.clearRecord();
    s.draw();
    ASSERT_EQ(gpu.draws.size(), 2u);
    const auto& number = gpu.draws[1];
    ASSERT_EQ(number.vertexCount, 60u); // ten digits
    float right = 0.0f, left = 1e9f;
    for (uint32_t i = 0; i < number.vertexCount; ++i) {
        right = std::max(right, number.vertex<ScreenVertex>(i).x);
        left = std::min(left, number.vertex<ScreenVertex>(i).x);
        EXPECT_EQ(number.vertex<ScreenVertex>(i).diffuse, 0xFF181850u);
    }
    EXPECT_FLOAT_EQ(right, 354.0f); // the last digit ends at x - spacing
    // Ten digits have nine steps between them: 354 - 16 - 126 puts the left edge at 212. A longer
    // score grows to the left, while the right edge stays.
    EXPECT_FLOAT_EQ(left, 354.0f - 16.0f - 9 * 14.0f); // cells of 16, 14 apart
    EXPECT_FLOAT_EQ(gpu.draws[0].vertex<ScreenVertex>(0).x, 90.0f);
}
