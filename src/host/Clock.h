// A millisecond clock and a way to wait for it.
#pragma once
#include <cstdint>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t milliseconds() = 0;
    virtual uint32_t resolutionMs() { return 1; }
    // Gives up the rest of the time slice.
    virtual void yield() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
};

// The headless clock stands still until a test (or a sleep) advances it.
class ManualClock : public Clock {
public:
    uint64_t milliseconds() override { return now; }
    void yield() override { now += yieldStep; }
    void sleepMs(uint32_t ms) override { now += ms; }
    void advance(uint64_t ms) { now += ms; }
    uint64_t now = 0;
    // How far a yield moves time on, so that a paced loop cannot spin forever.
    uint32_t yieldStep = 1;
};

} // namespace host
