// The stage script: loading and linking ./dat/%05d.kvs, its init block, and one step a frame of its
// action block on the shared interpreter core.
#include <cstdio>

#include "core/Exception.h"
#include "stage/Stage.h"
#include "stage/script/Opcodes.h"
#include "stage/script/ScriptCore.h"

namespace {
// The stage interpreter's own position: the field's size as plain numbers.
const int32_t kFieldWidth = 390;
const int32_t kFieldHeight = 480;

const char* const kEnemyTag = "stage::action::enemy ";
const char* const kBossTag = "stage::action::boss ";
const char* const kEffectTag = "stage::action::effect ";
const char* const kActionTag = "stage::action ";
} // namespace

// Links by rewriting cells: the literal after an enemy or boss id changes from a file number to an
// index into enemyTypes or bossTypes. spawnEnemy() and spawnBoss() read it as that index, so this
// must run once, before the first action().
void Stage::loadScript() {
    char name[32];
    std::snprintf(name, sizeof name, "./dat/%05d.kvs", stageNumber());
    if (!script::readProgram(name, script)) throw VKT::CExceptionCode("error@Stage  ステージデータファイルが無い");
    // One pass over the cells in order, so files load (and take their indexes) in order of mention.
    ScriptNumberMap enemyMap, bossMap;
    const size_t n = script.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t o = script[i].op;
        if (o != op::Enemy && o != op::Boss) continue;
        size_t j = i + 1;
        while (j < n && script[j].op != op::ParamId) ++j;
        if (j + 1 >= n) script::fail(o == op::Enemy ? kEnemyTag : kBossTag, static_cast<uint32_t>(i), o);
        const uint16_t number = static_cast<uint16_t>(script[j + 1].arg & 0xffff);
        // LoadBoss also takes the enemy table and map, because a boss's phases are enemy bodies
        // that are linked into the table the stage itself uses.
        script[j + 1].arg = o == op::Enemy ? LoadEnemy(enemyTypes, enemyMap, number)
                                           : LoadBoss(bossTypes, bossMap, number, enemyTypes, enemyMap);
        i = j + 1;
    }
}

// Cell 1 and the cell after Action are skipped unread. With an empty init the block's end is cell
// 2, Action is cell 3 and pc becomes 5; one time parameter adds two cells and makes it 7.
void Stage::readInit() {
    if (script.empty() || script[0].op != op::Init) script::failText(" initが無いヽ（｀Д´）ノ");
    uint32_t i = 2;
    for (;;) {
        if (i >= script.size()) script::failText(" actionが無いヽ（｀Д´）ノ");
        const uint32_t o = script[i].op;
        if (o == op::EndBlock) break;
        if (o != op::ParamTime) script::fail("stage::init ", i, o);
        if (i + 1 >= script.size()) script::failText(" actionが無いヽ（｀Д´）ノ");
        referenceTime = script[i + 1].arg;
        i += 2;
    }
    if (i + 1 >= script.size() || script[i + 1].op != op::Action) script::failText(" actionが無いヽ（｀Д´）ノ");
    pc = i + 3;
}

// The first kind that holds the id decides, even if it refuses and a later one would accept;
// updateObjects() picks an effect's kind in the same order.
bool Stage::effectIdHandled(uint16_t id) const {
    for (const auto& kind : effectKinds)
        if (kind->holds(id)) return kind->accepts(id);
    return false;
}

