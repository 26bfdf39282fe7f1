// The effects' update rules, id by id: how many updates each lives, what moves it (its motion, its
// owner, the player, its own jumps, the ring's turn, the rise and the boss's flight) and what it
// spawns (the explosion's sparks, the charge emitter's particles).
#include <cmath>
#include <functional>
#include <vector>

#include "WorldFixture.h"
#include "core/FixedPoint.h"

using actortest::px;
using actortest::World;

namespace {
// The expected positions of the swap ring and the flying boss come from this table, so they match
// to the last fixed-point unit. A full turn has 1024 steps; callers mask the index with 1023.
const SinTable sinTable;

// Places the spawn at (200, 240), away from both the player at (150, 300) and the owner at (100,
// 100). An effect that must sit on either of them therefore can't pass by simply staying put. The
// owner is filled in later by the loop.
EffectSpawn at(uint16_t id, int32_t parameter = 0, int32_t speed = 0, int32_t angle = 0) {
    EffectSpawn s;
    s.id = id;
    s.x = px(200), s.y = px(240);
    s.parameter = parameter;
    s.speed = speed;
    s.angle = angle;
    return s;
}

// The effect as it was before an update and after it, and what the update spawned.
using Check = std::function<void(const Effect& before, const Effect& after, const std::vector<const Effect*>& spawned)>;

// Used for kinds spawned with a speed of one pixel, so it proves that the kind ignores the motion
// it was given.
void stays(const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
    EXPECT_EQ(after.x, before.x) << "frame " << before.frame;
    EXPECT_EQ(after.y, before.y) << "frame " << before.frame;
}
// Spawned with speed 1.0 at angle 256: one pixel to the right each update.
void movesRight(const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
    EXPECT_EQ(after.x - before.x, px(1)) << "frame " << before.frame;
    EXPECT_EQ(after.y, before.y) << "frame " << before.frame;
}
// Builds a check for a fixed change of angularVelocity per update. The number is captured by value
// because the returned closure outlives this call.
Check spins(int32_t perUpdate) {
    return [perUpdate](const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
        EXPECT_EQ(after.angularVelocity - before.angularVelocity, perUpdate) << "frame " << before.frame;
    };
}
} // namespace

