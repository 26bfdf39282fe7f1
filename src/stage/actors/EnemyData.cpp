// The enemy interpreter: loading and linking an enemy script, the init block at spawn, motion and
// statements every frame, and the destruct block when the player destroys the enemy.
#include "stage/actors/EnemyData.h"

#include <cstdio>
#include <string>

#include "stage/actors/Boss.h"
#include "stage/actors/Bullet.h"
#include "stage/actors/Effect.h"
#include "stage/actors/Item.h"
#include "stage/actors/Laser.h"
#include "stage/actors/Motion.h"
#include "stage/actors/Player.h"
#include "stage/actors/World.h"
#include "stage/script/Opcodes.h"
#include "stage/script/ScriptCore.h"
#include "stage/sheets/SheetSizes.h"

// Runs the script of each enemy from spawn to removal. LoadEnemy reads a script into the table and
// links the enemy files it spawns. EnemyData::init resets a pooled record and reads the init
// block, action moves the enemy and resumes the statements at the saved pc, and destruct runs the
// closing block and cuts the enemy's links. Interpreter carries out the statements and turns their
// parameter lists into spawns for the world. Whatever must last beyond a frame is kept in the
// Enemy record, since an Interpreter lives for one call.
static const SinTable sinTable;

namespace {
const char* const kNoInit = " initが無いヽ（｀Д´）ノ";
const char* const kNoAction = " actionが無いヽ（｀Д´）ノ";

const char* const kTagInit = "enemy::init ";
const char* const kTagAction = "enemy::action ";
const char* const kTagDestruct = "enemy::destruct ";
const char* const kTagEnemy = "enemy::action::enemy ";
const char* const kTagBullet = "enemy::action::bullet ";
const char* const kTagShift = "enemy::action::bullet::shift ";
const char* const kTagLaser = "enemy::action::laser ";
const char* const kTagItem = "enemy::action::item ";
const char* const kTagAim = "enemy::action::aim ";
const char* const kTagOrderEnemy = "enemy::action::order(enemy) ";
const char* const kTagOrderBullet = "enemy::action::order(bullet) ";
const char* const kTagEffect = "enemy::action::effect ";
const char* const kTagMove = "enemy::action::move ";

constexpr uint32_t kDefeatSound = 1;

// The machine of one enemy: its program, pc, variables, own position and the player's.
script::Machine machineFor(const ScriptProgram& program, Enemy& e, uint32_t pc) {
    script::Machine m(program, pc);
    const Player& p = world::player();
    // The machine works on the record's own variables and position through pointers, so
    // assignments last after the machine is gone.
    m.vars = e.vars;
    m.ownX = &e.x;
    m.ownY = &e.y;
    m.playerX = &p.x;
    m.playerY = &p.y;
    // As wide as Enemy::pc, in which the position is kept between frames.
    m.jumpMask = 0xffffu;
    return m;
}

int32_t aimAngle(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // The differences are taken in 64 bits, as two far-apart 32-bit positions could overflow. The
    // result gets 8 fraction bits: a quarter turn, 256, becomes 65536. A negative angle stays
    // right after the mask: -256 becomes 65280, which is 768 within a turn of 1024, the same
    // direction.
    const int32_t a = script::directionAngle(int64_t{toX} - fromX, int64_t{toY} - fromY);
    return static_cast<int32_t>(static_cast<uint32_t>(a & 0xffff) << 8);
}

void addStillEffect(uint16_t id, int32_t x, int32_t y, int32_t parameter, Enemy* owner) {
    EffectSpawn s;
    s.id = id;
    s.x = x;
    s.y = y;
    s.parameter = parameter;
    s.owner = owner;
    world::addEffect(s);
}

// Only marks the enemy and leaves its links in place, so a caller may be walking a list of
// siblings. killedByPlayer is not set here, so vanishing by itself brings neither the destruct
// block nor the defeat sound.
void vanish(Enemy& e) {
    e.vanished = 1;
    addStillEffect(effectid::kExplosion, e.x, e.y, sheet::enemySizeInt(e.type), nullptr);
}

// Runs one enemy's statements: the action block (which may end the frame) or the destruct block.
class Interpreter {
public:
    Interpreter(const EnemyData& data, Enemy& e, uint32_t pc, bool destructBlock)
        : data(data), e(e), m(machineFor(data.program, e, pc)), destructBlock(destructBlock) {}

