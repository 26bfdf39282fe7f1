/*
 * Measures elapsed milliseconds as the host clock's reading minus a stored start, so a host must
 * be installed before a CTimer is made.
 */
#include "core/Timer.h"

#include "host/Clock.h"
#include "host/Host.h"

CTimerPeriod::CTimerPeriod() {
    uint32_t resolution = host::clock().resolutionMs();
    usesFineTimer = resolution < 10;
    minimumPeriod = resolution;
}

CTimerPeriod::~CTimerPeriod() = default;

CTimer::CTimer() : period(new CTimerPeriod, true) { reset(); }
CTimer::~CTimer() { period.release(); }

uint64_t CTimer::now() {
    period.get(); // a timer without its period object is unusable
    return host::clock().milliseconds();
}

void CTimer::reset() { start = now(); }
uint32_t CTimer::getElapsed() { return static_cast<uint32_t>(now() - start); }
uint64_t CTimer::getElapsed64() { return now() - start; }
// The subtraction may wrap and still cancels out: at time 50, ms 200 stores 2^64 - 150, and at
// time 60 the elapsed time is 210.
void CTimer::setElapsed(uint32_t ms) { start = now() - ms; }
