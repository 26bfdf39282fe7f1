/*
 * Drives the frame pacer on a clock the tests advance themselves, so a slow frame or many hours of
 * play can be staged by moving it. After a restart, a frame is counted, then optionally measured,
 * then waited for, in that order. Targets are compared with frame number * 1000 / 60 in whole
 * milliseconds, plus the lateness gathered so far.
 */
#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "core/Timer.h"
#include "host/Host.h"

namespace {
host::ManualClock& manualClock() { return dynamic_cast<host::ManualClock&>(host::clock()); }
} // namespace

TEST(FramePacer, SteadyFramesShowSixty) {
    CTimer timer;
    FramePacer pacer(timer, manualClock());
    pacer.restart();
    for (int i = 0; i < 90; ++i) {
        pacer.countFrame();
        pacer.measureRate();
        pacer.waitForTarget();
        // Taken from the frame number, the targets run 16, 33, 50; adding a truncated 16 per frame
        // would drift to 960 ms for sixty frames.
        EXPECT_EQ(pacer.targetTime(), pacer.frameNumber() * 1000 / 60);
        EXPECT_GT(timer.getElapsed64(), pacer.targetTime()) << "the wait ends just past the target";
        EXPECT_LE(timer.getElapsed64(), pacer.targetTime() + 1);
    }
    EXPECT_EQ(pacer.rateShown(), 60u);
}

TEST(FramePacer, ALateFrameMovesTheBaseInsteadOfCatchingUp) {
    CTimer timer;
    FramePacer pacer(timer, manualClock());
    pacer.restart();
    for (int i = 0; i < 10; ++i) {
        pacer.countFrame();
        pacer.waitForTarget();
    }
    const uint64_t before = timer.getElapsed64();
    manualClock().advance(100); // a slow update and draw
    pacer.countFrame();
    pacer.waitForTarget();
    EXPECT_EQ(timer.getElapsed64(), before + 100) << "no wait after a late frame";
    // Ten frames end at 167 ms and the slow one at 267. Frame 11 was due at 183, so 84 ms become
    // lateness and frame 12 is due at 200 + 84.
    EXPECT_EQ(pacer.latenessTotal(), before + 100 - 11 * 1000 / 60);
    pacer.countFrame();
    pacer.waitForTarget();
    EXPECT_EQ(pacer.targetTime(), 12 * 1000 / 60 + pacer.latenessTotal()) << "later frames are paced from the later base";
    EXPECT_GT(timer.getElapsed64(), before + 100 + 15);
}

TEST(FramePacer, RestartAlsoRestartsTheRateMeasure) {
    CTimer timer;
    FramePacer pacer(timer, manualClock());
    pacer.restart();
    for (int i = 0; i < 95; ++i) {
        pacer.countFrame();
        pacer.measureRate();
        pacer.waitForTarget();
    }
    pacer.restart(); // a scene change
    pacer.measureRate();
    EXPECT_EQ(pacer.rateShown(), 60u) << "the figure is kept until frames have been counted";
    for (int i = 0; i < 30; ++i) {
        pacer.countFrame();
        pacer.measureRate();
        pacer.waitForTarget();
    }
    EXPECT_GE(pacer.rateShown(), 60u);
    EXPECT_LE(pacer.rateShown(), 63u);
}

TEST(FramePacer, LongRunsDoNotWrap) {
    CTimer timer;
    FramePacer pacer(timer, manualClock());
    pacer.restart();
    // Past the point where frame x 1000 overflows 32 bits (about 20 hours of play).
    const uint64_t frames = 5'000'000;
    for (uint64_t i = 0; i < frames - 1; ++i) pacer.countFrame();
    // In 32 bits 5,000,000 * 1000 would wrap to 705,032,704, giving a target long past. Two
    // milliseconds early for the right target, the wait adds no lateness.
    manualClock().advance(frames * 1000 / 60 - 2);
    pacer.countFrame();
    pacer.waitForTarget();
    EXPECT_EQ(pacer.targetTime(), frames * 1000 / 60);
    EXPECT_EQ(pacer.latenessTotal(), 0u);
}
