// The player's shots: normal shot, fire shot and its blasts, wind fans and the lightning beam.
#pragma once
#include <cstdint>

#include "stage/actors/ObjectBase.h"

struct Player;

namespace shotkind {
constexpr uint16_t kNormal = 0;
constexpr uint16_t kFire = 1;
constexpr uint16_t kFireBlast = 2;
constexpr uint16_t kWindLeft = 3;
constexpr uint16_t kWindRight = 4;
constexpr uint16_t kLightning = 5;
} // namespace shotkind

struct MyBulletSpawn {
    uint16_t kind = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    // Whole angle steps, 512 = up.
    int32_t angle = 0;
    int32_t acceleration = 0;
    int32_t angularVelocity = 0;
    // The player for the lightning beam, which she then carries.
    Player* owner = nullptr;
};

struct MyBullet {
    uint16_t slot = 0;
    uint16_t kind = 0;
    uint32_t frame = 0;
    int32_t hitSize = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    int32_t angle = 0;
    int32_t acceleration = 0;
    int32_t angularVelocity = 0;
    uint32_t damage = 0;
    // Cleared when the shot left the field or expired: its removal then has no consequences.
    uint8_t alive = 0;
    Player* owner = nullptr;
    MyBullet* next = nullptr;
    MyBullet* prev = nullptr;
};

class MyBulletAction : public ObjectBase {
public:
    MyBulletAction();
    // Tests choose LIMITEDEFFECT.
    explicit MyBulletAction(bool limitedEffect);

    void init(MyBullet& s, const MyBulletSpawn& spawn) const;
    // One frame; may kill the shot.
    void move(MyBullet& s) const;
    // Stage::killMyBullet, before the slot is freed: the fire shot explodes here.
    void onKill(MyBullet& s) const;
    void draw(const MyBullet& s, ScreenVertex* quad) const;

private:
    const bool limited;
};
