#include <gtest/gtest.h>

#include <string>

#include "core/Settings.h"
#include "core/Singleton.h"
#include "stage/actors/PlayerStatus.h"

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

TEST(PlayerStatus, LivesFollowTheOptionSingleton) {
    singleton<CustomOption>::replace(new CustomOption());
    singleton<CustomOption>::get()->initLife = 5;
    Lives lives;
    EXPECT_EQ(lives.count, 5u);
    lives.count = 0;
    singleton<CustomOption>::get()->initLife = 1;
    lives.reset();
    EXPECT_EQ(lives.count, 1u);
    singleton<CustomOption>::release();
}

TEST(MagicGauge, EnoughDependsOnTheSubWeapon) {
    struct Case {
        const char* name;
        uint32_t value;
        uint32_t subWeapon;
        bool enough;
    };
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
        EXPECT_EQ(g.enough != 0, c.enough) << c.name;
        EXPECT_EQ(g.prev, 0) << c.name;
        EXPECT_EQ(g.count, c.enough ? 1u : 0u) << c.name;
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
    EXPECT_FALSE([] { MagicGauge h; h.value = 99; return h.spend100(); }());
}

TEST(ScoreCounter, ExtendAtEachFiftyMillion) {
    struct Case {
        const char* name;
        uint64_t start;
        uint64_t points;
        bool extend;
    };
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
    EXPECT_EQ(r.maxRate, 19u);
    r.hold = 1;
    r.update();  // bonus lands, hold stops decay and the maximum
    EXPECT_EQ(r.bonusTimer, 0u);
    EXPECT_EQ(r.rate, 26u);
    EXPECT_EQ(r.maxRate, 19u);
    EXPECT_EQ(r.hold, 0u);
    r.update();
    EXPECT_EQ(r.rate, 25u);
    EXPECT_EQ(r.maxRate, 25u);

    Rate zero;
    zero.update();
    EXPECT_EQ(zero.rate, 0u);
    r.addItem();
    EXPECT_EQ(r.rate, 57u);
    r.reset();
    EXPECT_EQ(r.rate + r.maxRate + r.hold + r.bonusTimer, 0u);
}

TEST(Rate, DeathSequenceLosesEightAFrame) {
    Rate r;
    r.rate = 600;
    for (int i = 0; i < 75; ++i) {
        r.hold = 0;
        if (r.rate >= 7) r.rate -= 7;
        r.update();
    }
    EXPECT_EQ(r.rate, 0u);  // 600 - 75 * 8 = 0
}

TEST(BombStock, RefillRestoresTheMaximumOnly) {
    BombStock b;
    b.count = 7;
    b.refill();
    EXPECT_EQ(b.count, 2u);
    b.max = 1;
    b.count = 0;
    b.refill();
    EXPECT_EQ(b.count, 1u);
}
