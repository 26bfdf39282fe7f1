// Enemy bullets: the pool record, its spawn descriptor and the behaviour that moves them.
#pragma once
#include <cstdint>

#include "stage/actors/ObjectBase.h"

struct Enemy;

struct BulletSpawn {
    uint16_t type = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0, angle = 0, acceleration = 0, angularVelocity = 0;
    // The delayed change ("shift"): at age shiftFrame the modes add (1) or set (2) the values.
    int32_t shiftFrame = 0;
    uint16_t speedMode = 0, accelMode = 0;
    int32_t shiftSpeed = 0, shiftAngle = 0, shiftAccel = 0, shiftAngularVelocity = 0;
    // The firing enemy when the bullet stays attached to it.
    Enemy* enemy = nullptr;
};

struct Bullet {
    uint16_t slot = 0;
    uint16_t type = 0;
    int32_t frame = 0;
    int32_t hitRadius = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0, angle = 0;
    int32_t acceleration = 0, angularVelocity = 0;
    uint8_t vanishEffect = 0;
    int32_t shiftFrame = 0;
    uint16_t speedMode = 0, accelMode = 0;
    int32_t shiftSpeed = 0, shiftAngle = 0, shiftAccel = 0, shiftAngularVelocity = 0;
    Bullet* next = nullptr;
    Bullet* prev = nullptr;
    Enemy* enemy = nullptr;
    Bullet* nextInEnemy = nullptr;
    Bullet* prevInEnemy = nullptr;
};

class BulletAction : public ObjectBase {
public:
    // Stage::addBullet on a free record.
    void init(Bullet& b, const BulletSpawn& spawn) const;
    // Once a frame; may kill the bullet (it left the field).
    void action(Bullet& b) const;
    // Stage::killBullet, before the slot is returned.
    void destruct(Bullet& b) const;
    // Six vertices of the bullet's quad (written with the drawing code).
    void buildVertices(const Bullet& b, ScreenVertex* quad) const;
};
