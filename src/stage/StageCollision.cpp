// The seven collision passes of a frame, the miss sequence and grazing. Distances are squared in
// 64-bit arithmetic so no position a script can reach overflows them.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/FixedPoint.h"
#include "stage/Stage.h"
#include "stage/StagePool.h"
#include "stage/StageInternal.h"
#include "stage/script/ScriptWord.h"

namespace {
// Compares squares, which avoids a root. The test is strict: offsets of 3 and 4 give 25, which
// touches at r = 6 (36) but not at r = 5 (25), and r = 0 never touches.
bool touches(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r) {
    const int64_t dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy < r * r;
}

// Visits live records from the head up to `last` (the tail when the pass began); the visit returns
// false to stop.
template <class T, class F>
void walkUntil(T* head, T* last, F&& visit) {
    for (T* r = head; r;) {
        // Decided before the visit, which may kill the record. The next link is read after the
        // visit, so a released record has to keep its link until its slot is used again. Records
        // appended behind `last` during the pass are left for the next one.
        const bool final = r == last;
        if (!visit(*r)) return;
        if (final) return;
        r = r->next;
    }
}

// What a pair test can reach: an entry passes only if its box (centre plus and minus its radius)
// meets this one, so whole runs of entries are passed over by their common box.
struct Reach {
    int64_t x0, x1, y0, y1;
};

// The records of a pool from the head to the tail as a pass began, with the position, radius and
// flags of each in compact arrays and a box around every run of 16, so that a nested pass tests its
// pairs quickly, in list order. While nothing was added to the pool, the arrays hold exactly what a
// walk over the links would visit (kills only remove, and a removed record's slot is no longer
// live); once something was added, the visit goes on over the links as that walk would.
template <class T, uint16_t N>
class PassList {
public:
    static constexpr uint32_t kRun = 16;

    // Copies the values once for a whole pass. That holds only while visits leave position, radius
    // and flags unchanged; life may change, because it is read from the record itself.
    PassList(StagePool<T, N>& pool, T* last, int32_t T::*radius) : pool(pool), last(last), radius(radius), addsAtStart(pool.adds) {
        for (T* r = pool.head; r; r = r->next) {
            record[count] = r;
            x[count] = r->x;
            y[count] = r->y;
            rad[count] = r->*radius;
            slot[count] = r->slot;
            flags[count] = flagsOf(*r);
            Reach& box = boxes[count / kRun];
            // The box uses the radius's magnitude because the pair tests square a sum of radii.
            // With -300 and 100 the tested distance is 200, well inside boxes of 300 and 100, so a
            // box never hides a pair that the test would pass.
            const int64_t rr = rad[count] < 0 ? -rad[count] : rad[count];
            // The first record of a run sets the box outright, since the array starts
            // uninitialised.
            if (count % kRun == 0) box = Reach{x[count] - rr, x[count] + rr, y[count] - rr, y[count] + rr};
            box.x0 = std::min(box.x0, x[count] - rr);
            box.x1 = std::max(box.x1, x[count] + rr);
            box.y0 = std::min(box.y0, y[count] - rr);
            box.y1 = std::max(box.y1, y[count] + rr);
            ++count;
            if (r == last) break;
        }
    }

