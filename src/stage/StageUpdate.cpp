// The frame of a stage in its fixed order (replays depend on it), and the clear with its bonus.
#include <cstdint>

#include "core/Singleton.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "records/RecordDatabase.h"
#include "stage/Stage.h"

namespace {
// START read from the live controller of player 0, so that a replayed stage pauses too.
bool startPressed() {
    if (!singleton<CInput>::exists()) return false;
    smart_ptr<CControler> c = singleton<CInput>::get()->getControler();
    return c && (c->pressed & InputBits::Start) != 0;
}

// Points of each StageTitleBits bit at the clear; bit 16 and the hit-rate nibble give 10000 once.
constexpr uint32_t kTitlePoints[16] = {1000, 1000, 1000, 0, 5000, 5000, 5000, 5000, 500, 1000, 1000, 10, 5000, 1000, 10, 5000};
} // namespace

uint32_t Stage::update() {
    background->update();
    multiplierAtFrameStart = multiplier();
    if (status->scoreCounter.takeExtend()) {
        ++status->lives.count;
        playSound(25);
    }
    updateTimers();
    updateObjects();
    if (popScale > 1.0f) popScale -= 0.2f;

    // A boss between phases has no enemy body, so bosses are counted separately. The clear is
    // tested before the game over and wins when both hold in one frame. As action() runs further
    // down, the script's end is noticed one frame later.
    const bool goesOn = pc < script.size() || enemies.count != 0 || bosses.count != 0;
    if (!goesOn) {
        if (state == kCleared) return updateClear();
        beginClear();
        return kGoOn;
    }
    if (state == kGameOver) return kLost;
    // Hits come before action(), so enemies the script spawns in this frame are first tested in
    // the next. The timers below skip only the player's three damage tests; items are still
    // collected.
    hitShotEnemy();
    hitBombEnemy();
    hitBombBullet();
    hitPlayerItem();
    if (player.invulnerableTimer == 0 && player.bombTimer == 0) {
        hitPlayerEnemy();
        hitPlayerBullet();
        hitPlayerLaser();
    }
    action();
    const uint32_t now = multiplier();
    if (now != multiplierAtFrameStart) {
        popScale = 5.0f;
        // The unsigned difference may wrap, and the cast restores its sign: a multiplier going
        // from 5 to 2 gives -3.
        popDelta = static_cast<int32_t>(now - multiplierAtFrameStart);
    }
    return startPressed() ? kPause : kGoOn;
}

void Stage::updateTimers() {
    if (lostTimeTimer != 0) --lostTimeTimer;
    if (grazeTimer != 0) --grazeTimer;
    if (state == kPlaying && !eventRunning()) {
        ++stageFrames;
        // While a WaitEnemies is pending, the frame counts as lost: on the last bossTimes entry if
        // a boss is live, otherwise on the stage. The 120 is set again in each such frame, so it
        // runs down only after the wait.
        if (enemyLimit != kNoEnemyLimit) {
            if (bosses.count != 0 && !bossTimes.empty()) {
                ++bossTimes.back();
                shownLostTime = bossTimes.back();
            } else {
                ++timeLoss;
                shownLostTime = timeLoss;
            }
            lostTimeTimer = 120;
        }
        status->rate.update();
        if (player.deathTimer != 0) {
            status->rate.hold = 0;
            if (status->rate.rate >= 7) status->rate.rate -= 7;
        }
    }
    status->magicGauge.update(status->subWeapon);
}

