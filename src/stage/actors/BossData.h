// The boss script type: one loaded ./dat/%05d.kvb, a list of enemy spawns, one body per phase.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "stage/actors/Boss.h"
#include "stage/actors/EnemyData.h"
#include "stage/actors/ObjectBase.h"
#include "stage/script/ScriptWord.h"

class BossTexture;

class BossData : public ObjectBase {
public:
    // Reads the file and links its body spawns to the enemy table (loading enemy files as needed).
    BossData(uint16_t number, EnemyTable& enemies, ScriptNumberMap& enemyMap);

    void init(Boss& b, const BossSpawn& spawn);
    // Once a frame for each live boss, after the enemies: follows the body or starts the next phase.
    void action(Boss& b);
    // Stage::killBoss, after every bullet and laser was removed: the defeat effect.
    void destruct(Boss& b);
    // The body's quad from the boss sheet, and the life bar and name (written with the drawing code).
    void draw(const Enemy& body, ScreenVertex* quad) const;
    void drawInfo(const Boss& b) const;

    uint16_t group() const { return static_cast<uint16_t>(number / 10); }

    ScriptProgram program;
    // The boss sheet of group number / 10, loaded with the script.
    std::shared_ptr<BossTexture> texture;
    uint16_t number;
    // Limits the life bar's fill: it grows 3 pixels a frame from each new phase.
    float barGrowth = 0.0f;
    const EnemyTable* enemies;
};

using BossTable = std::vector<std::unique_ptr<BossData>>;

// The table index of boss file `number`, loading it when the map does not hold it yet.
uint16_t LoadBoss(BossTable& table, ScriptNumberMap& map, uint16_t number, EnemyTable& enemies, ScriptNumberMap& enemyMap);
