// Effects: the common spawn and owner links, and the update rules of the nine kinds.
#include "stage/actors/Effect.h"

#include <cstdio>

#include "core/Random.h"
#include "core/Settings.h"
#include "stage/actors/Enemy.h"
#include "stage/actors/Motion.h"
#include "stage/actors/Player.h"
#include "stage/actors/World.h"

// Moves, ages and ends the visual effects of a stage. createEffectKinds builds one handler for
// each range of 256 ids, and findEffectKind picks the handler whose update then runs on the shared
// Effect records. An effect with an owner sits in that enemy's list from init until unlink, or
// until the enemy's own removal clears the owner. Some updates spawn further effects through the
// world, and most end in age, which kills the effect at its last frame.
static const SinTable sinTable;
// One sequence, seeded with 0, serves both the blast sparks and the charge emitter, so an extra
// draw in one shifts the numbers the other gets.
static CRandom generator(0);
static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);

namespace {
constexpr uint32_t kChargeSound = 24;

// Ends the effect once its age has reached `end`, else ages it; true when it ended.
bool age(Effect& e, uint32_t end) {
    // The test comes before the count, so with end 31 an effect is updated at ages 0 to 31, 32
    // times, and dies in the last of them. After a true result the caller must leave the record
    // alone.
    if (e.frame >= end) {
        world::killEffect(&e);
        return true;
    }
    ++e.frame;
    return false;
}

EffectSpawn still(uint16_t id, int32_t x, int32_t y, int32_t parameter) {
    EffectSpawn s;
    s.id = id;
    s.x = x;
    s.y = y;
    s.parameter = parameter;
    return s;
}
} // namespace

EffectWork::EffectWork(uint16_t firstId, const char* textureFile) : textureFile(textureFile), firstId(firstId) {}

EffectWork::~EffectWork() = default;

void EffectWork::init(Effect& e, const EffectSpawn& s) {
    e.id = s.id;
    e.x = s.x;
    e.y = s.y;
    e.speed = s.speed;
    e.angle = s.angle;
    e.acceleration = s.acceleration;
    e.angularVelocity = s.angularVelocity;
    e.parameter = s.parameter;
    e.owner = s.owner;
    e.frame = 0;
    e.prevInOwner = nullptr;
    if (s.owner) {
        e.nextInOwner = s.owner->firstEffect;
        if (e.nextInOwner) e.nextInOwner->prevInOwner = &e;
        s.owner->firstEffect = &e;
    } else {
        e.nextInOwner = nullptr;
    }
    if (s.id == effectid::kChargeRing || s.id == effectid::kChargeEmitter) world::playSound(kChargeSound);
}

// Clearing owner at the end makes a second call return at once. Without a predecessor the effect
// is the head of the list, and firstEffect has to move on.
void EffectWork::unlink(Effect& e) {
    if (!e.owner) return;
    if (e.nextInOwner) e.nextInOwner->prevInOwner = e.prevInOwner;
    if (e.prevInOwner) e.prevInOwner->nextInOwner = e.nextInOwner;
    else e.owner->firstEffect = e.nextInOwner;
    e.owner = nullptr;
    e.nextInOwner = e.prevInOwner = nullptr;
}

// Sine drives x and cosine drives y, so angle 0 points along y. The mask wraps the whole part of
// the angle into one turn of 1024 steps.
void EffectWork::moveByMotion(Effect& e) {
    e.angle = fixed::wrapAdd(e.angle, e.angularVelocity);
    e.speed = fixed::wrapAdd(e.speed, e.acceleration);
    const int32_t a = motion::whole(e.angle) & 1023;
    e.x = fixed::wrapAdd(e.x, motion::step(e.speed, sinTable.sine(a)));
    e.y = fixed::wrapAdd(e.y, motion::step(e.speed, sinTable.cosine(a)));
}

// The id ranges do not overlap, so the order here cannot change what findEffectKind returns, but
// it does set the drawing order. The stage number is read now, so another stage needs the list
// built again.
void createEffectKinds(EffectKindList& kinds) {
    kinds.clear();
    kinds.push_back(std::make_unique<EffectExplosion00Work>());
    kinds.push_back(std::make_unique<EffectFire00Work>());
    kinds.push_back(std::make_unique<EffectBurst00Work>());
    kinds.push_back(std::make_unique<EffectLightning00Work>());
    kinds.push_back(std::make_unique<EffectSpin00Work>());
    kinds.push_back(std::make_unique<EffectShining00Work>());
    kinds.push_back(std::make_unique<EffectWindBmbFade00Work>());
    kinds.push_back(std::make_unique<EffectFont00Work>());
    kinds.push_back(std::make_unique<EffectBoss00Work>(world::stageNumber()));
    for (const auto& kind : kinds) kind->loadTexture();
}

