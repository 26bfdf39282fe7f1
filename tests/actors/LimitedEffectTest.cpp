// LIMITEDEFFECT in the actors: the player's sparkles, the shots' trails, the gusts' trail and the
// explosion's sparks, each counted over the same frames with the setting off and on.
#include <functional>

#include "WorldFixture.h"

using actortest::countId;
using actortest::px;
using actortest::World;

TEST_F(World, LimitedEffectThinsOutTheActorsEffects) {
    struct Case {
        const char* name;
        uint16_t effect;
        // Sixteen frames of one actor with the setting as given.
        std::function<void(bool limited)> play;
        size_t normal, limited;
    };
    // Returns a player for one shot kind. The kind is captured by value, so the closure can be
    // stored in the table.
    auto shot = [](uint16_t kind) {
        return [kind](bool limited) {
            const MyBulletAction action(limited);
            MyBulletSpawn spawn;
            spawn.kind = kind;
            spawn.x = px(100), spawn.y = px(200);
            MyBullet s;
            action.init(s, spawn);
            for (int frame = 0; frame < 16; ++frame) action.move(s);
        };
    };
    const Case cases[] = {
        {"the player's sparkles every fourth frame while the gauge is enough", effectid::kSparkle,
         [this](bool limited) {
             const PlayerAction action(limited);
             // With prev equal to enough there is no rising edge, and the gauge counts as ready
             // from before the run.
             status.magicGauge.enough = status.magicGauge.prev = 1;
             // Both runs start at frame 0, so the sparkle's frames fall alike in each: four in
             // sixteen.
             player().frame = 0;
             for (int frame = 0; frame < 16; ++frame) action.update(player(), 0);
         },
         4, 0},
        {"the normal shot's trail on odd frames", effectid::kShotTrail, shot(shotkind::kNormal), 8, 0},
        {"the left wind shot's trail", effectid::kWindTrailLeft, shot(shotkind::kWindLeft), 8, 0},
        {"the right wind shot's trail", effectid::kWindTrailRight, shot(shotkind::kWindRight), 8, 0},
        {"the gust's trail every second frame, else every eighth", effectid::kGustFade,
         [](bool limited) {
             const BombAction action(limited);
             BombSpawn spawn;
             spawn.kind = bombkind::kWindGust;
             spawn.x = px(100), spawn.y = px(200);
             Bomb b;
             action.start(b, spawn);
             // Sixteen frames give 16 / 2 = 8 trails, or 16 / 8 = 2 when limited. This is the one
             // case that the setting thins out without stopping it.
             for (int frame = 0; frame < 16; ++frame) action.update(b);
         },
         8, 2},
        {"the explosion's sparks on frames 2, 3, 6, 7, 10 and 11", effectid::kBlastSpark,
         [](bool limited) {
             // Built here instead of taken from stage->effectKinds, so that each run can choose
             // the setting.
             EffectExplosion00Work kind(limited);
             EffectSpawn spawn;
             spawn.id = effectid::kBlast;
             spawn.x = px(100), spawn.y = px(200);
             Effect e;
             EffectWork::init(e, spawn);
             // The explosion is a local that is not in the stage's list; only its sparks are.
             // Sixteen updates pass the last spark at frame 11 and stay short of the 32nd, which
             // would remove it.
             for (int frame = 0; frame < 16; ++frame) kind.update(e);
         },
         6, 0},
    };
    for (const Case& c : cases) {
        for (bool limited : {false, true}) {
            // Effects of earlier runs stay in the list, so only the difference counts.
            const size_t before = countId(stage->effects, c.effect);
            c.play(limited);
            EXPECT_EQ(countId(stage->effects, c.effect) - before, limited ? c.limited : c.normal)
                << c.name << (limited ? ", limited" : "");
        }
    }
}