    // test(x, y, radius, flags) decides a pair from the cached values and passes only entries whose
    // box meets `reach`; visit(record) acts on a live record that passed and returns false to stop.
    template <class Test, class Visit>
    void walk(const Reach& reach, Test&& test, Visit&& visit) {
        // An earlier walk of this pass may have led to an add. The arrays would not hold the new
        // record, and a freed slot could belong to another one by now, so the links are used
        // instead.
        if (pool.adds != addsAtStart) return walkLinks(pool.head, test, visit);
        for (uint32_t run = 0; run * kRun < count; ++run) {
            const Reach& box = boxes[run];
            // Boxes that merely share an edge still go on to the exact test. Kills do not shrink a
            // box, which costs a few needless tests but changes no result.
            if (box.x1 < reach.x0 || box.x0 > reach.x1 || box.y1 < reach.y0 || box.y0 > reach.y1) continue;
            // The last run may be short: with 20 records the second one covers 16 to 19.
            const uint32_t end = std::min(count, (run + 1) * kRun);
            for (uint32_t i = run * kRun; i < end; ++i) {
                // A record killed earlier in the pass still has its entry here, and its slot's
                // live mark filters it out.
                if (!test(x[i], y[i], rad[i], flags[i]) || !pool.live[slot[i]]) continue;
                T* r = record[i];
                if (!visit(*r)) return;
                // The visit itself added something, so slots can no longer be trusted to mean the
                // same record. The walk continues over the links right behind this record, or ends
                // if it was the last.
                if (pool.adds != addsAtStart) {
                    if (r != last) walkLinks(r->next, test, visit);
                    return;
                }
            }
        }
    }

private:
    static uint8_t flagsOf(const T& r) {
        // A record type without a flags member still compiles and reports 0.
        if constexpr (requires { r.flags; }) return r.flags;
        else return 0;
    }
    template <class Test, class Visit>
    void walkLinks(T* from, Test& test, Visit& visit) {
        // Reads the records' present values instead of the arrays, but keeps the same order, the
        // same test and the same end at `last`.
        for (T* r = from; r;) {
            const bool final = r == last;
            if (test(int64_t{r->x}, int64_t{r->y}, int64_t{r->*radius}, flagsOf(*r)) && !visit(*r)) return;
            if (final) return;
            r = r->next;
        }
    }

    StagePool<T, N>& pool;
    T* last;
    int32_t T::*radius;
    uint32_t addsAtStart;
    uint32_t count = 0;
    int64_t x[N], y[N], rad[N];
    T* record[N];
    uint16_t slot[N];
    uint8_t flags[N];
    // Rounded up so that a partial run has its box: 128 records need 8 boxes and 512 need 32.
    Reach boxes[(N + kRun - 1) / kRun];
};

// The reach of a circle of radius r around (x, y).
Reach around(int64_t x, int64_t y, int64_t r) {
    // A negative radius would turn the box inside out, and then it would meet hardly anything.
    if (r < 0) r = -r;
    return Reach{x - r, x + r, y - r, y + r};
}

} // namespace

// Makes two draws for each of its four particles, eight in total, even when the effect pool is
// full and refuses them.
void Stage::debris(int32_t x, int32_t y) {
    static const uint16_t ids[4] = {4, 4, 5, 5};
    for (uint16_t id : ids) {
        EffectSpawn s;
        s.id = id;
        s.x = x;
        s.y = y;
        // The mask keeps three bits, so the speed is a multiple of 256 from 0 to 1792. A draw of
        // 100 gives 740, which becomes 512.
        s.speed = static_cast<int32_t>((stageinternal::randomNext() + 640) & 0x700);
        // Ten random bits choose one of the 1024 directions, moved above the 8 fraction bits.
        s.angle = static_cast<int32_t>((stageinternal::randomNext() & 0x3ff) << 8);
        addEffect(s);
    }
}

void Stage::flash(int32_t x, int32_t y, int32_t parameter) {
    EffectSpawn s;
    s.id = 3;
    s.x = x;
    s.y = y;
    s.parameter = parameter;
    addEffect(s);
}

// Runs once per grazing bullet or laser, so two bullets in one frame add 2 to grazeFrames. The
// timer is set, not added to, so further grazes restart it at 20.
void Stage::graze(int32_t x, int32_t y) {
    status->rate.hold = 1;
    ++statistics->grazeFrames;
    playSound(11);
    grazeTimer = 20;
    EffectSpawn s;
    s.x = x;
    s.y = y;
    s.speed = static_cast<int32_t>((stageinternal::randomNext() + 640) & 0x700);
    s.angle = static_cast<int32_t>((stageinternal::randomNext() & 0x3ff) << 8);
    s.id = stageinternal::randomNext() % 2 == 0 ? 4 : 5;
    addEffect(s);
}

