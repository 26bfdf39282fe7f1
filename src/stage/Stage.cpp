// Stage construction and release, the pool operations with the rules of every add and kill, and the
// actors' way to the stage (the world functions).
#include "stage/Stage.h"

#include <cwchar>
#include <string>

#include "core/Exception.h"
#include "core/FixedPoint.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "platform/Sound.h"
#include "platform/SoundEffectTable.h"
#include "platform/Texture.h"
#include "records/ReplayData.h"
#include "stage/StageInternal.h"
#include "stage/actors/World.h"

namespace {
// The world functions at the end of the file dereference this pointer without a test, so a Stage
// has to be constructed before an actor calls one of them.
Stage* current = nullptr;

// The one generator of the stage code: laser break-up, hit and miss particles, graze particles.
CRandom stageRandom(0);
const SinTable sinTable;

smart_ptr<CTexture> loadTexture(const char* name) { return smart_ptr<CTexture>(new CTexture(name, 1, 1, 1, 0, 0, 0)); }

// Killing in an empty pool throws through here, while in a pool that still has records a pointer
// that is no longer live is ignored. The kill functions keep that order: count first, then isLive.
[[noreturn]] void emptyPool(const char* operation) {
    throw VKT::CException(std::string("error@Stage::") + operation + " : illegal access to free stack");
}
} // namespace

// The collision code draws from the same sequence as killLaser. An added, removed or reordered
// draw changes the values that every later caller gets.
uint32_t stageinternal::randomNext() { return stageRandom.next(); }

void setCurrentStage(Stage* stage) { current = stage; }
Stage* currentStage() { return current; }

// Loading can fail halfway, and C++ runs no destructor for an object whose constructor throws.
// Everything from the sheets on therefore sits in a try block whose handlers call release()
// themselves.
Stage::Stage(smart_ptr<ReplayData> replay, PlayerStatus* playerStatus, int32_t slot) : rankSlot(slot), status(playerStatus) {
    // Drops this parameter's hold on the replay at once; the stage keeps no reference to it.
    replay = smart_ptr<ReplayData>();
    weaponSelector.init();
    playerAction.init(player, *status);
    for (ScreenVertex& v : vertices) v = ScreenVertex{0.0f, 0.0f, 0.0f, 1.0f, 0xff000000u, 0.0f, 0.0f};
    // Registered ahead of the loading, so code that runs during the rest of the construction can
    // already use the world functions.
    setCurrentStage(this);
    try {
        stagebackground::createSheets();
        background = new BackFieldCtrl(stageNumber());
        resultTexture = loadTexture("./img/sch0.tex");
        infoTexture = loadTexture("./img/t00.tex");
        digitTexture = loadTexture("./img/t05.tex");
        loadScript();
        createEffectKinds(effectKinds);
        enemies.reset();
        bosses.reset();
        bullets.reset();
        lasers.reset();
        items.reset();
        myBullets.reset();
        bombs.reset();
        effects.reset();
        for (int32_t& v : vars) v = 0;
        for (Enemy& e : enemies.records)
            for (int32_t& v : e.vars) v = 0;
        pc = 0;
        state = kPlaying;
        wait = 0;
        enemyLimit = kNoEnemyLimit;
        shownLostTime = timeLoss = lostTimeTimer = clearFrames = stageFrames = 0;
        bossTimes.clear();
        timeBonus = totalBonus = 0;
        idleFrames = 0;
        popScale = 1.0f;
        popDelta = 0;
        drawFrames = 0;
        multiplierAtFrameStart = multiplier();
        grazeTimer = 0;
        // Has to follow loadScript(), which supplies the program, and the defaults above, which
        // would otherwise overwrite what the init block sets. It has to precede the statistics,
        // which take referenceTime.
        readInit();
        statistics = smart_ptr<StageStatistics>(new StageStatistics(referenceTime));
        playStageMusic();
        if (stageNumber() == 6 && singleton<CSoundEffectTable>::exists()) {
            singleton<CSoundEffectTable>::get()->forcePath2 = true;
            if (singleton<CSound>::exists()) singleton<CSound>::get()->setEffectReverb();
        }
    } catch (const VKT::CExceptionCode& e) {
        release();
        throw VKT::CExceptionCode(e.getMessage());
    } catch (...) {
        release();
        throw;
    }
}

Stage::~Stage() { release(); }

