// The object drawing of a stage frame: every pool turned into textured triangles in the sprite
// vertex array, one texture and one draw call per kind, in a fixed layering from back to front:
// lasers, bosses, enemies, player shots, effects, bombs, items, the player, enemy bullets.
#pragma once
#include <cstdint>

#include "platform/DG.h"
#include "stage/actors/Bomb.h"
#include "stage/actors/BossData.h"
#include "stage/actors/Bullet.h"
#include "stage/actors/Effect.h"
#include "stage/actors/EnemyData.h"
#include "stage/actors/Item.h"
#include "stage/actors/Laser.h"
#include "stage/actors/MyBullet.h"
#include "stage/actors/Player.h"

namespace objects {

// The heads of the live lists and the behaviour objects that write their quads.
struct Scene {
    const Laser* lasers = nullptr;
    const Boss* bosses = nullptr;
    const Enemy* enemies = nullptr;
    const MyBullet* shots = nullptr;
    const Effect* effects = nullptr;
    const Bomb* bombs = nullptr;
    const Item* items = nullptr;
    const Bullet* bullets = nullptr;
    const Player* player = nullptr;

    const LaserAction* laserAction = nullptr;
    const MyBulletAction* myBulletAction = nullptr;
    const BombAction* bombAction = nullptr;
    const ItemAction* itemAction = nullptr;
    const PlayerAction* playerAction = nullptr;
    const BulletAction* bulletAction = nullptr;
    const EnemyTable* enemyTypes = nullptr;
    const BossTable* bossTypes = nullptr;
    const EffectKindList* effectKinds = nullptr;
};

// The most vertices one effect writes (a score pop of ten digits).
constexpr uint32_t kMaxEffectVertices = 60;
// The play field's left edge on the screen: every sprite is built in field pixels.
constexpr float kFieldLeft = 20.0f;

// Draws the passes with `vertices` of `capacity` vertices (at least kMaxEffectVertices); a pass
// that does not fit is drawn in several calls.
void draw(const Scene& scene, ScreenVertex* vertices, uint32_t capacity);

} // namespace objects
