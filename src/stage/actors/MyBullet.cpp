// The player's shots: their motion, trails, the lightning beam's bolts and the fire shot's explosion.
#include "stage/actors/MyBullet.h"

#include <algorithm>

#include "core/Random.h"
#include "core/Settings.h"
#include "stage/actors/Effect.h"
#include "stage/actors/Motion.h"
#include "stage/actors/Player.h"
#include "stage/actors/World.h"
#include "stage/sheets/SheetSizes.h"

// Drives each player shot from spawn to removal. A move first drops shots outside the field, then
// does the work of the shot's kind, and last applies acceleration, turn and step. Shots that end
// by themselves clear their alive flag before the kill call, and the kill handler reads that flag
// to decide whether an explosion or sound follows. The lightning beam and its player point at each
// other, a link made at spawn and undone in the kill handler.
static const SinTable sinTable;
static CRandom generator(0);
// Read once at program start, so a later change of the setting has no effect on shots.
static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);

namespace {
constexpr uint32_t kFireSound = 4;
constexpr uint32_t kWindSound = 5;

void addEffect(uint16_t id, int32_t x, int32_t y, int32_t parameter, int32_t acceleration = 0, int32_t angularVelocity = 0) {
    EffectSpawn e;
    e.id = id;
    e.x = x;
    e.y = y;
    e.acceleration = acceleration;
    e.angularVelocity = angularVelocity;
    e.parameter = parameter;
    world::addEffect(e);
}

// The flag must be cleared before the kill, or a fire shot leaving the field would explode.
void expire(MyBullet& s) {
    s.alive = 0;
    world::killMyBullet(&s);
}
} // namespace

MyBulletAction::MyBulletAction() : MyBulletAction(limitedEffect) {}

MyBulletAction::MyBulletAction(bool limitedEffect) : limited(limitedEffect) {}

void MyBulletAction::init(MyBullet& s, const MyBulletSpawn& spawn) const {
    s.kind = spawn.kind;
    s.x = spawn.x;
    s.y = spawn.y;
    s.speed = spawn.speed;
    s.angle = spawn.angle;
    s.acceleration = spawn.acceleration;
    s.angularVelocity = spawn.angularVelocity;
    s.frame = 0;
    s.alive = 1;
    s.owner = spawn.owner;
    // The player needs this pointer to carry the beam along, since the beam is fired with speed 0.
    if (s.owner) s.owner->lightning = &s;
    s.damage = sheet::shotDamage(s.kind);
    s.hitSize = sheet::shotHitSize(s.kind, 0);
}

void MyBulletAction::move(MyBullet& s) const {
    const int32_t margin = static_cast<int32_t>(sheet::shotSize(s.kind, s.frame));
    if (motion::outside(s.x, s.y, int64_t{margin} * 256)) {
        expire(s);
        return;
    }
    switch (s.kind) {
    case shotkind::kNormal:
    case shotkind::kWindLeft:
    case shotkind::kWindRight:
        if (!limited && (s.frame & 1) != 0) {
            const uint16_t id = s.kind == shotkind::kNormal ? effectid::kShotTrail
                              : s.kind == shotkind::kWindLeft ? effectid::kWindTrailLeft : effectid::kWindTrailRight;
            addEffect(id, s.x, s.y, s.hitSize >> 8);
        }
        break;
    case shotkind::kLightning:
        if ((s.frame & 3) == 0) {
            // The bolts keep double width up to frame 16, then thin out: 1.5 at frame 20, 1.0 at
            // 24 and 0.5 at 28.
            const float f = s.frame <= 16 ? 2.0f : static_cast<float>(32 - static_cast<int32_t>(s.frame)) * 0.125f;
            // The beam splits into shorter pieces as it ages: length 480 at frames 0 and 4, 240 at
            // 8 and 12, 160 at 16 and 20, 120 at 24 and 28.
            const int32_t n = std::min(static_cast<int32_t>(s.frame / 8) + 1, 4);
            const int32_t length = 480 / n;
            const int32_t width = static_cast<int32_t>(sheet::shotSize(shotkind::kLightning, s.frame) * f);
            // Stacks bolts from the shot up to the top edge: from y = 400 pixels with length 160
            // they start at 400, 240 and 80. Width and length travel in the effect's acceleration
            // and angular velocity fields.
            for (int64_t y = s.y; y > 0; y -= int64_t{length} * 256)
                addEffect(effectid::kBolt, s.x, static_cast<int32_t>(y), static_cast<int32_t>(generator.next()), width, length);
        }
        if (s.frame > 30) {
            expire(s);
            return;
        }
        break;
    case shotkind::kFireBlast:
        // A blast lives only for the collisions of the frame it was made in.
        expire(s);
        return;
    default: break;
    }
    s.speed = fixed::wrapAdd(s.speed, s.acceleration);
    s.angle = fixed::wrapAdd(s.angle, s.angularVelocity);
    ++s.frame;
    // Only the table index is wrapped; the stored angle keeps accumulating.
    const int32_t a = s.angle & 1023;
    // The new speed already counts for this step. The shift rounds down, unlike motion::step,
    // which rounds to nearest.
    s.x = fixed::wrapAdd(s.x, fixed::wrapMul(s.speed, sinTable.sine(a)) >> 8);
    s.y = fixed::wrapAdd(s.y, fixed::wrapMul(s.speed, sinTable.cosine(a)) >> 8);
    s.hitSize = sheet::shotHitSize(s.kind, s.frame);
    // The puff appears one frame's travel above the shot: at frame 16 a fire shot started at speed
    // 160 with acceleration 24 has speed 544, about 2 pixels.
    if (s.kind == shotkind::kFire && (s.frame & 15) == 0) addEffect(effectid::kFlamePuff, s.x, fixed::wrapSub(s.y, s.speed), 0);
}

void MyBulletAction::onKill(MyBullet& s) const {
    // Done before the alive test, because an expired beam must also let go of its player, who
    // would otherwise keep writing to a freed slot.
    if (s.owner) {
        s.owner->lightning = nullptr;
        s.owner = nullptr;
    }
    if (!s.alive) return;
    if (s.kind == shotkind::kFire) {
        for (int32_t k = 0; k < 6; ++k) {
            // Six angles about a sixth of a turn apart: 85, 256, 427, 598, 769 and 940. Each blast
            // sits 32 pixels from the shot and has no speed.
            const int32_t a = (85 + 171 * k) & 1023;
            MyBulletSpawn blast;
            blast.kind = shotkind::kFireBlast;
            blast.x = fixed::wrapAdd(s.x, 32 * sinTable.sine(a));
            blast.y = fixed::wrapAdd(s.y, 32 * sinTable.cosine(a));
            world::addMyBullet(blast);
        }
        world::playSound(kFireSound);
        addEffect(effectid::kBlast, s.x, s.y, 35);
        const int32_t first = static_cast<int32_t>(generator.next() & 127) - 64;
        addEffect(effectid::kExplosionFlame, s.x, s.y, first);
        // The second value is 96 to 159 above the first, so the two flames always differ.
        const int32_t second = first + 96 + static_cast<int32_t>(generator.next() & 63);
        addEffect(effectid::kExplosionFlame, s.x, s.y, second, 1);
    } else if (s.kind == shotkind::kWindLeft || s.kind == shotkind::kWindRight) {
        world::playSound(kWindSound);
    }
}