void Stage::miss() {
    // A stage started from a status without lives must not wrap to four billion of them.
    if (status->lives.count != 0) --status->lives.count;
    statistics->noMiss = 0;
    // With two lives one remains and the bombs are refilled; with one life the state becomes game
    // over and the stock stays as it is.
    if (status->lives.count == 0) state = kGameOver;
    else status->bombStock.refill();
    player.invulnerableTimer = 200;
    player.deathTimer = 75;
    // This kills the bullet or laser whose visit called miss(), so the calling passes must not use
    // that record afterwards and stop at once.
    killAllBullets();
    killAllLasers();
    // The player's pointer may outlast its shot, hence the live check before the kill.
    if (player.lightning && myBullets.isLive(player.lightning)) killMyBullet(player.lightning);
}

void Stage::hitShotEnemy() {
    if (eventRunning()) return;
    using Targets = PassList<Enemy, 128>;
    // One snapshot serves the whole pass; enemies killed by an earlier shot drop out through their
    // live marks.
    Targets targets(enemies, enemies.tail, &Enemy::hitRadius);
    walkUntil(myBullets.head, myBullets.tail, [&](MyBullet& s) {
        const bool beam = s.kind == shotkind::kLightning;
        const int64_t sx = s.x, sy = s.y, half = s.hitSize;
        auto test = [&](int64_t ex, int64_t ey, int64_t er, uint8_t flags) -> uint8_t {
            // The beam is a column that reaches from the shot towards smaller y, and the enemy's
            // centre must lie above the shot. With sx = 100 and half = 10, an enemy at ex = 115 is
            // hit at radius 6 but not at 5, where the edges just meet.
            if (beam) return (flags & enemyflag::kShootable) && sx - half < ex + er && sx + half > ex - er && sy > ey;
            const int64_t dx = sx - ex, dy = sy - ey, r = er + half;
            return (flags & enemyflag::kShootable) && dx * dx + dy * dy < r * r;
        };
        // The beam has no upper end, so its box is open on that side.
        const Reach reach = beam ? Reach{sx - half, sx + half, INT64_MIN, sy} : around(sx, sy, half);
        targets.walk(reach, test, [&](Enemy& e) {
            if (beam) {
                // The beam strikes on every frame it overlaps a boss, yet arms the bonus on one
                // frame in four; an ordinary shot arms it with each hit.
                if (e.boss && stageFrames % 4 == 0) status->rate.armBonus();
                statistics->countHit(s.kind);
                flash(e.x, e.y, 0);
                debris(e.x, e.y);
                if (!(e.flags & enemyflag::kInvulnerable)) {
                    // Damage equal to the life leaves the enemy alive at 0, and the next hit kills
                    // it. The comparison is unsigned, so a negative life would count as a huge
                    // one.
                    if (static_cast<uint32_t>(e.life) < s.damage) {
                        // Must be set before the kill, because killEnemy reads it to decide
                        // whether to pay the score.
                        e.killedByPlayer = 1;
                        killEnemy(&e);
                    } else {
                        e.life = fixed::wrapSub(e.life, static_cast<int32_t>(s.damage));
                    }
                }
                return true; // the beam is not used up
            }
            if (e.boss) status->rate.armBonus();
            statistics->countHit(s.kind);
            // The angle points from the enemy's centre to the shot; widening first keeps the
            // differences from overflowing.
            flash(s.x, s.y, script::directionAngle(int64_t{s.x} - e.x, int64_t{s.y} - e.y));
            debris(s.x, s.y);
            if (!(e.flags & enemyflag::kInvulnerable)) {
                if (static_cast<uint32_t>(e.life) < s.damage) {
                    e.killedByPlayer = 1;
                    killEnemy(&e);
                } else {
                    e.life = fixed::wrapSub(e.life, static_cast<int32_t>(s.damage));
                    // A shot that wounds without killing pays the multiplier in points; the beam
                    // and the bombs pay nothing for that.
                    status->scoreCounter.add(multiplier());
                }
            }
            // Comes last because the code above still reads the shot's kind, position and damage.
            killMyBullet(&s);
            return false; // a shot hits at most one enemy
        });
        return true;
    });
}

