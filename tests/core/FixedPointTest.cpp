/*
 * Checks the integer arithmetic and the random generator against known values. Angles count 1024
 * to a turn and sines are scaled by 256.
 */
#include <gtest/gtest.h>

#include "core/FixedPoint.h"
#include "core/Random.h"

TEST(FixedPoint, RoundingGoesAwayFromZeroAtHalves) {
    struct Case {
        int32_t v, expected;
    } cases[] = {{384, 2}, {-384, -2}, {127, 0}, {-127, 0}, {-128, -1}, {128, 1}, {0, 0}, {INT32_MAX - 200, 8388607}, {INT32_MAX, 8388608}, {INT32_MIN, -8388608}};
    // 384 / 256 = 1.5 gives 2. Near INT32_MAX, adding half in 32 bits would overflow.
    for (const Case& c : cases) EXPECT_EQ(fixed::whole(c.v), c.expected) << c.v;
}

TEST(FixedPoint, SineTable) {
    SinTable t;
    EXPECT_EQ(t.entry[0], 0);
    // An eighth of a turn: 256 * 0.7071 = 181.02, cut to 181.
    EXPECT_EQ(t.entry[128], 181);
    EXPECT_EQ(t.entry[256], 256);
    struct Case {
        int32_t angle, sine;
    } cases[] = {{0, 0}, {256, 256}, {512, 0}, {768, -256}, {1024 + 256, 256}};
    for (const Case& c : cases) EXPECT_EQ(t.sine(c.angle), c.sine) << c.angle;
    EXPECT_EQ(t.cosine(0), 256);
}

TEST(FixedPoint, ArctangentTable) {
    AtanTable t;
    EXPECT_EQ(t.entry[128], 75);
    EXPECT_EQ(t.entry[255], 127);
    EXPECT_EQ(t.entry[256], 128);
    struct Case {
        int32_t a, b, expected;
    } cases[] = {{256, 0, 0}, {0, 256, 256}, {-256, 0, 512}, {256, 256, 128}, {-256, 256, 384}, {0, 0, 128}};
    // Equal zeros have no direction; atan2 answers 128 for them, atanOctant 0.
    for (const Case& c : cases) EXPECT_EQ(t.atan2(c.a, c.b), c.expected) << c.a << "," << c.b;
    EXPECT_EQ(t.atanQuadrant(1000, 999), 128);
    EXPECT_EQ(t.atanOctant(0, 0), 0);
}

TEST(Random, StandardMt19937SeededWithZero) {
    CRandom r(0);
    EXPECT_EQ(r.next(), 2357136044u);
    CRandom five(5489);
    for (int i = 0; i < 9999; ++i) five.next();
    EXPECT_EQ(five.next(), 4123659995u); // the reference 10000th value for the default seed
    r.next();
    // Reseeding reaches generators that already exist, so r begins its sequence again.
    CRandom::reseedAllForTests(0);
    EXPECT_EQ(r.next(), 2357136044u);
}
