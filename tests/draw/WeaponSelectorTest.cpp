// The sub-weapon carousel: icons slide right into place, the one that must reach the left end
// leaves at the right and comes back from the left.
#include <gtest/gtest.h>

#include <vector>

#include "stage/draw/WeaponSelector.h"

namespace {

constexpr uint32_t kFire = 0, kWind = 1, kLightning = 2;

TEST(WeaponSelectorTest, StartsWithWindInTheMiddle) {
    WeaponSelector s;
    ScreenVertex v[30];
    uint32_t count = 0;
    s.draw(kWind, v, count);
    EXPECT_EQ(count, 30u);
    EXPECT_FLOAT_EQ(s.x[kFire], 466);
    EXPECT_FLOAT_EQ(s.x[kWind], 527);
    EXPECT_FLOAT_EQ(s.x[kLightning], 588);
    // The wind icon: 257 +- 23 high, the wind row of the picture column.
    EXPECT_FLOAT_EQ(v[6].x, 527 - 23);
    EXPECT_FLOAT_EQ(v[6].y, 257 - 23);
    EXPECT_FLOAT_EQ(v[6].u, 0.875f);
    EXPECT_FLOAT_EQ(v[6].v, 0.1251f);
    EXPECT_FLOAT_EQ(v[4 + 6].v, 0.25f);
    // The large picture of the selected weapon.
    EXPECT_FLOAT_EQ(v[24].x, 435);
    EXPECT_FLOAT_EQ(v[24].y, 46);
    EXPECT_FLOAT_EQ(v[28].x, 618);
    EXPECT_FLOAT_EQ(v[28].y, 228);
    EXPECT_FLOAT_EQ(v[24].v, 0.1251f);
    EXPECT_EQ(v[24].diffuse, 0xFF000000u);
}

TEST(WeaponSelectorTest, SwapFromFireToLightningWrapsWindAround) {
    WeaponSelector s;
    ScreenVertex v[30];
    uint32_t count = 0;
    for (int i = 0; i < 60; ++i) s.draw(kFire, v, count = 0); // settle on fire
    ASSERT_FLOAT_EQ(s.x[kFire], 527);
    ASSERT_FLOAT_EQ(s.x[kWind], 588);
    ASSERT_FLOAT_EQ(s.x[kLightning], 466);

    s.draw(kLightning, v, count = 0);
    // Wind had to go from 588 to 466: it leaves as the fourth item and re-enters from 416.
    EXPECT_EQ(s.leaving, kWind);
    EXPECT_GT(s.x[3], 588);
    EXPECT_FLOAT_EQ(s.x[kWind], 416 + (466 - 416) * 0.3f);
    EXPECT_FLOAT_EQ(s.x[kLightning], 466 + (527 - 466) * 0.3f);
    EXPECT_FLOAT_EQ(s.x[kFire], 527 + (588 - 527) * 0.3f);
    // The leaving item shows the wind row.
    EXPECT_FLOAT_EQ(v[18].v, 0.1251f);
    for (int i = 0; i < 60; ++i) s.draw(kLightning, v, count = 0);
    EXPECT_FLOAT_EQ(s.x[kLightning], 527);
    EXPECT_FLOAT_EQ(s.x[kWind], 466);
    EXPECT_FLOAT_EQ(s.x[kFire], 588);
}

TEST(WeaponSelectorTest, AnIconLeftOfThePanelIsCutAtItsEdge) {
    WeaponSelector s;
    s.x[0] = 380, s.size[0] = 30;
    ScreenVertex v[30];
    uint32_t count = 0;
    s.draw(0, v, count); // fire moves toward 527 but still starts left of 410
    EXPECT_FLOAT_EQ(v[0].x, 410);
    EXPECT_FLOAT_EQ(v[2].x, 410);
    EXPECT_GT(v[1].x, 410);
}

// Icons only ease right from where they re-enter (416, drawn after their first step at 431) or snap
// onto their place, so however quickly the weapons are swapped, no icon is drawn left of 431 or right
// of the rightmost place (588, half-size 16 to 23), the leaving item never passes its exit at 649,
// and the carousel settles on the last weapon chosen.
TEST(WeaponSelectorTest, QuickSwapsKeepEveryIconInsideThePanel) {
    struct Case {
        const char* name;
        std::vector<uint32_t> order;
        int framesEach;
    };
    const Case cases[] = {
        {"every third frame", {kFire, kLightning, kWind, kFire, kLightning, kWind}, 3},
        {"every frame", {kFire, kLightning, kWind, kLightning, kFire, kWind, kFire}, 1},
        {"back and forth", {kFire, kWind, kFire, kWind, kLightning, kFire, kLightning}, 2},
    };
    // Where each icon settles (fire, wind, lightning) for each weapon.
    const float settled[3][3] = {{527, 588, 466}, {466, 527, 588}, {588, 466, 527}};
    const float leftmost = 416 + (466 - 416) * 0.3f;
    for (const Case& c : cases) {
        WeaponSelector s;
        ScreenVertex v[30];
        uint32_t count = 0;
        int frame = 0;
        for (uint32_t weapon : c.order)
            for (int k = 0; k < c.framesEach; ++k, ++frame) {
                s.draw(weapon, v, count = 0);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(s.x[i], leftmost) << c.name << ", frame " << frame << ", icon " << i;
                    EXPECT_LE(s.x[i], 588.0f) << c.name << ", frame " << frame << ", icon " << i;
                    EXPECT_GE(s.size[i], 16.0f) << c.name << ", frame " << frame << ", icon " << i;
                    EXPECT_LE(s.size[i], 23.0f) << c.name << ", frame " << frame << ", icon " << i;
                    EXPECT_LE(v[6 * i + 1].x, 588.0f + 23.0f) << c.name << ", frame " << frame << ", icon " << i;
                }
                EXPECT_LE(s.x[3], 649.0f) << c.name << ", frame " << frame;
            }
        const uint32_t last = c.order.back();
        for (int k = 0; k < 120; ++k) s.draw(last, v, count = 0);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.x[i], settled[last][i]) << c.name << ", icon " << i;
    }
}

} // namespace