// Each case calls its kind's update directly instead of running the stage. The player stands
// still, spawned sparks and particles don't move, and every change seen in the effect comes from
// the rule under test.
TEST_F(World, EffectUpdateRules) {
    // Angles carry 8 fraction bits over 1024 steps. 256 is a quarter turn from 0, which points
    // down, and so means right.
    constexpr int32_t kRight = 256 << 8; // angle 256 in 24.8
    // Declared before the table because the checks capture it by reference. The loop assigns a new
    // enemy for each owned case, and the checks then see the current one.
    Enemy* owner = nullptr;
    player().x = px(150), player().y = px(300);
    struct Case {
        const char* name;
        EffectSpawn spawn;
        bool owned;       // the spawn's owner is an enemy that moves one pixel right before each update
        uint32_t updates; // until the kind removes it; 0: it lives on through 100
        Check check;      // after every update that leaves it alive
    };
    // A non-zero update count includes the update that removes the effect: 32 means that 31
    // updates are checked and the 32nd ends it.
    const Case cases[] = {
        {"explosion: moves, sparks on frames 2, 3, 6, 7, 10, 11 within 16 pixels", at(256, 0, px(1)), false, 32,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>& spawned) {
             EXPECT_EQ(after.y - before.y, px(1)) << "angle 0 points down";
             // Bit 1 of the frame picks two frames out of every four, and the limit of 12 cuts off
             // 14 and 15. The frame is the one the update started with.
             const bool sparks = (before.frame & 2) != 0 && before.frame < 12;
             // A failed ASSERT returns from this lambda only, which keeps spawned[0] below from
             // being read when the list is empty.
             ASSERT_EQ(spawned.size(), sparks ? 1u : 0u) << "frame " << before.frame;
             if (!sparks) return;
             const Effect& s = *spawned[0];
             EXPECT_EQ(s.id, 257);
             EXPECT_LE(std::abs(s.x - after.x), px(16));
             EXPECT_LE(std::abs(s.y - after.y), px(16));
             EXPECT_GE(s.parameter, 0);
             EXPECT_LE(s.parameter, 31);
             EXPECT_EQ(s.speed, 0);
         }},
        {"explosion spark", at(257), false, 32, nullptr},
        {"flame puff, no motion", at(1024, 0, px(1), kRight), false, 49, stays},
        {"explosion flame", at(1025, 0, px(1), kRight), false, 33, stays},
        {"bomb flame", at(1026, 0, px(1)), false, 33, stays},
        {"burst", at(0, 0, px(1), kRight), false, 32, movesRight},
        {"burst, any other id of the range", at(200), false, 32, nullptr},
        {"enemy explosion", at(1), false, 12, nullptr},
        {"enemy explosion on its owner", at(1), true, 12,
         [&owner](const Effect&, const Effect& after, const std::vector<const Effect*>&) {
             // The owner has moved a pixel just before the update, so a position copied one frame
             // late would fail here.
             EXPECT_EQ(after.x, owner->x);
             EXPECT_EQ(after.y, owner->y);
         }},
        {"player explosion", at(2), false, 20, nullptr},
        {"burst 3", at(3), false, 18, nullptr},
        {"burst 4", at(4), false, 14, nullptr},
        {"burst 5", at(5), false, 14, nullptr},
        {"gauge ready, on the player", at(6), false, 17,
         [this](const Effect&, const Effect& after, const std::vector<const Effect*>&) {
             EXPECT_EQ(after.x, player().x);
             EXPECT_EQ(after.y, player().y);
         }},
        {"charge ring", at(7), false, 42, nullptr},
        {"charge emitter: one particle a frame, 48 to 176 pixels out, arriving in 20 frames", at(8), false, 62,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>& spawned) {
             ASSERT_EQ(spawned.size(), 1u) << "frame " << before.frame;
             const Effect& p = *spawned[0];
             // Drops the 8 fraction bits and wraps to one turn. The lowest bit of the step that
             // remains selects particle 9 or 10.
             const int32_t direction = (p.angle >> 8) & 1023;
             EXPECT_EQ(p.id, 9 + (direction & 1));
             const double dx = p.x - after.x, dy = p.y - after.y;
             const double distance = std::sqrt(dx * dx + dy * dy);
             // The two units of slack, here and at the outer limit, allow for rounding in the sine
             // products.
             EXPECT_GE(distance, px(48) - 2);
             EXPECT_LE(distance, px(176) + 2);
             const double turn = 2 * M_PI * direction / 1024;
             // Following the particle's own speed and angle for 20 frames must lead back to the
             // emitter. Any rounding in the speed counts twenty times, hence the tolerance of a
             // whole pixel.
             EXPECT_NEAR(p.x + 20.0 * p.speed * std::sin(turn), after.x, px(1));
             EXPECT_NEAR(p.y + 20.0 * p.speed * std::cos(turn), after.y, px(1));
         }},
        {"charge particle 9", at(9), false, 22, nullptr},
        {"charge particle 10", at(10), false, 22, nullptr},
        {"bolt, no motion", at(512, 0, px(1), kRight), false, 5, stays},
        {"strike: jumps 50 pixels along its parameter every fourth frame", at(513, 256, px(1)), false, 31,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
             // The jump depends on the frame after the update, so it shows when that reaches 4, 8,
             // 12 and so on. The parameter 256 points right while the angle stays 0, which proves
             // that the parameter gives the direction.
             EXPECT_EQ(after.x - before.x, (after.frame & 3) == 0 ? px(50) : 0) << "frame " << after.frame;
             EXPECT_EQ(after.y, before.y);
         }},
        {"spin 768 without owner, no spin", at(768, 0, px(1)), false, 28,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>& spawned) {
             stays(before, after, spawned);
             spins(0)(before, after, spawned);
         }},
        {"spin 769", at(769), false, 28, spins(8)},
        {"spin 770", at(770), false, 28, spins(6)},
        {"spin 769 on a living owner: sits on it and does not age", at(769), true, 0,
         [&owner](const Effect& before, const Effect& after, const std::vector<const Effect*>& spawned) {
             spins(8)(before, after, spawned);
             // The age is held at 0 while the owner lives. That is why this case outlasts 100
             // updates, while the same id without an owner ends after 28.
             EXPECT_EQ(after.frame, 0u);
             EXPECT_EQ(after.x, owner->x);
             EXPECT_EQ(after.y, owner->y);
         }},
        {"laser charge on its owner: half the owner's radius below it", at(896, 10), true, 0,
         [&owner](const Effect& before, const Effect& after, const std::vector<const Effect*>& spawned) {
             spins(8)(before, after, spawned);
             EXPECT_EQ(after.frame, 0u);
             // y grows downwards, so adding half the radius puts the charge below the owner's
             // centre.
             EXPECT_EQ(after.y, owner->y + (owner->hitRadius >> 1));
         }},
        {"laser charge alone: the age jumps to the parameter, then 27 more", at(896, 10), false, 28,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
             // With parameter 10 the first update takes the age from 0 to 11, and from then on it
             // grows by one.
             EXPECT_EQ(after.frame, std::max(before.frame, 10u) + 1);
         }},
        {"laser charge with a negative parameter", at(896, -5), false, 28, nullptr},
        {"enemy aura without owner ends at once", at(912, 4), false, 1, nullptr},
        {"enemy aura on its owner", at(912, 4), true, 0, spins(11)},
        {"sparkle moves", at(1280, 0xFF4444, px(1), kRight), false, 32, movesRight},
        {"sparkle 1281", at(1281), false, 32, nullptr},
        {"normal shot trail", at(1282, 4), false, 9, nullptr},
        {"wind trail left", at(1283, 4), false, 9, nullptr},
        {"wind trail right", at(1284, 4), false, 9, nullptr},
        {"swap ring: opens to frame 14, then closes, turning 30 steps a frame", at(1285, 100), false, 32,
         [this](const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
             const int32_t f = static_cast<int32_t>(before.frame);
             // The distance in pixels is 16 at frame 0, 30 at frame 14 and 34 at frame 15, then
             // shrinks by two a frame to 4 at frame 30, the last one checked.
             const int32_t distance = f < 15 ? f + 16 : 64 - 2 * f;
             // The position uses the angle from before this update's turn: the first one is at
             // step 100, and the parameter is then left at 130. Only the lookup is masked; the
             // 31st update takes the parameter itself from 1000 to 1030.
             const int32_t a = before.parameter & 1023;
             EXPECT_EQ(after.x, player().x + distance * sinTable.sine(a)) << "frame " << f;
             EXPECT_EQ(after.y, player().y + distance * sinTable.cosine(a)) << "frame " << f;
             EXPECT_EQ(after.parameter, before.parameter + 30);
         }},
        {"blink 1286", at(1286), false, 111, nullptr},
        {"gust after-image, no motion", at(1792, 128, px(1)), false, 22, stays},
        {"score pop rises, no other motion", at(1536, 905, px(1), kRight), false, 62,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
             EXPECT_EQ(after.y - before.y, -96);
             EXPECT_EQ(after.x, before.x);
         }},
        {"bomb label", at(1537), false, 62, nullptr},
        {"life label", at(1538), false, 62, nullptr},
        {"rate label", at(1539), false, 62, nullptr},
        // From x 200, three pixels a frame: past 410 in the 71st update.
        {"defeated boss flies right and waves until it leaves the field", at(2048, 24, px(1)), false, 71,
         [](const Effect& before, const Effect& after, const std::vector<const Effect*>&) {
             EXPECT_EQ(after.x - before.x, px(3));
             // The phase advances four steps a frame, so a full wave would take 256 frames. The 71
             // updates cover little more than its first quarter, with the peak speed at frame 64.
             EXPECT_EQ(after.y - before.y, sinTable.sine((4 * static_cast<int32_t>(before.frame)) & 1023) * 3)
                 << "frame " << before.frame;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (stage->effects.head) stage->killEffect(stage->effects.head);
        owner = c.owned ? spawnEnemy(10, px(100), px(100)) : nullptr;
        // The table is const and the owner exists only now, so the owner is set in a copy.
        EffectSpawn spawn = c.spawn;
        spawn.owner = owner;
        stage->addEffect(spawn);
        // Relies on addEffect appending to the list, as does the search for spawned effects below.
        Effect* e = stage->effects.tail;
        ASSERT_NE(e, nullptr);
        EffectWork* kind = findEffectKind(stage->effectKinds, spawn.id);
        ASSERT_NE(kind, nullptr);
        const uint32_t limit = c.updates != 0 ? c.updates : 100;
        uint32_t n = 0;
        while (n < limit) {
            if (owner) owner->x += px(1);
            // A copy by value, since the update changes the effect in place.
            const Effect before = *e;
            // Everything linked behind this tail after the update was spawned by it. On the first
            // update the tail is the effect itself, so the isLive test must come before last->next
            // is read.
            const Effect* last = stage->effects.tail;
            kind->update(*e);
            ++n;
            if (!stage->effects.isLive(e)) break;
            std::vector<const Effect*> spawned;
            for (const Effect* s = last->next; s; s = s->next) spawned.push_back(s);
            if (c.check) c.check(before, *e, spawned);
        }
        // Both checks are needed: this one fails if the effect ends too early, the next one if it
        // outlives its count.
        EXPECT_EQ(n, limit);
        EXPECT_EQ(stage->effects.isLive(e), c.updates == 0) << "after " << n << " updates";
        if (owner) stage->killEnemy(owner);
    }
}