// Nine ranges of 256 ids end at 2303. Three of them are used only in part: 1286 passes and 1287
// does not, though both lie in the range that starts at 1280.
bool effectIdDrawable(uint16_t id) {
    if (id > 2303) return false;
    if (id >= 1280 && id <= 1535) return id <= 1286;
    if (id >= 1536 && id <= 1791) return id <= 1539;
    if (id >= 1792 && id <= 2047) return id == 1792;
    return true;
}

EffectWork* findEffectKind(const EffectKindList& kinds, uint16_t id) {
    for (const auto& k : kinds)
        if (k->holds(id)) return k.get();
    return nullptr;
}

EffectExplosion00Work::EffectExplosion00Work() : EffectExplosion00Work(limitedEffect) {}

EffectExplosion00Work::EffectExplosion00Work(bool limitedEffect) : EffectWork(256, "./img/ef01.tex"), limited(limitedEffect) {}

void EffectExplosion00Work::update(Effect& e) {
    moveByMotion(e);
    // Bit 1 of the age is set at 2, 3, 6, 7, 10 and 11, so a blast throws six sparks.
    if (e.id == effectid::kBlast && !limited && (e.frame & 2) != 0 && e.frame < 12) {
        // Drawn in separate statements because the evaluation order of function arguments is not
        // fixed, which would let x, y and the parameter swap their numbers. Each offset runs from
        // -4096 to 4095, about 16 units either way.
        const uint32_t r1 = generator.next();
        const uint32_t r2 = generator.next();
        const uint32_t r3 = generator.next();
        world::addEffect(still(effectid::kBlastSpark, fixed::wrapAdd(e.x, static_cast<int32_t>(r1 & 0x1FFF) - 4096),
                               fixed::wrapAdd(e.y, static_cast<int32_t>(r2 & 0x1FFF) - 4096), static_cast<int32_t>(r3 & 31)));
    }
    age(e, 31);
}

void EffectFire00Work::update(Effect& e) { age(e, e.id == effectid::kFlamePuff ? 48 : 32); }

void EffectBurst00Work::update(Effect& e) {
    moveByMotion(e);
    // The owner's position replaces the result of the motion above, so speed has no visible effect
    // while an owner lives.
    if (e.owner) {
        e.x = e.owner->x;
        e.y = e.owner->y;
    }
    uint32_t end = 31;
    switch (e.id) {
    case 1: end = 11; break;
    case 2: end = 19; break;
    case 3: end = 17; break;
    case 4:
    case 5: end = 13; break;
    case effectid::kGaugeReady: {
        // The ring stays on the player as she moves.
        const Player& p = world::player();
        e.x = p.x;
        e.y = p.y;
        end = 16;
        break;
    }
    case effectid::kChargeRing: end = 41; break;
    case effectid::kChargeEmitter: {
        end = 61;
        // The distance is 12288 to 45055, or 48 to about 176 units. The particle starts there and
        // flies back by a half turn (direction + 512); at speed d / 20 it covers the way in 20
        // moves, just within the end age of 21 for ids 9 and 10.
        const int32_t d = static_cast<int32_t>(generator.next() & 0x7FFF) + 0x3000;
        const int32_t direction = static_cast<int32_t>(generator.next() & 1023);
        EffectSpawn s;
        s.id = static_cast<uint16_t>(9 + (direction & 1));
        s.x = fixed::wrapAdd(e.x, motion::step(d, sinTable.sine(direction)));
        s.y = fixed::wrapAdd(e.y, motion::step(d, sinTable.cosine(direction)));
        s.speed = d / 20;
        s.angle = ((direction + 512) & 1023) << 8;
        world::addEffect(s);
        break;
    }
    case 9:
    case 10: end = 21; break;
    default: break;
    }
    age(e, end);
}

void EffectLightning00Work::update(Effect& e) {
    if (e.id == effectid::kBolt) {
        age(e, 4);
        return;
    }
    // The age is counted first, so the jump below happens at ages 4, 8 and so on to 28, seven
    // times, and never on an effect that was just killed.
    if (age(e, 30)) return;
    if ((e.frame & 3) == 0) {
        const int32_t a = e.parameter & 1023;
        e.x = fixed::wrapAdd(e.x, 50 * sinTable.sine(a));
        e.y = fixed::wrapAdd(e.y, 50 * sinTable.cosine(a));
    }
}

