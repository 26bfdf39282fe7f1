// Enemies and boss bodies: the pool record and its spawn descriptor. The script type that drives
// them (EnemyData, with init, action and destruct) is in EnemyData.h.
#pragma once
#include <cstdint>

struct Boss;
struct Enemy;
struct Bullet;
struct Laser;
struct Effect;

struct EnemySpawn {
    uint16_t type = 0;
    int32_t x = 0, y = 0;
    uint8_t speedGiven = 0;
    int32_t speed = 0, angle = 0;
    Enemy* parent = nullptr;
    // Set for the body of a boss phase: the stage links it at the head of the enemy list.
    Boss* boss = nullptr;
};

namespace enemyflag {
constexpr uint8_t kHurtsOnContact = 0x1;
constexpr uint8_t kShootable = 0x2;
constexpr uint8_t kInvulnerable = 0x4;
} // namespace enemyflag

namespace aimmode {
constexpr int32_t kAbsolute = 0;
constexpr int32_t kPlayer = 1;
constexpr int32_t kPoint = 2;
} // namespace aimmode

struct Enemy {
    uint16_t slot = 0;
    uint16_t type = 0;
    int32_t hitRadius = 0;
    int32_t life = 0;
    int32_t maxLife = 0;
    int32_t score = 0;
    int32_t frame = 0;
    uint16_t graphic = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0, angle = 0;
    int32_t acceleration = 0, angularVelocity = 0;
    int32_t aimMode = 0;
    int32_t aimX = 0, aimY = 0;
    uint8_t flags = 3;
    int32_t wait = 0;
    uint16_t pc = 0;
    int32_t vars[8] = {};
    uint8_t killedByPlayer = 0;
    uint8_t vanished = 0;
    Enemy* next = nullptr;
    Enemy* prev = nullptr;
    Enemy* firstChild = nullptr;
    Bullet* firstBullet = nullptr;
    Laser* firstLaser = nullptr;
    Effect* firstEffect = nullptr;
    Enemy* parent = nullptr;
    Boss* boss = nullptr;
    Enemy* nextSibling = nullptr;
    Enemy* prevSibling = nullptr;

    // Counted as escaped when removed otherwise than by the player.
    bool countsAsEscape() const { return (flags & 3) != 0 && (flags & enemyflag::kInvulnerable) == 0; }
};