void Stage::action() {
    if (eventRunning()) return;
    // A wait of 3 set in frame 10 counts down to 2, 1 and 0 in frames 11 to 13, and frame 13
    // already runs the next statement. Waits of 0 and 1 both resume in the next frame. A running
    // event stops the count.
    if (wait != 0) --wait;
    if (wait != 0 || liveEnemiesAndBosses() > enemyLimit) return;
    // Reached once the live count has come down to the limit: with a limit of 2, three hold the
    // script and two let it go on. The reset also ends the counting of lost time in
    // updateTimers().
    enemyLimit = kNoEnemyLimit;

    script::Machine m(script, pc);
    m.vars = vars;
    m.ownX = &kFieldWidth;
    m.ownY = &kFieldHeight;
    m.playerX = &player.x;
    m.playerY = &player.y;
    script::StatementBudget budget;
    // pc is written back however the step ends, so an error names the statement it stopped on.
    struct WriteBack {
        Stage& stage;
        script::Machine& m;
        // writeBack is declared after m and so destroyed before it, while m can still be read.
        // Until then the stage's pc stays at the step's start, so helpers called from the loop
        // must use m.pc.
        ~WriteBack() { stage.pc = m.pc; }
    } writeBack{*this, m};

    while (!m.atEnd()) {
        // peek leaves m.pc on the statement, where conditional, jump, readSubstitute and the spawn
        // helpers take over; the other cases step past it themselves.
        const uint32_t o = m.peek(kActionTag);
        budget.spend(kActionTag, m.pc, o);
        switch (o) {
        case op::EndBlock: ++m.pc; break;
        case op::If:
        case op::While: m.conditional(kActionTag); break;
        case op::Goto: m.jump(kActionTag); break;
        case op::Assign:
        case op::AddAssign:
        case op::SubAssign:
        case op::MulAssign:
        case op::DivAssign:
        case op::ModAssign: m.readSubstitute(); break;
        case op::Enemy: spawnEnemy(m); break;
        case op::Boss: spawnBoss(m); break;
        case op::Effect: spawnEffect(m); break;
        case op::Wait:
            ++m.pc;
            wait = static_cast<uint32_t>(script::whole(m.readValue()));
            return;
        case op::WaitEnemies:
            ++m.pc;
            enemyLimit = static_cast<uint16_t>(script::whole(m.readValue()));
            return;
        case op::Music: {
            ++m.pc;
            playMusic(m.readValue());
            break;
        }
        // The return holds back the following statements, as action() does nothing while
        // eventRunning(). The event advances in updateObjects(), which comes before action(), so
        // the script can resume in the very frame the event ends.
        case op::Event: {
            killAllBullets();
            items.walk([](Item& i) { i.homing = 1; });
            ++m.pc;
            const int32_t n = m.readValue();
            eventPlayer.unload();
            eventPlayer.load(static_cast<uint16_t>(n));
            return;
        }
        case op::Background:
            ++m.pc;
            if (background) background->nextPhase();
            break;
        case op::Sound: {
            ++m.pc;
            const int32_t n = m.readValue();
            // Values 0 to 2 play sounds 12 to 14; others are still read, so that pc passes them,
            // but stay silent.
            if (n >= 0 && n <= 2) playSound(static_cast<uint32_t>(12 + n));
            break;
        }
        default: script::fail(kActionTag, m.pc, o);
        }
    }
}

void Stage::spawnEnemy(script::Machine& m) {
    const uint32_t start = m.pc++;
    EnemySpawn s;
    bool hasId = false;
    for (;;) {
        const uint32_t pos = m.pc;
        const uint32_t w = m.next(kEnemyTag).op;
        if (w == op::EndList) break;
        switch (w) {
        case op::ParamId:
            s.type = static_cast<uint16_t>(m.literal(kEnemyTag) & 0xffff);
            if (s.type >= enemyTypes.size()) script::fail(kEnemyTag, pos + 1, op::Literal);
            hasId = true;
            break;
        case op::ParamPos:
            s.x = m.readValue();
            s.y = m.readValue();
            break;
        case op::ParamSpeed:
            s.speedGiven = 1;
            s.speed = m.readValue();
            s.angle = m.readValue();
            break;
        default: script::fail(kEnemyTag, pos, w);
        }
    }
    // A spawn naming no linked script has nothing to create.
    if (!hasId) script::fail(kEnemyTag, start, op::Enemy);
    addEnemy(s);
}

void Stage::spawnBoss(script::Machine& m) {
    const uint32_t start = m.pc++;
    BossSpawn s;
    bool hasId = false;
    for (;;) {
        const uint32_t pos = m.pc;
        const uint32_t w = m.next(kBossTag).op;
        if (w == op::EndList) break;
        switch (w) {
        case op::ParamId:
            s.type = static_cast<uint16_t>(m.literal(kBossTag) & 0xffff);
            if (s.type >= bossTypes.size()) script::fail(kBossTag, pos + 1, op::Literal);
            hasId = true;
            break;
        case op::ParamPos:
            s.x = m.readValue();
            s.y = m.readValue();
            break;
        default: script::fail(kBossTag, pos, w);
        }
    }
    if (!hasId) script::fail(kBossTag, start, op::Boss);
    // Done only once the whole parameter list was accepted, so a statement that fails stops before
    // the field is cleared.
    killAllBullets();
    killAllLasers();
    addBoss(s);
}

void Stage::spawnEffect(script::Machine& m) {
    ++m.pc;
    EffectSpawn s;
    for (;;) {
        const uint32_t pos = m.pc;
        const uint32_t w = m.next(kEffectTag).op;
        if (w == op::EndList) break;
        switch (w) {
        // Effect ids are used as written, since loadScript() relinks only enemies and bosses. A
        // list without an id is not refused here: the spawn keeps EffectSpawn's default.
        case op::ParamId: s.id = static_cast<uint16_t>(m.literal(kEffectTag) & 0xffff); break;
        case op::ParamPos:
            s.x = m.readValue();
            s.y = m.readValue();
            break;
        case op::ParamSpeed:
            s.speed = m.readValue();
            s.angle = m.readValue();
            break;
        case op::ParamAccel:
            s.acceleration = m.readValue();
            s.angularVelocity = m.readValue();
            break;
        default: script::fail(kEffectTag, pos, w);
        }
    }
    addEffect(s);
}