void Stage::updateObjects() {
    uint32_t input = 0;
    getInput(&input);
    playerAction.update(player, input);
    if (stageFrames >= 200) statistics->sampleY(player.y);
    bullets.walk([this](Bullet& b) { bulletAction.action(b); });
    bombs.walk([this](Bomb& b) { bombAction.update(b); });
    lasers.walk([this](Laser& l) { laserAction.update(l); });
    // From the 31st frame in a row with the low seven input bits clear, items are set homing; the
    // flag is not taken back here when input returns.
    if ((input & 0x7f) == 0) ++idleFrames;
    else idleFrames = 0;
    const bool drawIn = idleFrames > 30;
    items.walk([this, drawIn](Item& i) {
        if (drawIn) i.homing = 1;
        itemAction.move(i);
    });
    enemies.walk([this](Enemy& e) { enemyTypes[e.type]->action(e); });
    // The second walk goes to the list's end as it is now.
    for (Enemy* e = enemies.head; e;) {
        // Read before the kill, which may take e out of the list. Because this is a separate pass,
        // enemies that joined during the walk above are checked too.
        Enemy* next = e->next;
        if (e->vanished) killEnemy(e);
        e = next;
    }
    // Runs after the enemies because a boss copies its body's position, which must already be this
    // frame's.
    bosses.walk([this](Boss& b) { bossTypes[b.type]->action(b); });
    myBullets.walk([this](MyBullet& s) { myBulletAction.move(s); });
    effects.walk([this](Effect& e) {
        for (const auto& kind : effectKinds) {
            if (kind->holds(e.id)) {
                kind->update(e);
                break;
            }
        }
    });
    const bool wasRunning = eventRunning();
    eventPlayer.update(&input);
    if (wasRunning && !eventRunning()) {
        bosses.walk([this](Boss& b) {
            if (b.body) killEnemy(b.body);
        });
    }
}

void Stage::beginClear() {
    if (rankSlot == -1 && singleton<TemporaryRecordData>::exists() && singleton<RecordDatabase>::exists()) {
        smart_ptr<ReplayData> replay = singleton<TemporaryRecordData>::get()->getReplayData(stageNumber());
        if (replay && !replay->notSavable) {
            smart_ptr<StageTimeTable> table = singleton<RecordDatabase>::get()->getStageTable(stageNumber());
            for (uint16_t rank = 0; rank < StageTimeTable::kPlaces; ++rank) {
                // The first place with a longer time is taken, so an equal time ranks behind: 3600
                // against 3000, 3600 and 4000 gives slot 2. Without such a place rankSlot stays
                // -1.
                if (table->select(rank)->time > stageFrames) {
                    rankSlot = rank;
                    break;
                }
            }
        }
    }
    state = kCleared;
    if (singleton<CSound>::exists()) singleton<CSound>::get()->setBgmVolume(-9600, 2000);
    statistics->clearTime = stageFrames;
    titleBits = statistics->evaluateTitles();

    timeBonus = 10000;
    // 65535 squared still fits in 32 bits, 65536 squared does not. Below that, 1000 lost frames
    // cost 1000 points, and from 3163 on nothing is left.
    if (timeLoss >= 65536) {
        timeBonus = 0;
    } else {
        const uint32_t q = timeLoss * timeLoss / 1000;
        timeBonus = q < 10000 ? 10000 - q : 0;
    }
    // Boss time costs half as much: 1000 frames take 500. Once the bonus is zero it stays zero,
    // whatever entries follow.
    for (uint32_t b : bossTimes) {
        if (b >= 65536) {
            timeBonus = 0;
        } else {
            const uint32_t q = b * b / 2000;
            timeBonus = timeBonus > q ? timeBonus - q : 0;
        }
    }
    totalBonus = timeBonus;
    for (int bit = 0; bit < 16; ++bit)
        if (titleBits & (1u << bit)) totalBonus += kTitlePoints[bit];
    if (titleBits & 0x20000u) totalBonus += 2000;
    if (titleBits & 0xf0010000u) totalBonus += 10000;
}

uint32_t Stage::updateClear() {
    ++clearFrames;
    if (clearFrames < kClearCountdown) return kGoOn;
    // Uses the multiplier held when the countdown ends, not the one at the clear; widening first
    // keeps the product from wrapping at 32 bits.
    status->scoreCounter.add(uint64_t{totalBonus} * multiplier());
    onClear();
    return kFinished;
}
