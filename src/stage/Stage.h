// The world of one stage of play: the player, the eight actor pools with the rules of every add and
// kill, the frame update in its fixed order, the collisions and grazes, the clear and its bonus, and
// the stage script with its interpreter. A subclass supplies the frame's input word and the reaction
// to a clear.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/DG.h"
#include "stage/StageBackground.h"
#include "stage/StagePool.h"
#include "stage/actors/Bomb.h"
#include "stage/actors/Boss.h"
#include "stage/actors/BossData.h"
#include "stage/actors/Bullet.h"
#include "stage/actors/Effect.h"
#include "stage/actors/Enemy.h"
#include "stage/actors/EnemyData.h"
#include "stage/actors/Item.h"
#include "stage/actors/Laser.h"
#include "stage/actors/MyBullet.h"
#include "stage/actors/Player.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/actors/StageStatistics.h"
#include "stage/event/EventPlayer.h"
#include "stage/script/ScriptWord.h"

namespace script {
struct Machine;
}
class CBgm;
class CTexture;
class ReplayData;

class Stage {
public:
    static constexpr uint32_t kPlaying = 0;
    static constexpr uint32_t kCleared = 1;
    static constexpr uint32_t kGameOver = 2;

    // Results of update.
    static constexpr uint32_t kGoOn = 0;
    static constexpr uint32_t kPause = 1;
    static constexpr uint32_t kFinished = 2;
    static constexpr uint32_t kLost = 3;

    static constexpr uint16_t kNoEnemyLimit = 128;
    static constexpr uint32_t kClearCountdown = 240;
    static constexpr uint32_t kVertexCount = 12288;

    // The replay is only released; `status` must outlive the stage; rankSlot is -1 for a recording
    // stage and -2 for a replayed one.
    Stage(smart_ptr<ReplayData> replay, PlayerStatus* status, int32_t rankSlot);
    virtual ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The frame's input word in the InputBits layout.
    virtual void getInput(uint32_t* input) = 0;
    // Once, at the end of the clear countdown.
    virtual void onClear() = 0;

    // After a continue: lives, bombs, rate and score start again.
    void continueGame();
    // One frame: 0 go on, 1 START pressed, 2 stage finished, 3 game over.
    uint32_t update();

    // Drawing, in this order (written with the drawing code).
    void drawBackground();
    void drawObjects();
    void drawResult();
    void drawInfo();
    void drawEvent();

    // Pool operations; a full pool or a refused creation creates nothing and tells nobody.
    void addEnemy(const EnemySpawn& spawn);
    void addBoss(const BossSpawn& spawn);
    void addBullet(const BulletSpawn& spawn);
    void addLaser(const LaserSpawn& spawn);
    void addItem(const ItemSpawn& spawn);
    void addMyBullet(const MyBulletSpawn& spawn);
    void addBomb(const BombSpawn& spawn);
    void addEffect(const EffectSpawn& spawn);
    void killEnemy(Enemy* e);
    void killBoss(Boss* b);
    void killBullet(Bullet* b);
    void killLaser(Laser* l);
    void killItem(Item* i);
    void killMyBullet(MyBullet* s);
    void killBomb(Bomb* b);
    void killEffect(Effect* e);

    // Every live enemy bullet, then every live laser, in list order.
    void killAllBullets();
    void killAllLasers();
    // Whether the effect kind that owns this id can update and draw it; addEffect refuses the rest.
    bool effectIdHandled(uint16_t id) const;
    // A sound effect for the end of the frame.
    static void playSound(uint32_t id, bool onPath2 = false);

    uint16_t stageNumber() const { return status->stage; }
    bool eventRunning() const { return eventPlayer.state == EventPlayer::kRunning; }
    uint32_t multiplier() const { return status->rate.multiplier(); }
    uint32_t liveEnemiesAndBosses() const { return uint32_t{enemies.count} + bosses.count; }

    uint32_t state = kPlaying;
    uint32_t clearFrames = 0;
    uint32_t stageFrames = 0;
    uint32_t timeLoss = 0;
    uint32_t shownLostTime = 0;
    uint32_t lostTimeTimer = 0;
    uint32_t drawFrames = 0;
    float popScale = 1.0f;
    int32_t popDelta = 0;
    uint32_t multiplierAtFrameStart = 1;
    std::vector<uint32_t> bossTimes;
    uint32_t timeBonus = 0;
    uint32_t totalBonus = 0;
    int32_t rankSlot;
    PlayerStatus* status;
    WeaponSelector weaponSelector;
    smart_ptr<StageStatistics> statistics;
    StageTitleBits titleBits = 0;
    EventPlayer eventPlayer;
    ScriptProgram script;
    uint32_t pc = 0;
    int32_t vars[8] = {};
    uint32_t wait = 0;
    uint16_t enemyLimit = kNoEnemyLimit;
    uint32_t idleFrames = 0;
    uint32_t grazeTimer = 0;
    Player player;
    PlayerAction playerAction;
    LaserAction laserAction;
    ItemAction itemAction;
    BulletAction bulletAction;
    MyBulletAction myBulletAction;
    BombAction bombAction;
    EnemyTable enemyTypes;
    BossTable bossTypes;
    EffectKindList effectKinds;
    StagePool<Enemy, 128> enemies;
    StagePool<Boss, 8> bosses;
    StagePool<Bullet, 512> bullets;
    StagePool<Laser, 32> lasers;
    StagePool<Item, 512> items;
    StagePool<MyBullet, 128> myBullets;
    StagePool<Bomb, 128> bombs;
    StagePool<Effect, 1024> effects;
    ScreenVertex vertices[kVertexCount];
    BackFieldCtrl* background = nullptr;
    CBgm* music = nullptr;
    smart_ptr<CTexture> resultTexture;
    smart_ptr<CTexture> infoTexture;
    smart_ptr<CTexture> digitTexture;

    // The stage script's reference time from its init block (0 when it gives none).
    uint32_t referenceTime = 0;

protected:
    void updateTimers();
    void updateObjects();
    void beginClear();
    uint32_t updateClear();

    void hitShotEnemy();
    void hitBombEnemy();
    void hitBombBullet();
    void hitPlayerItem();
    void hitPlayerEnemy();
    void hitPlayerBullet();
    void hitPlayerLaser();
    void miss();
    void graze(int32_t x, int32_t y);

    // The stage script.
    void loadScript();
    void readInit();
    void action();
    void spawnEnemy(script::Machine& m);
    void spawnBoss(script::Machine& m);
    void spawnEffect(script::Machine& m);
    void playStageMusic();
    void playMusic(int32_t n);
    void startMusic(const wchar_t* intro, const wchar_t* loop);

private:
    void release();
    void debris(int32_t x, int32_t y);
    void flash(int32_t x, int32_t y, int32_t parameter);
};

// The stage every actor reaches; set by each Stage's constructor and never cleared.
void setCurrentStage(Stage* stage);
Stage* currentStage();
