// Millisecond time for the frame pacing of the main loop.
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"

// Chooses the clock once and holds a fine timer resolution while it lives. The host clock is always fine.
class CTimerPeriod {
public:
    CTimerPeriod();
    virtual ~CTimerPeriod();
    bool usesFineTimer = false;
    uint32_t minimumPeriod = 1;
    uint32_t maximumPeriod = 1000000;
};

class ITimer {
public:
    virtual ~ITimer() = default;
};

class CTimer : public ITimer {
public:
    CTimer();
    ~CTimer() override;
    virtual void reset();
    virtual uint32_t getElapsed();
    virtual void setElapsed(uint32_t ms);
    // The same reading without the 32-bit wrap, for pacing runs of any length.
    uint64_t getElapsed64();

private:
    uint64_t now();
    uint64_t start = 0;
    smart_ptr<CTimerPeriod> period;
};
