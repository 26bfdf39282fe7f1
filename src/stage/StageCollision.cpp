// The seven collision passes of a frame, the miss sequence and grazing. Distances are squared in
// 64-bit arithmetic so no position a script can reach overflows them.
#include <cstdint>

#include "core/FixedPoint.h"
#include "stage/Stage.h"
#include "stage/StageInternal.h"
#include "stage/script/ScriptWord.h"

namespace {
const SinTable sinTable;

bool touches(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r) {
    const int64_t dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy < r * r;
}

// Visits live records from the head up to `last` (the tail when the pass began); the visit returns
// false to stop.
template <class T, class F>
void walkUntil(T* head, T* last, F&& visit) {
    for (T* r = head; r;) {
        const bool final = r == last;
        if (!visit(*r)) return;
        if (final) return;
        r = r->next;
    }
}

// whole() of a 24.8 product that may exceed 32 bits.
int64_t roundWide(int64_t v) { return v >= 0 ? (v + 128) >> 8 : (v + 127) >> 8; }

// Whether the player stands inside the beam of half width w (24.8) from origin (ox, oy) along step d.
bool insideLaser(int64_t ox, int64_t oy, int32_t d, int64_t w, int64_t px, int64_t py) {
    const int64_t a = roundWide(sinTable.sine(d) * w);
    const int64_t b = roundWide(sinTable.sine((d + 256) & 1023) * w);
    const int32_t a1 = script::directionAngle(px - (ox + b), py - (oy - a));
    const int32_t a2 = script::directionAngle(px - (ox - b), py - (oy + a));
    const int32_t e1 = (a1 - d) & 0x3ff, e2 = (a2 - d) & 0x3ff;
    return e1 >= 0x300 && e2 >= 1 && e2 <= 0x100;
}
} // namespace