// Runs from the destructor and from a constructor that failed at any point of its loading. Music
// and background start as null and return to null here, so parts that were not built yet need no
// special case.
void Stage::release() {
    // Every stage's release puts the second effect path back to reverb and echo, whichever stage it was.
    if (singleton<CSoundEffectTable>::exists()) singleton<CSoundEffectTable>::get()->forcePath2 = false;
    if (singleton<CSound>::exists()) singleton<CSound>::get()->setEffectReverbEcho();
    if (music) {
        music->stop();
        delete music;
        music = nullptr;
    }
    resultTexture = smart_ptr<CTexture>();
    infoTexture = smart_ptr<CTexture>();
    enemyTypes.clear();
    bossTypes.clear();
    effectKinds.clear();
    stagebackground::destroySheets();
    delete background;
    background = nullptr;
}

// Leaves the pools, the script position and the stage clock alone, so play resumes where it
// stopped. Setting kPlaying takes back the kGameOver that miss() set, and the 200 is the same
// protection a miss gives.
void Stage::continueGame() {
    status->lives.reset();
    status->bombStock.refill();
    status->rate.reset();
    status->scoreCounter.score = 0;
    state = kPlaying;
    player.invulnerableTimer = 200;
}

void Stage::playSound(uint32_t id, bool onPath2) {
    if (singleton<CSoundEffectTable>::exists()) singleton<CSoundEffectTable>::get()->play(id, onPath2);
}

void Stage::playStageMusic() {
    wchar_t intro[64], loop[64];
    // The last digit tells intro from loop: stage 3 gives bgm030.wav and bgm031.wav.
    std::swprintf(intro, 64, L"./bgm/bgm%02d0.wav", stageNumber());
    std::swprintf(loop, 64, L"./bgm/bgm%02d1.wav", stageNumber());
    startMusic(intro, loop);
}

// The music statement: "bgm%02d" of n for the intro and of n + 1 for the loop.
void Stage::playMusic(int32_t n) {
    wchar_t intro[64], loop[64];
    std::swprintf(intro, 64, L"./bgm/bgm%02d.wav", n);
    // With n = 4 the intro is bgm04.wav and the loop bgm05.wav. The wrapping add keeps the largest
    // n from being a signed overflow, and even an 11-character number fits the 64 places.
    std::swprintf(loop, 64, L"./bgm/bgm%02d.wav", fixed::wrapAdd(n, 1));
    startMusic(intro, loop);
}

void Stage::startMusic(const wchar_t* intro, const wchar_t* loop) {
    if (!singleton<CSound>::exists()) return; // a run without a sound system has no music
    if (music) {
        music->stop();
        delete music;
        // Cleared before the next track is built: if that construction throws, release() must not
        // find a pointer to the deleted track.
        music = nullptr;
    }
    music = new CBgm(intro, loop);
    music->play();
}

// Pools.

void Stage::addEnemy(const EnemySpawn& spawn) {
    // An unknown type is refused before it is counted or used as an index, so enemiesAppeared
    // grows only for enemies that are really created.
    if (enemies.full() || spawn.type >= enemyTypes.size()) return;
    ++statistics->enemiesAppeared;
    Enemy& e = enemies.nextFree();
    enemyTypes[spawn.type]->init(e, spawn);
    // Collision passes walk from the head, so an enemy marked as boss is met before those already
    // in the list.
    if (spawn.boss) enemies.commitAtHead(e);
    else enemies.commitAtTail(e);
}

void Stage::killEnemy(Enemy* e) {
    if (enemies.count == 0) emptyPool("killEnemy");
    if (!enemies.isLive(e)) return;
    if (e->killedByPlayer) {
        const uint32_t before = multiplier();
        // The rate is raised before the score is computed, so a kill is paid at the multiplier it
        // has just earned. If it lifts the multiplier from 2 to 3, an enemy worth 100 brings 300,
        // not 200. The product is taken in 64 bits.
        status->rate.add(static_cast<uint32_t>(e->score), static_cast<uint32_t>(e->frame));
        const uint32_t after = multiplier();
        if (after != before) popScale = 5.0f;
        status->scoreCounter.add(uint64_t{after} * static_cast<uint32_t>(e->score));
    } else if (e->countsAsEscape() && bosses.count == 0) {
        ++statistics->enemiesEscaped;
    }
    // The type's destruct needs the record intact, so it comes before the release; the other kills
    // do their clean-up in the same order.
    enemyTypes[e->type]->destruct(*e);
    enemies.release(*e);
}

