#include "app/FramePacer.h"

namespace {
// Sleeping is coarse: wake this long before the target and yield for the rest.
constexpr uint64_t kSpinMs = 2;
} // namespace

void FramePacer::restart() {
    frame = 0;
    target = 0;
    lateness = 0;
    lastMeasure = 0;
    timer.reset();
}

void FramePacer::measureRate() {
    // At frame 0 nothing has been counted since the restart: keep the figure shown.
    if (frame == 0 || frame % 30 != 0) return;
    uint64_t elapsed = target > lastMeasure ? target - lastMeasure : 1;
    rate = static_cast<uint32_t>(30000 / elapsed);
    lastMeasure = target;
}

void FramePacer::waitForTarget() {
    target = frame * 1000 / 60 + lateness;
    if (timer.getElapsed64() > target) lateness += timer.getElapsed64() - target;
    for (;;) {
        uint64_t now = timer.getElapsed64();
        if (now > target) break;
        uint64_t remaining = target - now;
        if (remaining > kSpinMs) clock.sleepMs(static_cast<uint32_t>(remaining - kSpinMs));
        else clock.yield();
    }
}