    // The first switch holds the statements both blocks may use, the second those of the action
    // block alone. The action block stops at a wait, a vanish or the destruct word; the destruct
    // block has no such stop and runs to the end of the program.
    void run() {
        const char* const tag = destructBlock ? kTagDestruct : kTagAction;
        while (!m.atEnd()) {
            const uint32_t pos = m.pc;
            const uint32_t code = m.peek(tag);
            budget.spend(tag, pos, code);
            // Relies on the assignment opcodes being numbered without a gap or a stranger between
            // these two.
            if (code >= op::Assign && code <= op::ModAssign) {
                m.readSubstitute();
                continue;
            }
            switch (code) {
            case op::EndBlock: ++m.pc; continue;
            case op::If:
            case op::While: m.conditional(tag); continue;
            case op::Goto: m.jump(tag); continue;
            case op::Enemy: spawnEnemy(); continue;
            case op::Bullet: bullet(); continue;
            case op::Item: item(); continue;
            case op::Order: order(); continue;
            case op::Effect: effect(); continue;
            case op::Aim: aim(); continue;
            case op::Sound: sound(); continue;
            default: break;
            }
            // Motion, waits, lasers and flags are refused here, as the enemy is already being
            // removed.
            if (destructBlock) script::fail(tag, pos, code);
            switch (code) {
            // pc stays on this word, so in later frames the run ends here again at once while the
            // enemy goes on moving.
            case op::Destruct: return;
            case op::Laser: laser(); continue;
            case op::Move: move(); continue;
            case op::Flags:
                ++m.pc;
                e.flags = static_cast<uint8_t>(m.readValue() & 0xff);
                continue;
            // pc is already past the value when the run returns, so the next run goes on with the
            // following statement. A wait of 0 still ends this frame and acts like a wait of 1.
            case op::Wait:
                ++m.pc;
                e.wait = motion::whole(m.readValue());
                return;
            case op::Vanish:
                // pc stays on the statement; the stage removes the enemy after the enemy pass.
                vanish(e);
                return;
            default: script::fail(tag, pos, code);
            }
        }
    }

    uint32_t pc() const { return m.pc; }

private:
    // The parameter word at pc, moving past it.
    uint32_t word(const char* tag) { return m.next(tag).op; }
    uint16_t idLiteral(const char* tag) { return static_cast<uint16_t>(m.literal(tag) & 0xffff); }
    // word has already moved past the bad parameter, so the report steps back by one cell.
    [[noreturn]] void reject(const char* tag) { script::fail(tag, m.pc - 1, m.cells[m.pc - 1].op); }

    // Parameters may come in any order and a repeated one replaces the earlier value. The offset
    // is therefore added to the enemy's position only after the list has ended.
    void spawnEnemy() {
        const uint32_t pos = m.pc++;
        EnemySpawn s;
        int32_t dx = 0, dy = 0;
        uint32_t idPos = pos;
        bool hasId = false;
        for (;;) {
            const uint32_t w = word(kTagEnemy);
            if (w == op::EndList) break;
            switch (w) {
            case op::ParamId:
                idPos = m.pc;
                s.type = idLiteral(kTagEnemy);
                hasId = true;
                break;
            case op::ParamPos:
                dx = m.readValue();
                dy = m.readValue();
                break;
            case op::ParamSpeed:
                s.speed = m.readValue();
                s.angle = m.readValue();
                // Tells init to put this speed and angle over those of the new enemy's own init
                // block.
                s.speedGiven = 1;
                break;
            // Makes the new enemy a child, which the order statement can then reach.
            case op::ParamAttach: s.parent = &e; break;
            default: reject(kTagEnemy);
            }
        }
        // A spawn naming no linked script has nothing to create.
        if (!hasId) script::fail(kTagEnemy, pos, op::Enemy);
        // A type the link pass never resolved names no loaded script.
        if (s.type >= data.table->size()) script::fail(kTagEnemy, idPos, s.type);
        s.x = fixed::wrapAdd(e.x, dx);
        s.y = fixed::wrapAdd(e.y, dy);
        world::addEnemy(s);
    }

