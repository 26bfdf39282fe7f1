// The in-play display: side panels and portrait, rate bar, magic gauge, weapon selector, lives and
// bombs, the bosses' bars and names, score, lost time, stage time, the multiplier and its pop, and
// the debug counters. It reads the stage and writes only vertex arrays and text settings.
#pragma once
#include <cstdint>

#include "platform/DG.h"
#include "stage/actors/BossData.h"

struct Player;
struct PlayerStatus;
class CTexture;
class StageStatistics;
class WeaponSelector;

namespace hud {

// Everything of the stage the display reads in one frame.
struct Frame {
    const PlayerStatus* status = nullptr;
    const Player* player = nullptr;
    WeaponSelector* weaponSelector = nullptr;
    const StageStatistics* statistics = nullptr;
    const Boss* bosses = nullptr; // head of the live boss list
    const BossTable* bossTypes = nullptr;
    host::Texture* infoTexture = nullptr;
    host::Texture* digitTexture = nullptr;
    uint32_t grazeTimer = 0;
    uint32_t stageFrames = 0;
    uint32_t lostTimeTimer = 0;
    uint32_t shownLostTime = 0;
    uint16_t enemyLimit = 128;
    float popScale = 1.0f;
    int32_t popDelta = 0;
    // DEBUGMODE of the settings: the live-record counters and the play statistics.
    bool debug = false;
    // Live records for the debug counters: shots, enemies, bullets, lasers, items, effects, bosses, bombs.
    uint32_t counts[8] = {};
};

// The whole display, with `vertices` (at least 12,288) as the panel array.
void draw(const Frame& frame, ScreenVertex* vertices);

// The digit quads of the stage time and the multiplier (36 vertices each; tests read them).
void buildStageTime(uint32_t stageFrames, ScreenVertex* digits);
// Returns the slot of the times glyph.
int buildMultiplier(uint32_t multiplier, ScreenVertex* digits);

} // namespace hud