void Stage::addBoss(const BossSpawn& spawn) {
    if (bosses.full() || spawn.type >= bossTypes.size()) return;
    // One entry per boss created, in order of creation. killBoss leaves the entry in place, so the
    // times of dead bosses remain and later ones keep their positions.
    bossTimes.push_back(0);
    Boss& b = bosses.nextFree();
    bossTypes[spawn.type]->init(b, spawn);
    bosses.commitAtTail(b);
}

void Stage::killBoss(Boss* b) {
    if (bosses.count == 0) emptyPool("killBoss");
    if (!bosses.isLive(b)) return;
    // The field is cleared only once the boss is known to be live, so a repeated kill of the same
    // boss does not wipe bullets again.
    killAllBullets();
    killAllLasers();
    bossTypes[b->type]->destruct(*b);
    bosses.release(*b);
}

void Stage::addBullet(const BulletSpawn& spawn) {
    if (bullets.full()) return;
    Bullet& b = bullets.nextFree();
    bulletAction.init(b, spawn);
    bullets.commitAtTail(b);
}

void Stage::killBullet(Bullet* b) {
    if (bullets.count == 0) emptyPool("killBullet");
    if (!bullets.isLive(b)) return;
    bulletAction.destruct(*b);
    bullets.release(*b);
}

void Stage::addLaser(const LaserSpawn& spawn) {
    // Played ahead of the pool check, so a laser that a full pool refuses is still heard.
    playSound(2);
    if (lasers.full()) return;
    Laser& l = lasers.nextFree();
    laserAction.init(l, spawn);
    lasers.commitAtTail(l);
}

void Stage::killLaser(Laser* l) {
    if (lasers.count == 0) emptyPool("killLaser");
    if (!lasers.isLive(l)) return;
    // The beam breaks into sparkles 8 pixels apart along its axis, from the origin to the field's edge.
    const int32_t d = (l->direction >> 8) & 1023;
    // The direction carries 8 fraction bits and 1024 steps make a full turn. Sine drives x and the
    // sine a quarter turn on drives y, so direction 0 runs towards growing y and 256 towards
    // growing x.
    const int32_t stepX = 8 * sinTable.sine(d), stepY = 8 * sinTable.sine((d + 256) & 1023);
    int64_t x = l->x, y = l->y;
    // Positions count 256 to the pixel. The test comes before the step, so the origin gets no
    // sparkle, the last one may lie one step outside, and a beam that starts outside the field
    // leaves none. Sine and cosine are never both zero, so the loop ends.
    while (x >= 0 && x <= 390 * 256 && y >= 0 && y <= 480 * 256) {
        x += stepX;
        y += stepY;
        EffectSpawn s;
        s.id = effectid::kSparkle;
        s.x = static_cast<int32_t>(x);
        s.y = static_cast<int32_t>(y);
        // Gives a speed from 16 to 335.
        s.speed = static_cast<int32_t>(stageRandom.next() % 320) + 16;
        const bool otherSide = stageRandom.next() % 2 == 0;
        // The spread is 206 to 305 steps, about 72 to 107 degrees, so sparkles fly off roughly
        // square to the beam; half a turn more sends them to its other side.
        const int32_t spread = static_cast<int32_t>(206 + stageRandom.next() % 100) << 8;
        s.angle = fixed::wrapAdd(l->direction, spread);
        if (otherSide) s.angle = fixed::wrapAdd(s.angle, 512 << 8);
        const bool odd = stageRandom.next() % 2 == 1;
        s.parameter = l->kind == 0 ? (odd ? 0x5522ff : 0x8866ff) : (odd ? 0xff2277 : 0xff6699);
        // Four random draws are made for each sparkle before this call, so a full effect pool does
        // not change the random sequence.
        addEffect(s);
    }
    laserAction.unlink(*l);
    lasers.release(*l);
}

void Stage::addItem(const ItemSpawn& spawn) {
    if (items.full()) return;
    Item& i = items.nextFree();
    itemAction.init(i, spawn);
    items.commitAtTail(i);
}

void Stage::killItem(Item* i) {
    if (items.count == 0) emptyPool("killItem");
    if (!items.isLive(i)) return;
    // Collected items are released here too; only one that left the field counts as missed.
    if (i->leftField) statistics->itemMiss = 1;
    items.release(*i);
}