    // The angle a script gives is added to this one. In absolute mode that leaves it as written;
    // in player mode 0 means straight at the player, and in point mode straight at the position
    // stored by the aim statement.
    int32_t aimFromSelf() const {
        if (e.aimMode == aimmode::kPlayer) {
            const Player& p = world::player();
            return aimAngle(e.x, e.y, p.x, p.y);
        }
        if (e.aimMode == aimmode::kPoint) return aimAngle(e.x, e.y, e.aimX, e.aimY);
        return 0;
    }

    void shift(BulletSpawn& s) {
        for (;;) {
            const uint32_t w = word(kTagShift);
            if (w == op::EndList) return;
            switch (w) {
            case op::ParamTime: {
                // Taken unsigned: a negative time gives a frame that is never reached.
                const uint32_t v = static_cast<uint32_t>(m.readValue());
                // Rounds to whole frames: 7680 gives 30. A time of -256 gives 16777215.
                s.shiftFrame = static_cast<int32_t>((v + 128u) >> 8);
                break;
            }
            case op::ParamSpeed:
            case op::ParamAddSpeed:
                // The plain parameters replace the bullet's values (2), the add forms are summed
                // onto them (1). The angle is kept as read, without the aim that the bullet's
                // starting angle gets.
                s.speedMode = w == op::ParamSpeed ? 2 : 1;
                s.shiftSpeed = m.readValue();
                s.shiftAngle = m.readValue();
                break;
            case op::ParamAccel:
            case op::ParamAddAccel:
                s.accelMode = w == op::ParamAccel ? 2 : 1;
                s.shiftAccel = m.readValue();
                s.shiftAngularVelocity = m.readValue();
                break;
            default: reject(kTagShift);
            }
        }
    }

    void bullet() {
        ++m.pc;
        BulletSpawn s;
        int32_t dx = 0, dy = 0;
        for (;;) {
            const uint32_t w = word(kTagBullet);
            if (w == op::EndList) break;
            switch (w) {
            case op::ParamId: s.type = idLiteral(kTagBullet); break;
            case op::ParamPos:
                dx = m.readValue();
                dy = m.readValue();
                break;
            case op::ParamSpeed:
                s.speed = m.readValue();
                // Aimed from the enemy itself, not from the offset point.
                s.angle = fixed::wrapAdd(m.readValue(), aimFromSelf());
                break;
            case op::ParamAccel:
                s.acceleration = m.readValue();
                s.angularVelocity = m.readValue();
                break;
            case op::ParamShift: shift(s); break;
            // Puts the bullet in this enemy's list, where order can change it until the enemy is
            // removed.
            case op::ParamAttach: s.enemy = &e; break;
            default: reject(kTagBullet);
            }
        }
        s.x = fixed::wrapAdd(e.x, dx);
        s.y = fixed::wrapAdd(e.y, dy);
        world::addBullet(s);
    }

    void laser() {
        ++m.pc;
        LaserSpawn s;
        for (;;) {
            const uint32_t w = word(kTagLaser);
            if (w == op::EndList) break;
            switch (w) {
            case op::ParamId: s.kind = idLiteral(kTagLaser); break;
            case op::ParamTime: s.lifetime = motion::whole(m.readValue()); break;
            case op::ParamDirection: s.direction = m.readValue(); break;
            case op::ParamTurn: s.angularVelocity = m.readValue(); break;
            case op::ParamWidth: s.fullWidth = m.readValue(); break;
            default: reject(kTagLaser);
            }
        }
        s.x = e.x;
        s.y = e.y;
        // A laser is owned in each case, without an attach parameter: action carries it along with
        // the enemy, and destruct kills it.
        s.owner = &e;
        world::addLaser(s);
        // The lifetime is passed as the parameter, which the charge effect takes as the age where
        // its ending starts once the owner is gone.
        addStillEffect(effectid::kLaserCharge, e.x, e.y, s.lifetime, &e);
    }

    void item() {
        ++m.pc;
        ItemSpawn s;
        s.x = e.x;
        s.y = e.y;
        for (;;) {
            const uint32_t w = word(kTagItem);
            if (w == op::EndList) break;
            switch (w) {
            case op::ParamId: s.id = idLiteral(kTagItem); break;
            case op::ParamPos:
                // An absolute point, not an offset.
                s.x = m.readValue();
                s.y = m.readValue();
                break;
            default: reject(kTagItem);
            }
        }
        world::addItem(s);
    }