void Stage::debris(int32_t x, int32_t y) {
    static const uint16_t ids[4] = {4, 4, 5, 5};
    for (uint16_t id : ids) {
        EffectSpawn s;
        s.id = id;
        s.x = x;
        s.y = y;
        s.speed = static_cast<int32_t>((stageinternal::randomNext() + 640) & 0x700);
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
    if (status->lives.count == 0) state = kGameOver;
    else status->bombStock.refill();
    player.invulnerableTimer = 200;
    player.deathTimer = 75;
    killAllBullets();
    killAllLasers();
    if (player.lightning && myBullets.isLive(player.lightning)) killMyBullet(player.lightning);
}

void Stage::hitShotEnemy() {
    if (eventRunning()) return;
    Enemy* lastEnemy = enemies.tail;
    walkUntil(myBullets.head, myBullets.tail, [&](MyBullet& s) {
        walkUntil(enemies.head, lastEnemy, [&](Enemy& e) {
            if (!(e.flags & enemyflag::kShootable) || !enemies.isLive(&e)) return true;
            if (s.kind == shotkind::kLightning) {
                const int64_t half = s.hitSize;
                if (!(s.x - half < e.x + int64_t{e.hitRadius} && s.x + half > e.x - int64_t{e.hitRadius} && s.y > e.y)) return true;
                if (e.boss && stageFrames % 4 == 0) status->rate.armBonus();
                statistics->countHit(s.kind);
                flash(e.x, e.y, 0);
                debris(e.x, e.y);
                if (!(e.flags & enemyflag::kInvulnerable)) {
                    if (static_cast<uint32_t>(e.life) < s.damage) {
                        e.killedByPlayer = 1;
                        killEnemy(&e);
                    } else {
                        e.life = fixed::wrapSub(e.life, static_cast<int32_t>(s.damage));
                    }
                }
                return true; // the beam is not used up
            }
            if (!touches(s.x, s.y, e.x, e.y, int64_t{e.hitRadius} + s.hitSize)) return true;
            if (e.boss) status->rate.armBonus();
            statistics->countHit(s.kind);
            flash(s.x, s.y, script::directionAngle(int64_t{s.x} - e.x, int64_t{s.y} - e.y));
            debris(s.x, s.y);
            if (!(e.flags & enemyflag::kInvulnerable)) {
                if (static_cast<uint32_t>(e.life) < s.damage) {
                    e.killedByPlayer = 1;
                    killEnemy(&e);
                } else {
                    e.life = fixed::wrapSub(e.life, static_cast<int32_t>(s.damage));
                    status->scoreCounter.add(multiplier());
                }
            }
            killMyBullet(&s);
            return false; // a shot hits at most one enemy
        });
        return true;
    });
}

void Stage::hitBombEnemy() {
    if (eventRunning()) return;
    Enemy* lastEnemy = enemies.tail;
    walkUntil(bombs.head, bombs.tail, [&](Bomb& b) {
        walkUntil(enemies.head, lastEnemy, [&](Enemy& e) {
            if (!(e.flags & enemyflag::kShootable) || !enemies.isLive(&e)) return true;
            if (!touches(b.x, b.y, e.x, e.y, int64_t{e.hitRadius} + b.radius)) return true;
            if (e.boss) status->rate.armBonus();
            debris(b.x, b.y);
            if (!(e.flags & enemyflag::kInvulnerable)) {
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
    Bullet* lastBullet = bullets.tail;
    walkUntil(bombs.head, bombs.tail, [&](Bomb& b) {
        walkUntil(bullets.head, lastBullet, [&](Bullet& u) {
            if (bullets.isLive(&u) && touches(b.x, b.y, u.x, u.y, int64_t{u.hitRadius} + b.radius)) killBullet(&u);
            return true;
        });
        return true;
    });
}

void Stage::hitPlayerItem() {
    walkUntil(items.head, items.tail, [&](Item& i) {
        const int64_t dx = int64_t{i.x} - player.x, dy = int64_t{i.y} - player.y;
        const int64_t d2 = dx * dx + dy * dy;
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
        default: break;
        }
        killItem(&i);
        return true;
    });
}

void Stage::hitPlayerEnemy() {
    walkUntil(enemies.head, enemies.tail, [&](Enemy& e) {
        if (!(e.flags & enemyflag::kHurtsOnContact)) return true;
        if (!touches(e.x, e.y, player.x, player.y, int64_t{e.hitRadius >> 1} + player.hitRadius)) return true;
        if (e.boss) status->rate.armBonus();
        miss();
        if (!(e.flags & enemyflag::kInvulnerable)) {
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
        return false;
    });
}

void Stage::hitPlayerBullet() {
    walkUntil(bullets.head, bullets.tail, [&](Bullet& b) {
        if (b.frame < 8) return true;
        if (touches(b.x, b.y, player.x, player.y, int64_t{player.hitRadius} + b.hitRadius)) {
            miss();
            playSound(17);
            EffectSpawn burst;
            burst.id = effectid::kBurst;
            burst.x = player.x;
            burst.y = player.y;
            addEffect(burst);
            return false;
        }
        if (touches(b.x, b.y, player.x, player.y, int64_t{player.grazeRadius} + b.hitRadius))
            graze(static_cast<int32_t>((int64_t{b.x} + player.x) >> 1), static_cast<int32_t>((int64_t{b.y} + player.y) >> 1));
        return true;
    });
}

void Stage::hitPlayerLaser() {
    walkUntil(lasers.head, lasers.tail, [&](Laser& l) {
        if (l.width < l.fullWidth) return true;
        const int32_t d = script::whole(l.direction) & 1023;
        if (insideLaser(l.x, l.y, d, l.width, player.x, player.y)) {
            miss();
            playSound(17);
            EffectSpawn burst;
            burst.id = effectid::kBurst;
            burst.x = player.x;
            burst.y = player.y;
            addEffect(burst);
            return false;
        }
        const int64_t margin = int64_t{l.width} + player.grazeRadius - player.hitRadius;
        if (insideLaser(l.x, l.y, d, margin, player.x, player.y)) graze(player.x, player.y);
        return true;
    });
}
