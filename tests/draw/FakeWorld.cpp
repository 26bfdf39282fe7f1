// The stage seam the actors reach, for drawing tests that build their worlds by hand: the player
// and status are plain objects, and pool operations do nothing.
#include "stage/actors/Player.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/actors/StageStatistics.h"
#include "stage/actors/World.h"

namespace world {
Player& player() {
    static Player p;
    return p;
}
PlayerStatus& status() {
    static PlayerStatus s;
    return s;
}
StageStatistics& statistics() {
    static StageStatistics s(0);
    return s;
}
uint16_t stageNumber() { return 1; }
void popMultiplier() {}
void addEnemy(const EnemySpawn&) {}
void killEnemy(Enemy*) {}
void addBullet(const BulletSpawn&) {}
void killBullet(Bullet*) {}
void addLaser(const LaserSpawn&) {}
void killLaser(Laser*) {}
void addItem(const ItemSpawn&) {}
void killItem(Item*) {}
void addMyBullet(const MyBulletSpawn&) {}
void killMyBullet(MyBullet*) {}
void addBomb(const BombSpawn&) {}
void killBomb(Bomb*) {}
void addEffect(const EffectSpawn&) {}
void killEffect(Effect*) {}
void killBoss(Boss*) {}
void killAllBullets() {}
void killAllLasers() {}
void playSound(uint32_t, bool) {}
} // namespace world