    void orderChildren() {
        for (;;) {
            const uint32_t w = word(kTagOrderEnemy);
            if (w == op::EndList) return;
            switch (w) {
            case op::ParamSpeed:
            case op::ParamAccel:
            case op::ParamAddSpeed:
            case op::ParamAddAccel: {
                // Read once before the loop, because reading moves pc: every child gets the same
                // pair, and an enemy without children still steps over both values.
                const int32_t a = m.readValue();
                const int32_t b = m.readValue();
                // Walks the direct children; their own children are not changed.
                for (Enemy* c = e.firstChild; c; c = c->nextSibling) {
                    if (w == op::ParamSpeed) c->speed = a, c->angle = b;
                    else if (w == op::ParamAccel) c->acceleration = a, c->angularVelocity = b;
                    else if (w == op::ParamAddSpeed) c->speed = fixed::wrapAdd(c->speed, a), c->angle = fixed::wrapAdd(c->angle, b);
                    else c->acceleration = fixed::wrapAdd(c->acceleration, a), c->angularVelocity = fixed::wrapAdd(c->angularVelocity, b);
                }
                break;
            }
            case op::Aim: {
                const uint32_t how = word(kTagOrderEnemy);
                const Player& p = world::player();
                for (Enemy* c = e.firstChild; c; c = c->nextSibling) {
                    // The point mode gives the children mode 1 with the stored point.
                    c->aimMode = how == op::AimPlayer || how == op::AimPoint ? aimmode::kPlayer : aimmode::kAbsolute;
                    if (how == op::AimPoint) {
                        c->aimX = p.x;
                        c->aimY = p.y;
                    }
                }
                break;
            }
            case op::Vanish:
                // The list can be walked plainly, since vanish does not unlink the child.
                for (Enemy* c = e.firstChild; c; c = c->nextSibling) vanish(*c);
                break;
            default: reject(kTagOrderEnemy);
            }
        }
    }

    // Measured from the bullet's own position, where aimFromSelf measures from the enemy. With a
    // speed order and angle 0 in player mode, scattered bullets each turn straight at the player.
    int32_t aimOf(const Bullet& b) const {
        if (e.aimMode == aimmode::kPlayer) {
            const Player& p = world::player();
            return aimAngle(b.x, b.y, p.x, p.y);
        }
        if (e.aimMode == aimmode::kPoint) return aimAngle(b.x, b.y, e.aimX, e.aimY);
        return 0;
    }

    void orderBullets() {
        for (;;) {
            const uint32_t w = word(kTagOrderBullet);
            if (w == op::EndList) return;
            switch (w) {
            case op::ParamSpeed:
            case op::ParamAccel:
            case op::ParamAddSpeed:
            case op::ParamAddAccel: {
                const int32_t a = m.readValue();
                const int32_t b = m.readValue();
                for (Bullet* t = e.firstBullet; t; t = t->nextInEnemy) {
                    const int32_t turned = fixed::wrapAdd(b, aimOf(*t));
                    if (w == op::ParamSpeed) t->speed = a, t->angle = turned;
                    else if (w == op::ParamAccel) t->acceleration = a, t->angularVelocity = turned;
                    else if (w == op::ParamAddSpeed) t->speed = fixed::wrapAdd(t->speed, a), t->angle = fixed::wrapAdd(t->angle, turned);
                    else t->acceleration = fixed::wrapAdd(t->acceleration, a), t->angularVelocity = fixed::wrapAdd(t->angularVelocity, turned);
                }
                break;
            }
            case op::Vanish:
                // The kill detaches each bullet, moving the list head on.
                while (e.firstBullet) {
                    Bullet* t = e.firstBullet;
                    world::killBullet(t);
                    // If the call left this bullet at the head, it is stepped over by hand;
                    // otherwise the loop would never end.
                    if (e.firstBullet == t) e.firstBullet = t->nextInEnemy;
                }
                break;
            default: reject(kTagOrderBullet);
            }
        }
    }

    void order() {
        const uint32_t pos = m.pc;
        // Steps over the order word and the word that names the target, which is then looked up by
        // its position. Anything but op::Enemy there is handled as an order to the bullets.
        m.pc += 2;
        if (m.opAt(pos + 1, kTagOrderBullet) == op::Enemy) orderChildren();
        else orderBullets();
    }

