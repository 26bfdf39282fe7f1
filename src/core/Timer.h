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

private:
    uint32_t now();
    uint32_t start = 0;
    smart_ptr<CTimerPeriod> period;
};
