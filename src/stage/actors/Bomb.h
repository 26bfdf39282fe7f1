// Bombs and their children (fire blasts, wind gusts): the pool record and its behaviour.
#pragma once
#include <cstdint>

#include "stage/actors/ObjectBase.h"

struct Player;

namespace bombkind {
constexpr uint16_t kFire = 0;
constexpr uint16_t kFireBlast = 1;
constexpr uint16_t kWind = 2;
constexpr uint16_t kWindGust = 3;
constexpr uint16_t kLightning = 4;
// The kinds the player sets off, which cost a bomb.
constexpr bool costsBomb(uint16_t kind) { return kind == kFire || kind == kWind || kind == kLightning; }
} // namespace bombkind

struct BombSpawn {
    uint16_t kind = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    int32_t angle = 0;
    int32_t acceleration = 0;
    int32_t angularVelocity = 0;
    Player* followed = nullptr;
};

struct Bomb {
    uint16_t slot = 0;
    uint16_t kind = 0;
    uint32_t frame = 0;
    int32_t radius = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    int32_t angle = 0;
    int32_t acceleration = 0;
    int32_t angularVelocity = 0;
    uint32_t damage = 0;
    Bomb* next = nullptr;
    Bomb* prev = nullptr;
    Player* followed = nullptr;
};

class BombAction : public ObjectBase {
public:
    BombAction();
    // Tests choose LIMITEDEFFECT.
    explicit BombAction(bool limitedEffect);

    // Stage::addBomb, once the stock paid for the bomb and the pool has room.
    void start(Bomb& b, const BombSpawn& spawn) const;
    // One frame; may kill the bomb.
    void update(Bomb& b) const;
    void buildVertices(const Bomb& b, ScreenVertex* quad) const;

private:
    const bool limited;
};
