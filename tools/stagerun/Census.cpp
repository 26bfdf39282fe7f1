#include "Census.h"

#include <cstdio>

namespace {
template <class Set>
void printSet(std::ostream& out, const char* key, const Set& values) {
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

    bool live[128] = {};
    for (const Enemy* e = s.enemies.head; e; e = e->next) {
        live[e->slot] = true;
        // Ages only grow, so a younger enemy in a slot that was live is a new one.
        const bool spawned = !wasLive[e->slot] || e->frame < lastAge[e->slot];
        lastAge[e->slot] = e->frame;
        if (!spawned || e->type >= s.enemyTypes.size()) continue;
        const uint16_t number = s.enemyTypes[e->type]->number;
        enemyScripts.insert(number);
        if (e->boss) {
            ++bossPhases;
            bossBodies.insert(number);
        }
    }
    for (int i = 0; i < 128; ++i) wasLive[i] = live[i];

    // The miss sets the death sequence in the frame of the hit; the player's update lowers it later.
    if (s.player.deathTimer == 75) ++livesLost;
    if (s.state == Stage::kGameOver) gameOver = true;
    if (s.state == Stage::kCleared && clearFrame == 0) {
        clearFrame = frame;
        clearStageFrames = s.stageFrames;
        titleBits = s.titleBits;
    }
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
}
