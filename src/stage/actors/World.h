// What the actors reach of the stage they live in, through the current-stage pointer: its pool
// operations (which keep the pools consistent and apply the rules of creation and removal), the
// player, the player status, the statistics and the sound requests of the frame.
#pragma once
#include <cstdint>

struct Player;
struct PlayerStatus;
class StageStatistics;
struct Enemy;
struct EnemySpawn;
struct Boss;
struct BossSpawn;
struct Bullet;
struct BulletSpawn;
struct Laser;
struct LaserSpawn;
struct Item;
struct ItemSpawn;
struct MyBullet;
struct MyBulletSpawn;
struct Bomb;
struct BombSpawn;
struct Effect;
struct EffectSpawn;

namespace world {
Player& player();
PlayerStatus& status();
StageStatistics& statistics();
// The stage number 1 to 6.
uint16_t stageNumber();
// The multiplier pop of the display starts (the multiplier changed).
void popMultiplier();

void addEnemy(const EnemySpawn& spawn);
void killEnemy(Enemy* e);
void addBullet(const BulletSpawn& spawn);
void killBullet(Bullet* b);
void addLaser(const LaserSpawn& spawn);
void killLaser(Laser* l);
void addItem(const ItemSpawn& spawn);
void killItem(Item* i);
void addMyBullet(const MyBulletSpawn& spawn);
void killMyBullet(MyBullet* s);
void addBomb(const BombSpawn& spawn);
void killBomb(Bomb* b);
void addEffect(const EffectSpawn& spawn);
void killEffect(Effect* e);
void killBoss(Boss* b);
// Every live enemy bullet, then every live laser, in list order.
void killAllBullets();
void killAllLasers();

// A sound effect for the end of the frame (SoundEffectId numbers).
void playSound(uint32_t id, bool onPath2 = false);
} // namespace world