    void effect() {
        ++m.pc;
        EffectSpawn s;
        int32_t dx = 0, dy = 0;
        for (;;) {
            const uint32_t w = word(kTagEffect);
            if (w == op::EndList) break;
            switch (w) {
            case op::ParamId:
                s.id = idLiteral(kTagEffect);
                break;
            case op::ParamPos:
                dx = m.readValue();
                dy = m.readValue();
                break;
            case op::ParamSpeed:
                s.speed = m.readValue();
                s.angle = m.readValue();
                break;
            case op::ParamAccel:
                s.acceleration = m.readValue();
                s.angularVelocity = m.readValue();
                break;
            // An owned effect goes into the enemy's list, and its owner is cleared when the enemy
            // is removed.
            case op::ParamAttach: s.owner = &e; break;
            default: reject(kTagEffect);
            }
        }
        s.x = fixed::wrapAdd(e.x, dx);
        s.y = fixed::wrapAdd(e.y, dy);
        world::addEffect(s);
    }

    // action has moved the enemy before the statements run, so a change made here shows from the
    // next frame on.
    void move() {
        ++m.pc;
        for (;;) {
            const uint32_t w = word(kTagMove);
            if (w == op::EndList) return;
            switch (w) {
            case op::ParamSpeed:
                e.speed = m.readValue();
                e.angle = m.readValue();
                break;
            case op::ParamAddSpeed: {
                const int32_t a = m.readValue();
                const int32_t b = m.readValue();
                e.speed = fixed::wrapAdd(e.speed, a);
                e.angle = fixed::wrapAdd(e.angle, b);
                break;
            }
            case op::ParamAccel:
                e.acceleration = m.readValue();
                e.angularVelocity = m.readValue();
                break;
            case op::ParamAddAccel: {
                const int32_t a = m.readValue();
                const int32_t b = m.readValue();
                e.acceleration = fixed::wrapAdd(e.acceleration, a);
                e.angularVelocity = fixed::wrapAdd(e.angularVelocity, b);
                break;
            }
            default: reject(kTagMove);
            }
        }
    }

    void aim() {
        ++m.pc;
        const uint32_t how = word(kTagAim);
        switch (how) {
        case op::AimAbsolute: e.aimMode = aimmode::kAbsolute; break;
        case op::AimPlayer: e.aimMode = aimmode::kPlayer; break;
        // Freezes the player's position of this moment. Later shots go to that point even after
        // the player has left it, unlike AimPlayer, which looks the position up for each shot.
        case op::AimPoint: {
            const Player& p = world::player();
            e.aimMode = aimmode::kPoint;
            e.aimX = p.x;
            e.aimY = p.y;
            break;
        }
        default: reject(kTagAim);
        }
    }

    void sound() {
        ++m.pc;
        static const uint32_t sounds[5] = {12, 13, 14, 15, 2};
        const int32_t v = m.readValue();
        // A value outside 0 to 4 is ignored without an error, and the check also keeps the index
        // inside the table.
        if (v >= 0 && v <= 4) world::playSound(sounds[v]);
    }

    const EnemyData& data;
    Enemy& e;
    script::Machine m;
    script::StatementBudget budget;
    bool destructBlock;
};
} // namespace

// Only reads the file; LoadEnemy does the linking once the object is in the table. The table is
// kept by address for the id check in spawnEnemy, so it must outlive this object and stay in
// place. Number 42 reads ./dat/00042.kve.
EnemyData::EnemyData(uint16_t number, const EnemyTable& table) : number(number), table(&table) {
    char name[32];
    std::snprintf(name, sizeof name, "./dat/%05d.kve", number);
    if (!script::readProgram(name, program)) script::failText(std::string("error@LoadEnemy  敵データファイルが無い ") + name);
}

uint16_t LoadEnemy(EnemyTable& table, ScriptNumberMap& map, uint16_t number) {
    const auto found = map.find(number);
    if (found != map.end()) return found->second;
    // The map's size serves as the table index, so the two must grow together, one entry for each
    // file.
    const uint16_t index = static_cast<uint16_t>(map.size());
    // Entered before the link pass, which calls LoadEnemy again. If file 42 spawns 43 and 43
    // spawns 42, then 42 gets index 0, 43 gets 1, and the inner request for 42 finds 0 instead of
    // recursing forever.
    map.emplace(number, index);
    table.push_back(std::make_unique<EnemyData>(number, table));
    // Owned by the table from here, so a failed link leaks nothing.
    EnemyData& data = *table.back();
    // Nested loads may make the table grow here, but data stays valid because the table holds
    // pointers and the objects themselves do not move.
    script::linkProgram(data.program, op::Enemy, true, kTagEnemy,
                        [&table, &map](uint16_t n) { return LoadEnemy(table, map, n); });
    return index;
}