void Stage::addMyBullet(const MyBulletSpawn& spawn) {
    if (stageFrames < 30 || state == kCleared || eventRunning()) return;
    // Counted before the pool check, so a shot refused by a full pool is in the statistics
    // although it makes no sound.
    statistics->countShot(spawn.kind);
    if (myBullets.full()) return;
    switch (spawn.kind) {
    case shotkind::kNormal:
    case shotkind::kWindLeft: playSound(0); break;
    case shotkind::kFire: playSound(3); break;
    case shotkind::kLightning: playSound(6); break;
    default: break;
    }
    MyBullet& s = myBullets.nextFree();
    myBulletAction.init(s, spawn);
    myBullets.commitAtTail(s);
}

void Stage::killMyBullet(MyBullet* s) {
    if (myBullets.count == 0) emptyPool("killMyBullet");
    if (!myBullets.isLive(s)) return;
    myBulletAction.onKill(*s);
    myBullets.release(*s);
}

void Stage::addBomb(const BombSpawn& spawn) {
    if (state == kCleared || eventRunning()) return;
    // Kinds that cost nothing skip this block and start even with an empty stock. A paying kind
    // without stock resets the bomb timer, plays the refusal sound and creates nothing.
    if (bombkind::costsBomb(spawn.kind)) {
        if (status->bombStock.count == 0) {
            player.bombTimer = 0;
            playSound(10);
            return;
        }
        --status->bombStock.count;
        statistics->noBomb = 0;
        playSound(spawn.kind == bombkind::kFire ? 7 : spawn.kind == bombkind::kWind ? 8 : 9);
    }
    if (bombs.full()) return;
    Bomb& b = bombs.nextFree();
    bombAction.start(b, spawn);
    bombs.commitAtTail(b);
}

void Stage::killBomb(Bomb* b) {
    if (bombs.count == 0) emptyPool("killBomb");
    if (!bombs.isLive(b)) return;
    bombs.release(*b);
}

void Stage::addEffect(const EffectSpawn& spawn) {
    // An id no kind can draw is refused like a spawn into a full pool: a stray id costs one effect.
    if (effects.full() || !effectIdHandled(spawn.id)) return;
    Effect& e = effects.nextFree();
    EffectWork::init(e, spawn);
    effects.commitAtTail(e);
}

void Stage::killEffect(Effect* e) {
    if (effects.count == 0) emptyPool("killEffect");
    if (!effects.isLive(e)) return;
    EffectWork::unlink(*e);
    effects.release(*e);
}

void Stage::killAllBullets() {
    // The visit releases the very record the walk stands on, so the pool's walk has to cope with
    // that.
    bullets.walk([this](Bullet& b) { killBullet(&b); });
}

void Stage::killAllLasers() {
    // Going through killLaser makes each beam break into its sparkles.
    lasers.walk([this](Laser& l) { killLaser(&l); });
}

// The actors' way to the current stage.
namespace world {
Player& player() { return current->player; }
PlayerStatus& status() { return *current->status; }
StageStatistics& statistics() { return *current->statistics; }
uint16_t stageNumber() { return current->stageNumber(); }
void popMultiplier() { current->popScale = 5.0f; }
void addEnemy(const EnemySpawn& spawn) { current->addEnemy(spawn); }
void killEnemy(Enemy* e) { current->killEnemy(e); }
void addBullet(const BulletSpawn& spawn) { current->addBullet(spawn); }
void killBullet(Bullet* b) { current->killBullet(b); }
void addLaser(const LaserSpawn& spawn) { current->addLaser(spawn); }
void killLaser(Laser* l) { current->killLaser(l); }
void addItem(const ItemSpawn& spawn) { current->addItem(spawn); }
void killItem(Item* i) { current->killItem(i); }
void addMyBullet(const MyBulletSpawn& spawn) { current->addMyBullet(spawn); }
void killMyBullet(MyBullet* s) { current->killMyBullet(s); }
void addBomb(const BombSpawn& spawn) { current->addBomb(spawn); }
void killBomb(Bomb* b) { current->killBomb(b); }
void addEffect(const EffectSpawn& spawn) { current->addEffect(spawn); }
void killEffect(Effect* e) { current->killEffect(e); }
void killBoss(Boss* b) { current->killBoss(b); }
void killAllBullets() { current->killAllBullets(); }
void killAllLasers() { current->killAllLasers(); }
// Stage::playSound is static, so this one works without a current stage.
void playSound(uint32_t id, bool onPath2) { Stage::playSound(id, onPath2); }
} // namespace world
