// Bombs: the fire bomb's rings of blasts, the wind bomb's gusts, the lightning bomb's strikes.
#include "stage/actors/Bomb.h"

#include "core/Random.h"
#include "core/Settings.h"
#include "stage/actors/Effect.h"
#include "stage/actors/Motion.h"
#include "stage/actors/Player.h"
#include "stage/actors/World.h"
#include "stage/sheets/SheetSizes.h"

static const SinTable sinTable;
// Not reseeded in this code, so the numbers a bomb draws depend on how many the bombs before it
// took.
static CRandom generator(0);
static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);

namespace {
void addEffect(uint16_t id, int32_t x, int32_t y, int32_t parameter, int32_t acceleration = 0) {
    EffectSpawn e;
    e.id = id;
    e.x = x;
    e.y = y;
    e.acceleration = acceleration;
    e.parameter = parameter;
    world::addEffect(e);
}

void addChild(uint16_t kind, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t angularVelocity) {
    BombSpawn b;
    b.kind = kind;
    b.x = x;
    b.y = y;
    b.speed = speed;
    b.angle = angle;
    b.angularVelocity = angularVelocity;
    world::addBomb(b);
}
} // namespace

BombAction::BombAction() : BombAction(limitedEffect) {}

BombAction::BombAction(bool limitedEffect) : limited(limitedEffect) {}

void BombAction::start(Bomb& b, const BombSpawn& s) const {
    b.kind = s.kind;
    b.x = s.x;
    b.y = s.y;
    b.speed = s.speed;
    b.angle = s.angle;
    b.acceleration = s.acceleration;
    b.angularVelocity = s.angularVelocity;
    b.followed = s.followed;
    b.frame = 0;
    b.damage = sheet::bombDamage(b.kind);
    b.radius = sheet::bombHitSize(b.kind);
    if (b.kind == bombkind::kFire) {
        const int32_t first = static_cast<int32_t>(generator.next() & 127) - 64;
        addEffect(effectid::kBombFlame, b.x, b.y, first);
        const int32_t second = first + 96 + static_cast<int32_t>(generator.next() & 63);
        addEffect(effectid::kBombFlame, b.x, b.y, second, 1);
    } else if (b.kind == bombkind::kLightning) {
        for (int i = 0; i < 16; ++i) {
            // Drawn in separate statements because C++ leaves the evaluation order of arguments
            // open; this fixes which number goes to x, to y and to the parameter.
            const uint32_t r1 = generator.next();
            const uint32_t r2 = generator.next();
            const uint32_t r3 = generator.next();
            addEffect(effectid::kStrike, static_cast<int32_t>(r1 % 390) * 256 - 195, static_cast<int32_t>(r2 % 480) * 256 - 240,
                      static_cast<int32_t>(r3));
        }
    }
}

void BombAction::update(Bomb& b) const {
    const int32_t margin = static_cast<int32_t>(sheet::bombSize(b.kind));
    // Tests the position left by the last frame, before this one's move. The size is in pixels and
    // positions in 256ths, hence the factor, taken in 64 bits.
    if (motion::outside(b.x, b.y, int64_t{margin} * 256)) {
        world::killBomb(&b);
        return;
    }
    // Counted before the switch, so frame is at least 1 there and the fire bomb's division by it
    // has no zero case.
    ++b.frame;
    b.speed = fixed::wrapAdd(b.speed, b.acceleration);
    b.angle = fixed::wrapAdd(b.angle, b.angularVelocity);
    const int32_t frame = static_cast<int32_t>(b.frame);
    switch (b.kind) {
    case bombkind::kFire:
        if ((b.frame & 7) == 0) {
            // A ring 6 x frame pixels out, its points closer together as it grows.
            const int32_t step = 2500 / frame;
            // At frame 8 the step is 312, which gives 4 blasts at 48 pixels; at frame 16 it is
            // 156, which gives 7 at 96. The frame must not pass 2500: the step would be 0 and the
            // loop would not end.
            for (int32_t a = 0; a < 1024; a += step) {
                const int32_t px = fixed::wrapAdd(b.x, fixed::wrapMul(frame * 6, sinTable.sine(a)));
                const int32_t py = fixed::wrapAdd(b.y, fixed::wrapMul(frame * 6, sinTable.cosine(a)));
                addChild(bombkind::kFireBlast, px, py, 0, 0, 0);
                addEffect(effectid::kBlast, px, py, 64);
            }
        }
        break;
    case bombkind::kWind:
        if (b.followed) {
            b.x = b.followed->x;
            b.y = b.followed->y;
        }
        // One pair in frames 2, 7, 12 and so on. The two phases add up to a full turn of 1024,
        // such as 62 and 962 in frame 2, so the headings mirror each other around 512, and the
        // gusts then turn in opposite directions.
        if (b.frame % 5 == 2) {
            addChild(bombkind::kWindGust, b.x, b.y, 10 * 256, (sinTable.sine((31 * frame) & 1023) >> 1) + 512, 5);
            addChild(bombkind::kWindGust, b.x, b.y, 10 * 256, (sinTable.sine((-31 * frame) & 1023) >> 1) + 512, -5);
        }
        break;
    case bombkind::kWindGust: {
        const int32_t a = b.angle & 1023;
        b.x = fixed::wrapAdd(b.x, fixed::wrapMul(b.speed, sinTable.sine(a)) >> 8);
        b.y = fixed::wrapAdd(b.y, fixed::wrapMul(b.speed, sinTable.cosine(a)) >> 8);
        // Every second frame, or every eighth when limited; only this effect is thinned out, while
        // the gust's flight stays the same.
        if ((b.frame & (limited ? 7u : 1u)) == 0) addEffect(effectid::kGustFade, b.x, b.y, 64 * frame - 64);
        break;
    }
    // Fire blasts and lightning stay where they were put and only age.
    default: break;
    }
    // A lifetime of 30 ends in the 31st update, after the switch has done that frame's work.
    if (b.frame > sheet::bombKind(b.kind).lifetime) {
        world::killBomb(&b);
        return;
    }
    b.radius = sheet::bombHitSize(b.kind);
}