void Stage::hitBombEnemy() {
    if (eventRunning()) return;
    using Targets = PassList<Enemy, 128>;
    Targets targets(enemies, enemies.tail, &Enemy::hitRadius);
    walkUntil(bombs.head, bombs.tail, [&](Bomb& b) {
        const int64_t bx = b.x, by = b.y, br = b.radius;
        auto test = [&](int64_t ex, int64_t ey, int64_t er, uint8_t flags) -> uint8_t {
            const int64_t dx = bx - ex, dy = by - ey, r = er + br;
            return (flags & enemyflag::kShootable) && dx * dx + dy * dy < r * r;
        };
        // A bomb is not used up: it strikes each shootable enemy in its circle, and again on later
        // passes while they overlap.
        targets.walk(around(bx, by, br), test, [&](Enemy& e) {
            if (e.boss) status->rate.armBonus();
            debris(b.x, b.y);
            if (!(e.flags & enemyflag::kInvulnerable)) {
                // Bosses take a quarter, rounded down: 41 becomes 10.
                const uint32_t damage = e.boss ? b.damage >> 2 : b.damage;
                if (static_cast<uint32_t>(e.life) < damage) {
                    e.killedByPlayer = 1;
                    killEnemy(&e);
                } else {
                    e.life = fixed::wrapSub(e.life, static_cast<int32_t>(damage));
                }
            }
            return true;
        });
        return true;
    });
}

void Stage::hitBombBullet() {
    using Targets = PassList<Bullet, 512>;
    // Unlike the two passes above, this one has no event check, so bombs go on erasing bullets
    // while an event runs.
    Targets targets(bullets, bullets.tail, &Bullet::hitRadius);
    walkUntil(bombs.head, bombs.tail, [&](Bomb& b) {
        const int64_t bx = b.x, by = b.y, br = b.radius;
        auto test = [&](int64_t ux, int64_t uy, int64_t ur, uint8_t) -> uint8_t {
            const int64_t dx = bx - ux, dy = by - uy, r = ur + br;
            return dx * dx + dy * dy < r * r;
        };
        targets.walk(around(bx, by, br), test, [&](Bullet& u) {
            killBullet(&u);
            return true;
        });
        return true;
    });
}

void Stage::hitPlayerItem() {
    walkUntil(items.head, items.tail, [&](Item& i) {
        const int64_t dx = int64_t{i.x} - player.x, dy = int64_t{i.y} - player.y;
        const int64_t d2 = dx * dx + dy * dy;
        // Two distances apply. With a player radius of 2 and an item radius of 8, homing starts
        // within 34 and collection within 10. The homing mark is not taken back here if the player
        // moves away.
        const int64_t home = int64_t{player.hitRadius} + 4 * int64_t{i.radius};
        if (d2 < home * home) i.homing = 1;
        const int64_t reach = int64_t{player.hitRadius} + i.radius;
        if (!(d2 < reach * reach)) return true;
        EffectSpawn pop;
        pop.x = i.x;
        pop.y = i.y;
        switch (i.kind()) {
        case itemkind::kRate: {
            const uint32_t before = multiplier();
            status->rate.addItem();
            if (multiplier() != before) popScale = 5.0f;
            pop.id = effectid::kRateLabel;
            addEffect(pop);
            playSound(16);
            break;
        }
        case itemkind::kScore: {
            // At a multiplier of 7 this is 700, and the same number is passed to the pop.
            const uint32_t points = 100 * multiplier();
            status->scoreCounter.add(points);
            pop.id = effectid::kScorePop;
            pop.parameter = static_cast<int32_t>(points);
            addEffect(pop);
            playSound(16);
            break;
        }
        case itemkind::kBomb:
            ++status->bombStock.count;
            pop.id = effectid::kBombLabel;
            addEffect(pop);
            playSound(16);
            break;
        case itemkind::kLife:
            ++status->lives.count;
            playSound(25);
            pop.id = effectid::kLifeLabel;
            addEffect(pop);
            break;
        // An item of another kind vanishes without reward, sound or label.
        default: break;
        }
        killItem(&i);
        return true;
    });
}

