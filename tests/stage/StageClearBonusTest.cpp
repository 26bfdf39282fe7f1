// The clear's bonus through a real clear: the points of every stage title, the hit-rate bits counted
// once, and the sum times the multiplier of the last countdown frame.
#include <gtest/gtest.h>

#include <functional>

#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

// Statistics that win no title at a clear of the "waits" stage (about 95 frames in).
void winNothing(StageStatistics& s) {
    s.fireUnused = s.windUnused = s.lightningUnused = s.normalUnused = 1; // no shot at all
    s.noMiss = 0;
    s.noBomb = 0;
    s.itemMiss = 1;
    s.enemiesAppeared = 1;
    s.enemiesEscaped = 1;
    s.pyMax = 0x20000; // crossed y 384
    s.pyMin = 0x10000;
    s.referenceTime = 60; // slower than the reference, not three times slower
    s.shots = s.hits = 0;
    s.grazeFrames = 0;
}

TEST(StageClearBonus, EachTitlesPointsTimesTheLastCountdownMultiplier) {
    struct Case {
        const char* name;
        std::function<void(StageStatistics&)> play;
        StageTitleBits bits;
        uint32_t points;
    };
    const Case cases[] = {
        {"no title", [](StageStatistics&) {}, 0, 0},
        {"fire only", [](StageStatistics& s) { s.normalUnused = 0, s.fireUnused = 0; }, 0x1, 1000},
        {"wind only", [](StageStatistics& s) { s.normalUnused = 0, s.windUnused = 0; }, 0x2, 1000},
        {"lightning only", [](StageStatistics& s) { s.normalUnused = 0, s.lightningUnused = 0; }, 0x4, 1000},
        {"no sub-weapon", [](StageStatistics& s) { s.normalUnused = 0; }, 0x10, 5000},
        {"fire shot only", [](StageStatistics& s) { s.fireUnused = 0; }, 0x20, 5000},
        {"wind shot only", [](StageStatistics& s) { s.windUnused = 0; }, 0x40, 5000},
        {"lightning shot only", [](StageStatistics& s) { s.lightningUnused = 0; }, 0x80, 5000},
        {"no miss", [](StageStatistics& s) { s.noMiss = 1; }, 0x100, 500},
        {"no miss, no bomb", [](StageStatistics& s) { s.noMiss = 1, s.noBomb = 1; }, 0x200, 1000},
        {"all destroyed", [](StageStatistics& s) { s.enemiesEscaped = 0, s.enemiesAppeared = 0; }, 0x400, 1000},
        {"stayed low", [](StageStatistics& s) { s.pyMin = 0x20000; }, 0x800, 10},
        {"never low", [](StageStatistics& s) { s.pyMax = 0x10000; }, 0x1000, 5000},
        {"fast", [](StageStatistics& s) { s.referenceTime = 100000; }, 0x2000, 1000},
        {"slow", [](StageStatistics& s) { s.referenceTime = 10; }, 0x4000, 10},
        {"grazer", [](StageStatistics& s) { s.grazeFrames = 13; }, 0x8000, 5000},
        {"sniper at 90 %", [](StageStatistics& s) { s.shots = 10, s.hits = 9; }, 0x10000, 10000},
        {"sniper at 100 %: the nibble adds nothing more", [](StageStatistics& s) { s.shots = 10, s.hits = 10; },
         0xA0010000, 10000},
        {"collector", [](StageStatistics& s) { s.itemMiss = 0, s.enemiesAppeared = 2; }, 0x20000, 2000},
        {"two titles add up", [](StageStatistics& s) { s.normalUnused = 0, s.fireUnused = 0, s.noMiss = 1, s.noBomb = 1; },
         0x201, 2000},
    };
    Playground play("waits");
    for (const Case& c : cases) {
        PlayerStatus status;
        TestStage stage(&status);
        // Set again every frame, so that what the stage counts on its way cannot change the case.
        stage.inputFor = [&c](const Stage& s, size_t) {
            if (s.state == Stage::kPlaying) {
                winNothing(*s.statistics);
                c.play(*s.statistics);
            } else {
                // A multiplier of 2 through the countdown, raised to 4 in its last frame (as a rate
                // item collected then would).
                s.status->rate.rate = s.clearFrames + 1 < Stage::kClearCountdown ? 64 : 3 * 64;
            }
            return 0u;
        };
        uint32_t result = Stage::kGoOn;
        for (int frame = 0; frame < 1000 && result == Stage::kGoOn; ++frame) result = stage.update();
        ASSERT_EQ(result, Stage::kFinished) << c.name;
        EXPECT_EQ(stage.titleBits, c.bits) << c.name;
        EXPECT_EQ(stage.timeBonus, 10000u) << c.name;
        EXPECT_EQ(stage.totalBonus, 10000u + c.points) << c.name;
        EXPECT_EQ(status.scoreCounter.score, uint64_t{10000u + c.points} * 4) << c.name;
    }
}

} // namespace
