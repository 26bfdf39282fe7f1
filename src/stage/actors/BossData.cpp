// The boss interpreter: between phases it spawns the next body; with a body it follows it.
#include "stage/actors/BossData.h"

#include <cstdio>
#include <string>

#include "core/FixedPoint.h"
#include "stage/actors/Effect.h"
#include "stage/actors/World.h"
#include "stage/script/Opcodes.h"
#include "stage/script/ScriptCore.h"
#include "stage/sheets/SheetSizes.h"
#include "stage/sheets/Sheets.h"

namespace {
const char* const kTagAction = "boss::action ";
const char* const kTagBoss = "boss::action::boss ";
// The first statement after the empty init block.
constexpr uint16_t kFirstStatement = 5;
} // namespace

BossData::BossData(uint16_t number, EnemyTable& enemies, ScriptNumberMap& enemyMap) : number(number), enemies(&enemies) {
    char name[32];
    std::snprintf(name, sizeof name, "./dat/%05d.kvb", number);
    if (!script::readProgram(name, program)) script::failText(std::string("error@LoadBoss  ボスデータファイルが無い ") + name);
    script::linkProgram(program, op::Enemy, false, kTagBoss,
                        [&enemies, &enemyMap](uint16_t n) { return LoadEnemy(enemies, enemyMap, n); });
    // The sheet is read with the script, at the stage's build, not at the boss's first drawing.
    texture = std::make_shared<BossTexture>(group());
}

uint16_t LoadBoss(BossTable& table, ScriptNumberMap& map, uint16_t number, EnemyTable& enemies, ScriptNumberMap& enemyMap) {
    const auto found = map.find(number);
    if (found != map.end()) return found->second;
    const uint16_t index = static_cast<uint16_t>(map.size());
    table.push_back(std::make_unique<BossData>(number, enemies, enemyMap));
    map.emplace(number, index);
    return index;
}

void BossData::init(Boss& b, const BossSpawn& s) {
    b.type = s.type;
    b.x = s.x;
    b.y = s.y;
    b.body = nullptr;
    b.frame = 0;
    b.pc = kFirstStatement;
}

void BossData::action(Boss& b) {
    b.frame = fixed::wrapAdd(b.frame, 1);
    barGrowth += 3.0f;
    if (b.body) {
        b.x = b.body->x;
        b.y = b.body->y;
        return;
    }
    script::Machine m(program, b.pc);
    while (!b.body && !m.atEnd()) {
        const uint32_t pos = m.pc;
        const uint32_t code = m.peek(kTagAction);
        if (code == op::EndBlock) {
            ++m.pc;
            continue;
        }
        if (code != op::Enemy) script::fail(kTagAction, pos, code);
        ++m.pc;
        EnemySpawn s;
        uint32_t idPos = pos;
        bool hasId = false;
        for (;;) {
            const uint32_t w = m.next(kTagBoss).op;
            if (w == op::EndList) break;
            if (w != op::ParamId) script::fail(kTagBoss, m.pc - 1, w);
            idPos = m.pc;
            s.type = static_cast<uint16_t>(m.literal(kTagBoss) & 0xffff);
            hasId = true;
        }
        // A phase naming no linked script has no body to spawn.
        if (!hasId) script::fail(kTagBoss, pos, code);
        if (s.type >= enemies->size()) script::fail(kTagBoss, idPos, s.type);
        s.x = b.x;
        s.y = b.y;
        s.boss = &b;
        // The body's init makes itself this boss's body.
        world::addEnemy(s);
        if (!b.body) {
            // A full pool: the phase waits on its statement and is tried again next frame.
            b.pc = static_cast<uint16_t>(pos);
            return;
        }
        barGrowth = 0.0f;
    }
    b.pc = static_cast<uint16_t>(m.pc);
    if (!b.body) world::killBoss(&b);
}

void BossData::destruct(Boss& b) {
    EffectSpawn e;
    e.id = effectid::kBossDefeat;
    e.x = b.x;
    e.y = b.y;
    e.parameter = static_cast<int32_t>(sheet::bossSize(group()));
    world::addEffect(e);
}