void EffectSpin00Work::update(Effect& e) {
    int32_t spin = 0;
    switch (e.id) {
    case 769:
    case effectid::kLaserCharge: spin = 8; break;
    case 770: spin = 6; break;
    case effectid::kEnemyAura: spin = 11; break;
    default: break;
    }
    // Nothing here turns the angle by this value; it is a running sum. From 0, a laser charge
    // reaches 80 after ten updates.
    e.angularVelocity = fixed::wrapAdd(e.angularVelocity, spin);
    if (e.owner) {
        // It sits on its owner and does not age while the owner lives.
        e.x = e.owner->x;
        e.y = e.owner->y;
        if (e.id == effectid::kLaserCharge) e.y = fixed::wrapAdd(e.y, e.owner->hitRadius >> 1);
        return;
    }
    // Reached once the owner is gone: the aura ends at once, while the other ids run out their
    // remaining frames.
    if (e.id == effectid::kEnemyAura) {
        world::killEffect(&e);
        return;
    }
    uint32_t end = 27;
    if (e.id == effectid::kLaserCharge) {
        // The spawn's parameter is the age at which the ending starts. With 60, a charge that did
        // not age on its owner jumps to 60 and dies at 87; a negative parameter counts as 0.
        const uint32_t start = e.parameter < 0 ? 0u : static_cast<uint32_t>(e.parameter);
        if (e.frame < start) e.frame = start;
        end = start + 27;
    }
    age(e, end);
}

void EffectShining00Work::update(Effect& e) {
    if (!accepts(e.id)) {
        world::killEffect(&e);
        return;
    }
    moveByMotion(e);
    uint32_t end = 31;
    switch (e.id) {
    case effectid::kShotTrail:
    case effectid::kWindTrailLeft:
    case effectid::kWindTrailRight: end = 8; break;
    case effectid::kSwapRing: {
        // A ring of sparkles around the player that opens, then closes while turning.
        const Player& p = world::player();
        // The distance grows from 16 to 30 over ages 0 to 14, then falls from 34 at age 15 to 2 at
        // age 31, the last update. The player's position is read anew each frame, so the ring
        // follows.
        const int32_t distance = e.frame < 15 ? static_cast<int32_t>(e.frame) + 16 : 64 - 2 * static_cast<int32_t>(e.frame);
        const int32_t a = e.parameter & 1023;
        e.x = fixed::wrapAdd(p.x, distance * sinTable.sine(a));
        e.y = fixed::wrapAdd(p.y, distance * sinTable.cosine(a));
        e.parameter = fixed::wrapAdd(e.parameter, 30);
        break;
    }
    case 1286: end = 110; break;
    default: break;
    }
    age(e, end);
}

void EffectWindBmbFade00Work::update(Effect& e) {
    if (!accepts(e.id)) {
        world::killEffect(&e);
        return;
    }
    age(e, 21);
}

void EffectFont00Work::update(Effect& e) {
    if (!accepts(e.id)) {
        world::killEffect(&e);
        return;
    }
    // 96 is 3/8 of a unit a frame.
    e.y = fixed::wrapSub(e.y, 96);
    age(e, 61);
}

// The base only stores the address of textureName, which is filled afterwards in the body, so the
// name must not be read before this constructor is done. The longest result, with a five-digit
// number, takes 18 of the 20 bytes.
EffectBoss00Work::EffectBoss00Work(uint16_t stageNumber) : EffectWork(2048, textureName), stageNumber(stageNumber) {
    std::snprintf(textureName, sizeof textureName, "./img/bs%02d.tex", stageNumber);
}

void EffectBoss00Work::update(Effect& e) {
    // There is no end age: x grows by 3 units a frame until the effect passes 410 and is killed.
    // The vertical sway repeats after 256 frames, as 4 * 256 is one full turn.
    e.x = fixed::wrapAdd(e.x, 3 * 256);
    e.y = fixed::wrapAdd(e.y, sinTable.sine((4 * e.frame) & 1023) * 3);
    ++e.frame;
    if (e.x < -20 * 256 || e.x > 410 * 256 || e.y < -20 * 256 || e.y > 500 * 256) world::killEffect(&e);
}