// The record comes from a pool, so the fields of its last user are reset before the script is
// read. The init block runs here to its end, within the spawn.
void EnemyData::init(Enemy& e, const EnemySpawn& s) const {
    e.type = s.type;
    e.x = s.x;
    e.y = s.y;
    e.killedByPlayer = 0;
    e.vanished = 0;
    e.prevSibling = nullptr;
    if (s.parent) {
        // The new child goes to the head of the parent's list, so order statements reach the
        // newest child first.
        e.nextSibling = s.parent->firstChild;
        if (e.nextSibling) e.nextSibling->prevSibling = &e;
        s.parent->firstChild = &e;
        e.parent = s.parent;
    } else {
        e.nextSibling = nullptr;
        e.parent = nullptr;
    }
    e.boss = s.boss;
    // The link goes both ways, and destruct has to undo both ends.
    if (s.boss) s.boss->body = &e;
    e.firstChild = nullptr;
    e.firstBullet = nullptr;
    e.firstLaser = nullptr;
    e.firstEffect = nullptr;
    // Scripts give life, score, graphic and motion; a script that leaves them out starts from zero.
    e.life = e.maxLife = e.score = 0;
    e.graphic = 0;
    e.hitRadius = sheet::enemyHitSize(0);
    e.speed = e.angle = 0;
    e.aimX = e.aimY = 0;
    e.acceleration = e.angularVelocity = 0;
    e.aimMode = aimmode::kAbsolute;
    e.flags = 3;
    for (int32_t& v : e.vars) v = 0;
    e.frame = 0;
    e.wait = 0;

    if (program.empty() || program[0].op != op::Init) script::failText(kNoInit);
    // A block opens with its opcode and one more cell, so the first statement is at 2. The action
    // block below is entered by the same step of two.
    script::Machine m = machineFor(program, e, 2);
    for (;;) {
        const uint32_t pos = m.pc;
        const uint32_t code = m.peek(kTagInit);
        if (code == op::EndBlock) break;
        ++m.pc;
        switch (code) {
        case op::Life: e.life = e.maxLife = static_cast<int32_t>(m.literal(kTagInit)); break;
        case op::Score: e.score = static_cast<int32_t>(m.literal(kTagInit)); break;
        case op::Graphic:
            e.graphic = static_cast<uint16_t>(m.literal(kTagInit) & 0xffff);
            // The hit size follows the graphic, so a script that gives none keeps the size of
            // graphic 0 set above.
            e.hitRadius = sheet::enemyHitSize(e.graphic);
            break;
        case op::Flags: e.flags = static_cast<uint8_t>(m.literal(kTagInit) & 0xff); break;
        case op::ParamSpeed:
            e.speed = m.readValue();
            e.angle = m.readValue();
            break;
        case op::ParamAccel:
            e.acceleration = m.readValue();
            e.angularVelocity = m.readValue();
            break;
        default: script::fail(kTagInit, pos, code);
        }
    }
    ++m.pc;
    // atEnd is tested first so that the cell is not read past the end of the program.
    if (m.atEnd() || program[m.pc].op != op::Action) script::failText(kNoAction);
    m.pc += 2;
    e.pc = static_cast<uint16_t>(m.pc);
    // Comes after the init block, which would otherwise overwrite the speed the spawner asked for.
    if (s.speedGiven) {
        e.speed = s.speed;
        e.angle = s.angle;
    }
    // The aura is owned by the enemy and needs no removal of its own: when destruct clears the
    // owner, its next update ends it.
    if (e.graphic == 10) addStillEffect(effectid::kEnemyAura, s.x, s.y, sheet::enemySizeInt(10), &e);
}

