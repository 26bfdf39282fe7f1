// Bosses: phase sequencers whose phases are enemy bodies. The script type is in BossData.h.
#pragma once
#include <cstdint>

struct Enemy;

struct BossSpawn {
    uint16_t type = 0;
    int32_t x = 0, y = 0;
};

struct Boss {
    uint16_t slot = 0;
    uint16_t type = 0;
    int32_t frame = 0;
    int32_t x = 0, y = 0;
    uint16_t pc = 0;
    Enemy* body = nullptr;
    Boss* next = nullptr;
    Boss* prev = nullptr;
};
