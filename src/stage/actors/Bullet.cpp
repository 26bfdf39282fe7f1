// Enemy bullets: motion with a delayed change, attachment to the firing enemy, the vanish effect.
#include "stage/actors/Bullet.h"

#include "stage/actors/Effect.h"
#include "stage/actors/Enemy.h"
#include "stage/actors/Motion.h"
#include "stage/actors/World.h"
#include "stage/sheets/SheetSizes.h"

// Starts pooled bullets, moves them once a frame and detaches them when they are killed. init puts
// an attached bullet in the list that begins at the enemy's firstBullet, and destruct takes it out
// again. Positions and speeds count 1/256 units; an angle has 1024 steps a turn with 8 fraction
// bits.
static const SinTable sinTable;

void BulletAction::init(Bullet& b, const BulletSpawn& s) const {
    b.type = s.type;
    b.x = s.x;
    b.y = s.y;
    b.speed = s.speed;
    b.angle = s.angle;
    b.acceleration = s.acceleration;
    b.angularVelocity = s.angularVelocity;
    b.shiftFrame = s.shiftFrame;
    b.speedMode = s.speedMode;
    b.accelMode = s.accelMode;
    b.shiftSpeed = s.shiftSpeed;
    b.shiftAngle = s.shiftAngle;
    b.shiftAccel = s.shiftAccel;
    b.shiftAngularVelocity = s.shiftAngularVelocity;
    b.enemy = s.enemy;
    b.frame = 0;
    b.hitRadius = sheet::bulletHitSize(b.type);
    b.vanishEffect = 1;
    b.prevInEnemy = nullptr;
    if (s.enemy) {
        b.nextInEnemy = s.enemy->firstBullet;
        if (b.nextInEnemy) b.nextInEnemy->prevInEnemy = &b;
        s.enemy->firstBullet = &b;
    } else {
        b.nextInEnemy = nullptr;
    }
}

void BulletAction::action(Bullet& b) const {
    // Leaving the field is judged on last frame's position, with the unscaled size.
    const int32_t margin = static_cast<int32_t>(sheet::bulletSize(b.type) * 256.0f);
    if (motion::outside(b.x, b.y, margin)) {
        // Cleared before the kill because destruct reads it: a bullet that leaves the field ends
        // without the effect.
        b.vanishEffect = 0;
        world::killBullet(&b);
        return;
    }
    b.speed = fixed::wrapAdd(b.speed, b.acceleration);
    b.angle = fixed::wrapAdd(b.angle, b.angularVelocity);
    // The heading of this frame's move is taken before the delayed change.
    const int32_t a = motion::whole(b.angle) & 1023;
    // With shiftFrame 0 the change falls in the first action. A changed speed already counts in
    // this frame's move, while a changed angle, acceleration or angular velocity acts from the
    // next frame.
    if (b.frame == b.shiftFrame) {
        if (b.speedMode == 1) {
            b.speed = fixed::wrapAdd(b.speed, b.shiftSpeed);
            b.angle = fixed::wrapAdd(b.angle, b.shiftAngle);
        } else if (b.speedMode == 2) {
            b.speed = b.shiftSpeed;
            b.angle = b.shiftAngle;
        }
        if (b.accelMode == 1) {
            b.acceleration = fixed::wrapAdd(b.acceleration, b.shiftAccel);
            b.angularVelocity = fixed::wrapAdd(b.angularVelocity, b.shiftAngularVelocity);
        } else if (b.accelMode == 2) {
            b.acceleration = b.shiftAccel;
            b.angularVelocity = b.shiftAngularVelocity;
        }
    }
    b.frame = fixed::wrapAdd(b.frame, 1);
    b.x = fixed::wrapAdd(b.x, motion::step(b.speed, sinTable.sine(a)));
    b.y = fixed::wrapAdd(b.y, motion::step(b.speed, sinTable.cosine(a)));
}

void BulletAction::destruct(Bullet& b) const {
    // An enemy removed earlier has cleared this pointer, so its list is not touched through a
    // reused record.
    if (b.enemy) {
        // Both neighbours are joined before the bullet's own links are cleared. A bullet without a
        // predecessor is the head, so firstBullet has to move on to the next one.
        if (b.nextInEnemy) b.nextInEnemy->prevInEnemy = b.prevInEnemy;
        if (b.prevInEnemy) b.prevInEnemy->nextInEnemy = b.nextInEnemy;
        else b.enemy->firstBullet = b.nextInEnemy;
        b.enemy = nullptr;
        b.nextInEnemy = b.prevInEnemy = nullptr;
    }
    if (b.vanishEffect == 1) {
        EffectSpawn e;
        e.id = effectid::kBulletVanish;
        e.x = b.x;
        e.y = b.y;
        e.parameter = b.type;
        world::addEffect(e);
    }
}