void Stage::hitPlayerEnemy() {
    walkUntil(enemies.head, enemies.tail, [&](Enemy& e) {
        if (!(e.flags & enemyflag::kHurtsOnContact)) return true;
        // Half of the enemy's radius counts for contact, while shots and bombs use all of it: a
        // radius of 21 becomes 10.
        if (!touches(e.x, e.y, player.x, player.y, int64_t{e.hitRadius >> 1} + player.hitRadius)) return true;
        if (e.boss) status->rate.armBonus();
        miss();
        if (!(e.flags & enemyflag::kInvulnerable)) {
            // Contact costs the enemy one point of life, and here a life of 1 already means death,
            // unlike the shots' rule.
            if (static_cast<uint32_t>(e.life) <= 1) {
                e.killedByPlayer = 1;
                killEnemy(&e);
            } else {
                e.life = fixed::wrapSub(e.life, 1);
            }
        }
        playSound(17);
        debris(player.x, player.y);
        EffectSpawn burst;
        burst.id = effectid::kBurst;
        burst.x = player.x;
        burst.y = player.y;
        addEffect(burst);
        // Ends the pass, so touching several enemies at once costs one life.
        return false;
    });
}

void Stage::hitPlayerBullet() {
    walkUntil(bullets.head, bullets.tail, [&](Bullet& b) {
        // A bullet whose frame count is below 8 can neither hit nor graze.
        if (b.frame < 8) return true;
        if (touches(b.x, b.y, player.x, player.y, int64_t{player.hitRadius} + b.hitRadius)) {
            miss();
            playSound(17);
            EffectSpawn burst;
            burst.id = effectid::kBurst;
            burst.x = player.x;
            burst.y = player.y;
            addEffect(burst);
            // miss() has just killed all bullets, this one included, so the burst reads only the
            // player and the walk must not go on.
            return false;
        }
        // Reached only by a bullet that did not hit. The spark starts halfway between the two,
        // with the sum taken in 64 bits: 100 and 107 give 103.
        if (touches(b.x, b.y, player.x, player.y, int64_t{player.grazeRadius} + b.hitRadius))
            graze(static_cast<int32_t>((int64_t{b.x} + player.x) >> 1), static_cast<int32_t>((int64_t{b.y} + player.y) >> 1));
        return true;
    });
}

void Stage::hitPlayerLaser() {
    walkUntil(lasers.head, lasers.tail, [&](Laser& l) {
        // A laser still widening is harmless until it reaches its full width.
        if (l.width < l.fullWidth) return true;
        const int32_t d = script::whole(l.direction) & 1023;
        if (insideLaserBeam(l.x, l.y, d, l.width, player.x, player.y)) {
            miss();
            playSound(17);
            EffectSpawn burst;
            burst.id = effectid::kBurst;
            burst.x = player.x;
            burst.y = player.y;
            addEffect(burst);
            return false;
        }
        // Widens the beam by the gap between the two player radii: a width of 10 with radii 16 and
        // 2 gives 24. The hit test above uses the width alone.
        const int64_t margin = int64_t{l.width} + player.grazeRadius - player.hitRadius;
        if (insideLaserBeam(l.x, l.y, d, margin, player.x, player.y)) graze(player.x, player.y);
        return true;
    });
}