void EnemyData::action(Enemy& e) const {
    // Judged on last frame's position, with the size of the type index (not of the graphic).
    if (motion::outside(e.x, e.y, int64_t{sheet::enemySizeInt(e.type)} * 512)) {
        // Removal on this path does not set killedByPlayer. The size times 512 is twice the size
        // in 1/256 units, so a size of 32 lets the enemy go 64 units out before this happens. The
        // record must not be used after the kill.
        world::killEnemy(&e);
        return;
    }
    e.frame = fixed::wrapAdd(e.frame, 1);
    e.angle = fixed::wrapAdd(e.angle, e.angularVelocity);
    e.speed = fixed::wrapAdd(e.speed, e.acceleration);
    const int32_t a = motion::whole(e.angle) & 1023;
    e.x = fixed::wrapAdd(e.x, motion::step(e.speed, sinTable.sine(a)));
    e.y = fixed::wrapAdd(e.y, motion::step(e.speed, sinTable.cosine(a)));
    // Done before the wait is checked, so lasers stay on an enemy whose statements are paused.
    for (Laser* l = e.firstLaser; l; l = l->nextInOwner) {
        l->x = e.x;
        l->y = e.y;
    }
    // After a wait of 3 the next two frames count to 2 and 1 and return; the third reaches 0 and
    // runs the statements in that same frame.
    if (e.wait != 0) {
        // A negative wait stops the statements for good.
        e.wait = fixed::wrapSub(e.wait, 1);
        if (e.wait != 0) return;
    }
    Interpreter run(*this, e, e.pc, false);
    try {
        run.run();
    } catch (...) {
        // A failing statement throws out of run, so pc is stored here too and the record shows how
        // far the script came.
        e.pc = static_cast<uint16_t>(run.pc());
        throw;
    }
    e.pc = static_cast<uint16_t>(run.pc());
}

void EnemyData::destruct(Enemy& e) const {
    if (e.killedByPlayer) {
        // Searches forward from where the action block stood. A script without a destruct block
        // still gets the explosion and the sound below.
        uint32_t pc = e.pc;
        while (pc < program.size() && program[pc].op != op::Destruct) ++pc;
        if (pc < program.size()) {
            // Runs while the enemy's links are whole, so whatever the block attaches to the enemy
            // is let go by the loops below. The step of two skips the opcode and the cell after
            // it.
            Interpreter run(*this, e, pc + 2, true);
            run.run();
        }
        addStillEffect(effectid::kExplosion, e.x, e.y, sheet::enemySizeInt(e.type), nullptr);
        // The defeat of a boss body also clears the field. It comes before the lists are cut,
        // since killing an attached bullet edits this enemy's list.
        if (e.boss) {
            world::killAllBullets();
            world::killAllLasers();
            world::playSound(kDefeatSound, true);
        } else {
            world::playSound(kDefeatSound, false);
        }
    }
    // Whatever removed it: out of the parent's list, and everything attached lives on alone.
    if (e.parent) {
        if (e.nextSibling) e.nextSibling->prevSibling = e.prevSibling;
        if (e.prevSibling) e.prevSibling->nextSibling = e.nextSibling;
        else e.parent->firstChild = e.nextSibling;
        e.parent = nullptr;
    }
    e.nextSibling = e.prevSibling = nullptr;
    if (e.boss) {
        // The boss is cleared only if it still points here, so a body it has taken since is kept.
        if (e.boss->body == &e) e.boss->body = nullptr;
        e.boss = nullptr;
    }
    for (Enemy* c = e.firstChild; c;) {
        // Saved first, because the child's own link is cleared two lines on. The bullet and effect
        // loops do the same.
        Enemy* next = c->nextSibling;
        c->parent = nullptr;
        c->nextSibling = c->prevSibling = nullptr;
        c = next;
    }
    e.firstChild = nullptr;
    for (Bullet* b = e.firstBullet; b;) {
        Bullet* next = b->nextInEnemy;
        // Without this, the bullet's later destruct would write firstBullet into a record that may
        // by then belong to another enemy.
        b->enemy = nullptr;
        b->nextInEnemy = b->prevInEnemy = nullptr;
        b = next;
    }
    e.firstBullet = nullptr;
    // Lasers are the exception to living on: they are killed with their owner.
    while (e.firstLaser) {
        Laser* l = e.firstLaser;
        world::killLaser(l);
        // A laser the stage could not kill still leaves the list.
        if (e.firstLaser == l) e.firstLaser = l->nextInOwner;
    }
    for (Effect* f = e.firstEffect; f;) {
        Effect* next = f->nextInOwner;
        // An effect that was held by its owner now follows its own ending: a laser charge starts
        // to age, and an aura is killed.
        f->owner = nullptr;
        f->nextInOwner = f->prevInOwner = nullptr;
        f = next;
    }
    e.firstEffect = nullptr;
}
