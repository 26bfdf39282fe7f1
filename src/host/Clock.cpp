/*
 * Supplies the clock by mode: real time from the system's monotonic clock, which setting the wall
 * clock does not move, or a ManualClock that moves only when told to.
 */
#include "host/Clock.h"

#include <ctime>
#include <memory>
#include <sched.h>

#include "host/Host.h"

namespace host {
namespace {
class MonotonicClock : public Clock {
public:
    uint64_t milliseconds() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    }
    void yield() override { sched_yield(); }
    void sleepMs(uint32_t ms) override {
        // tv_nsec must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000
        // ns.
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
    }
};
} // namespace

std::unique_ptr<Clock> makeClock(Mode mode) {
    if (mode == Mode::Headless) return std::make_unique<ManualClock>();
    return std::make_unique<MonotonicClock>();
}

} // namespace host
