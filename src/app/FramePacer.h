// The frame pacing of the main loop: frame n is due n x 1000 / 60 ms after the last restart plus the
// accumulated lateness; a late frame moves the time base forward instead of catching up.
#pragma once
#include <cstdint>

#include "core/Timer.h"
#include "host/Clock.h"

class FramePacer {
public:
    FramePacer(CTimer& timer, host::Clock& clock) : timer(timer), clock(clock) {}

    // A scene change: pacing starts over from frame 0, and so does the frame-rate measure.
    void restart();
    void countFrame() { ++frame; }
    // Every 30 frames: the rate shown from the time the last 30 frames were given.
    void measureRate();
    // Computes this frame's target and waits for it: sleeps until shortly before, then yields.
    void waitForTarget();

    uint64_t frameNumber() const { return frame; }
    uint64_t targetTime() const { return target; }
    uint64_t latenessTotal() const { return lateness; }
    uint32_t rateShown() const { return rate; }

private:
    CTimer& timer;
    host::Clock& clock;
    // 64-bit: no counter wraps within any run length.
    uint64_t frame = 0;
    uint64_t target = 0;
    uint64_t lateness = 0;
    uint64_t lastMeasure = 0;
    uint32_t rate = 0;
};
