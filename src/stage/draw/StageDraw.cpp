// A stage frame as the play scene draws it: background, objects, the clear result, the in-play
// display and the dialogue layer.
#include "stage/Hud.h"
#include "stage/Stage.h"
#include "stage/draw/ObjectPasses.h"
#include "stage/draw/ResultDisplay.h"
#include "core/Settings.h"
#include "platform/Texture.h"

// Read once during static initialisation, so a later change of the setting has no effect here
// until the program restarts.
static const bool debugMode = settings::debugMode();

namespace {
// An empty pointer becomes a null device texture, so callers need no test of their own.
host::Texture* deviceTexture(const smart_ptr<CTexture>& t) { return t.raw() ? t.raw()->texture : nullptr; }
} // namespace

void Stage::drawBackground() {
    // Counts drawn frames, with or without a background; drawResult passes the count on for the
    // blinking of a ranked time.
    ++drawFrames;
    if (background) background->draw();
}

void Stage::drawObjects() {
    // The scene borrows list heads and members, so it is meant for this one draw and the lists
    // must not change meanwhile.
    objects::Scene s;
    s.lasers = lasers.head;
    s.bosses = bosses.head;
    s.enemies = enemies.head;
    s.shots = myBullets.head;
    s.effects = effects.head;
    s.bombs = bombs.head;
    s.items = items.head;
    s.bullets = bullets.head;
    s.player = &player;
    s.laserAction = &laserAction;
    s.myBulletAction = &myBulletAction;
    s.bombAction = &bombAction;
    s.itemAction = &itemAction;
    s.playerAction = &playerAction;
    s.bulletAction = &bulletAction;
    s.enemyTypes = &enemyTypes;
    s.bossTypes = &bossTypes;
    s.effectKinds = &effectKinds;
    // drawInfo hands out this same array, so the two cannot be interleaved.
    objects::draw(s, vertices, kVertexCount);
}

void Stage::drawResult() {
    if (state != kCleared) return;
    result::Frame f;
    f.clearFrames = clearFrames;
    f.stageFrames = stageFrames;
    f.timeLoss = timeLoss;
    f.bossTimes = &bossTimes;
    f.timeBonus = timeBonus;
    f.totalBonus = totalBonus;
    f.titleBits = titleBits;
    f.rankSlot = rankSlot;
    f.drawFrames = drawFrames;
    f.multiplier = multiplier();
    f.resultTexture = deviceTexture(resultTexture);
    result::draw(f);
}

void Stage::drawInfo() {
    hud::Frame f;
    f.status = status;
    f.player = &player;
    f.weaponSelector = &weaponSelector;
    f.statistics = statistics.raw();
    f.bosses = bosses.head;
    f.bossTypes = &bossTypes;
    f.infoTexture = deviceTexture(infoTexture);
    f.digitTexture = deviceTexture(digitTexture);
    f.grazeTimer = grazeTimer;
    f.stageFrames = stageFrames;
    f.lostTimeTimer = lostTimeTimer;
    f.shownLostTime = shownLostTime;
    f.enemyLimit = enemyLimit;
    f.popScale = popScale;
    f.popDelta = popDelta;
    f.debug = debugMode;
    // hud::draw gets bare numbers, so their order here is what tells the pools apart.
    const uint32_t counts[8] = {myBullets.count, enemies.count, bullets.count, lasers.count,
                                items.count,     effects.count, bosses.count,  bombs.count};
    for (int i = 0; i < 8; ++i) f.counts[i] = counts[i];
    hud::draw(f, vertices);
}

// Needs no state test: EventPlayer::draw returns at once when idle.
void Stage::drawEvent() { eventPlayer.draw(); }
