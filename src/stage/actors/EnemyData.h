// The enemy script type: one loaded ./dat/%05d.kve, and the interpreter that runs it for every enemy
// record of that type (init block at spawn, action block every frame, destruct block at a kill).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "stage/actors/Enemy.h"
#include "stage/actors/ObjectBase.h"
#include "stage/script/ScriptWord.h"

class EnemyData;
// The stage's enemy scripts in load order; an index is a linked type number.
using EnemyTable = std::vector<std::unique_ptr<EnemyData>>;
// File number to table index, kept while a stage loads.
using ScriptNumberMap = std::map<uint16_t, uint16_t>;

class EnemyData : public ObjectBase {
public:
    // Reads the file (not yet linked); a missing file is a script error.
    EnemyData(uint16_t number, const EnemyTable& table);

    // Stage::addEnemy on a free record of this type.
    void init(Enemy& e, const EnemySpawn& spawn) const;
    // Once a frame for each live enemy of this type.
    void action(Enemy& e) const;
    // Stage::killEnemy, before the slot is returned.
    void destruct(Enemy& e) const;
    // Six vertices of the enemy's quad (written with the drawing code).
    void buildVertices(const Enemy& e, ScreenVertex* quad) const;

    ScriptProgram program;
    uint16_t number;
    // The table this type lives in: spawn statements check their linked index against it.
    const EnemyTable* table;
};

// The table index of enemy file `number`, loading it (and, depth first, every enemy file it names)
// when the map does not hold it yet.
uint16_t LoadEnemy(EnemyTable& table, ScriptNumberMap& map, uint16_t number);
