// The stage-clear result over the play field: a window that zooms in, then line after line the
// clear time and its rank, the lost time, the boss times, the time bonus, the titles won, the
// multiplier and the total bonus, each appearing at its frame of the countdown.
#pragma once
#include <cstdint>
#include <vector>

#include "host/Gpu.h"

namespace result {

struct Frame {
    uint32_t clearFrames = 0; // c: 0 on the clear frame, then 1 to 240
    uint32_t stageFrames = 0;
    uint32_t timeLoss = 0;
    const std::vector<uint32_t>* bossTimes = nullptr;
    uint32_t timeBonus = 0;
    uint32_t totalBonus = 0;
    uint32_t titleBits = 0;
    int32_t rankSlot = -1;
    uint32_t drawFrames = 0;
    uint32_t multiplier = 1;
    host::Texture* resultTexture = nullptr;
};

// One title of the result in display order.
struct Title {
    uint32_t bits;
    uint8_t mark;
    const char* name;
    int32_t points;
};
extern const Title kTitles[17];

// Draws what clearFrames allows (call only while the stage is cleared).
void draw(const Frame& frame);

} // namespace result
