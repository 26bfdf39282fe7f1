/*
 * Turns the world after each stage update into running totals, which print writes as text at the
 * end. before must run ahead of the update and after behind it, once a frame, because new and
 * vanished records are told apart by comparing slots from one frame to the next. Near passes are
 * credited to the boss body picked earlier in the same call, so the enemy pass has to come first.
 */
#include "Census.h"

#include <algorithm>
#include <cstdio>

#include "stage/script/ScriptWord.h"

namespace {
template <class Set>
void printSet(std::ostream& out, const char* key, const Set& values) {
    // Values come out in the set's ascending order, as in "census itemIds=3,7"; an empty set
    // leaves nothing after the equals sign.
    out << "census " << key << "=";
    bool first = true;
    for (const auto v : values) {
        out << (first ? "" : ",") << v;
        first = false;
    }
    out << "\n";
}
} // namespace

void Census::before(const Stage& s) {
    if (s.state == Stage::kPlaying && s.eventRunning()) ++dialogueFrames;
}

void Census::after(const Stage& s, uint32_t frame) {
    for (const Bullet* b = s.bullets.head; b; b = b->next) bulletTypes.insert(b->type);
    for (const Laser* l = s.lasers.head; l; l = l->next) laserKinds.insert(l->kind);
    for (const Item* i = s.items.head; i; i = i->next) itemIds.insert(i->id);
    if (s.bullets.count > peakBullets) peakBullets = s.bullets.count;
    if (s.lasers.count > peakLasers) peakLasers = s.lasers.count;

    for (const Enemy* e = s.enemies.head; e; e = e->next) {
        // see comes first so that the slot is marked as seen even when the type is out of range.
        // An enemy already known stops here, so each one is entered once.
        if (!enemySlots.see(e->slot, e->frame) || e->type >= s.enemyTypes.size()) continue;
        const uint16_t number = s.enemyTypes[e->type]->number;
        enemyScripts.insert(number);
        if (e->boss) {
            ++bossPhases;
            bossBodies.insert(number);
            BossBody body;
            body.number = number;
            body.life = e->maxLife;
            bodies.push_back(body);
            // An index stays valid when push_back reallocates the vector; a pointer would not.
            currentBody = static_cast<int>(bodies.size()) - 1;
            currentBodySlot = e->slot;
        }
    }
    enemySlots.endFrame();
    // live reflects this frame only after endFrame, so this test must follow it.
    if (currentBody >= 0 && !enemySlots.records[currentBodySlot].live) currentBody = -1;
    if (currentBody >= 0) ++bodies[currentBody].frames;
    countNearPasses(s);

    // The miss sets the death sequence in the frame of the hit; the player's update lowers it later.
    if (s.player.deathTimer == 75) ++livesLost;
    if (s.state == Stage::kGameOver) gameOver = true;
    // The first cleared frame is kept. The caller numbers frames from 1, which leaves 0 free to
    // mean no clear.
    if (s.state == Stage::kCleared && clearFrame == 0) {
        clearFrame = frame;
        clearStageFrames = s.stageFrames;
        titleBits = s.titleBits;
    }
}

void Census::countNearPasses(const Stage& s) {
    auto count = [&] {
        // Without a current body the pass is dropped, yet its record stays marked near and will
        // not count for a later boss.
        if (currentBody >= 0) ++bodies[currentBody].nearPasses;
    };
    const int64_t px = s.player.x, py = s.player.y;
    // Bullets that first pass near in one frame on one spot are a stack, which she sees as one bullet.
    stackFirsts.clear();
    for (const Bullet* b = s.bullets.head; b; b = b->next) {
        bulletSlots.see(b->slot, b->frame);
        bool& near = bulletSlots.records[b->slot].near;
        const int64_t dx = b->x - px, dy = b->y - py;
        if (near || dx * dx + dy * dy > int64_t{kNearPass} * kNearPass) continue;
        // Set before the stack test, so a bullet swallowed by a stack cannot count in a later
        // frame.
        near = true;
        // Compares with counted bullets alone. With x at 0, 400 and 800 on one row, the second is
        // within 512 of the first and is skipped; the third is 800 away and counts.
        const bool stacked = std::any_of(stackFirsts.begin(), stackFirsts.end(), [&](const std::pair<int32_t, int32_t>& first) {
            const int64_t sx = b->x - first.first, sy = b->y - first.second;
            return sx * sx + sy * sy <= int64_t{kStack} * kStack;
        });
        if (stacked) continue;
        stackFirsts.emplace_back(b->x, b->y);
        count();
    }
    for (const Laser* l = s.lasers.head; l; l = l->next) {
        laserSlots.see(l->slot, l->frame);
        bool& near = laserSlots.records[l->slot].near;
        // A laser still widening is left unmarked, so it can count once it reaches full width.
        if (near || l->width < l->fullWidth) continue;
        if (!insideLaserBeam(l->x, l->y, script::whole(l->direction) & 1023, int64_t{l->width} + kNearPass, px, py)) continue;
        near = true;
        count();
    }
    bulletSlots.endFrame();
    laserSlots.endFrame();
}

void Census::print(std::ostream& out) const {
    printSet(out, "bulletTypes", bulletTypes);
    printSet(out, "itemIds", itemIds);
    printSet(out, "laserKinds", laserKinds);
    printSet(out, "enemyScripts", enemyScripts);
    printSet(out, "bossBodies", bossBodies);
    char bits[16];
    std::snprintf(bits, sizeof bits, "0x%x", static_cast<unsigned>(titleBits));
    out << "census peakBullets=" << peakBullets << "\n"
        << "census peakLasers=" << peakLasers << "\n"
        << "census bossPhases=" << bossPhases << "\n"
        << "census livesLost=" << livesLost << "\n"
        << "census dialogueFrames=" << dialogueFrames << "\n"
        << "census clearFrame=" << clearFrame << "\n"
        << "census clearStageFrames=" << clearStageFrames << "\n"
        << "census titleBits=" << bits << "\n"
        << "census gameOver=" << (gameOver ? 1 : 0) << "\n";
    // One line a boss body in the order they appeared, then the whole fight.
    uint32_t frames = 0, nearPasses = 0;
    int64_t life = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const BossBody& b = bodies[i];
        char line[160];
        std::snprintf(line, sizeof line, "census bossBody%zu=%05u seconds=%.2f life=%d nearPasses=%u perSecond=%.2f\n", i + 1,
                      static_cast<unsigned>(b.number), b.frames / 60.0, b.life, b.nearPasses, b.perSecond());
        out << line;
        frames += b.frames;
        nearPasses += b.nearPasses;
        life += b.life;
    }
    char line[160];
    // The rate is taken from the totals, not averaged over bodies: 6 passes in 60 frames and 2 in
    // 180 give 8 * 60 / 240 = 2.00.
    std::snprintf(line, sizeof line, "census bossFight=%.2f seconds=%.2f life=%lld nearPasses=%u\n", frames ? nearPasses * 60.0 / frames : 0.0,
                  frames / 60.0, static_cast<long long>(life), nearPasses);
    out << line;
}
