// The player's frame: sub-weapon swap, death sequence, movement, the normal shot, sub-shots, bombs
// and the gauge's ready signals.
#include "stage/actors/Player.h"

#include "core/Random.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "stage/actors/Bomb.h"
#include "stage/actors/Effect.h"
#include "stage/actors/Motion.h"
#include "stage/actors/MyBullet.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/actors/World.h"
#include "stage/sheets/SheetSizes.h"

// Runs one frame of the player from the input bits. Timers and the weapon swap come first and also
// work during the death sequence, which then ends the frame early. Otherwise movement follows,
// then the clamp to the field, and only then shots, sub-shots and bombs, so that these start from
// the final position. Weapon and magic live in the shared status object, while shots, bombs and
// effects are handed to the world.
static const SinTable sinTable;
static CRandom generator(0);
static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);

namespace {
constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8;
constexpr uint32_t kShot = 0x10, kSubShot = 0x20, kBombKey = 0x40, kSwap = 0x80;
constexpr uint32_t kSwapSound = 18;
constexpr uint32_t kBuzzSound = 10;

// BEEP of the options; the option screen may change it while the game runs.
bool beepOn() {
    // The live option object wins when it exists. Otherwise the stored setting is read on each
    // call and defaults to on.
    if (singleton<CustomOption>::exists()) return singleton<CustomOption>::get()->beep != 0;
    // As the option reads it: only bit 0 of the value counts.
    return (settings::readInt("OPTION", "BEEP", 1) & 1u) != 0;
}

void addShot(uint16_t kind, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t acceleration, Player* owner = nullptr) {
    MyBulletSpawn s;
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.speed = speed;
    s.angle = angle;
    s.acceleration = acceleration;
    s.owner = owner;
    world::addMyBullet(s);
}

void addStillEffect(uint16_t id, int32_t x, int32_t y, int32_t parameter, int32_t speed = 0) {
    EffectSpawn e;
    e.id = id;
    e.x = x;
    e.y = y;
    e.speed = speed;
    e.parameter = parameter;
    world::addEffect(e);
}
} // namespace

PlayerAction::PlayerAction() : PlayerAction(limitedEffect) {}

PlayerAction::PlayerAction(bool limitedEffect) : limited(limitedEffect) {}

// The status is kept by pointer and used in every update, so it must outlive the player.
void PlayerAction::init(Player& p, PlayerStatus& status) const {
    p.sprite = 0;
    p.frame = 0;
    p.hitRadius = 256;
    p.grazeRadius = 18 * 256;
    p.x = kStartX;
    p.y = kStartY;
    p.speed = 4 * 256;
    p.direction = 0;
    p.deathTimer = 0;
    p.invulnerableTimer = kStartInvulnerable;
    p.bombTimer = 0;
    p.shotCooldown = 0;
    p.status = &status;
    // Starts as not released, so a key already held at the start cannot buzz.
    p.subShotReleased = 0;
    p.lightning = nullptr;
}

void PlayerAction::update(Player& p, uint32_t input) const {
    PlayerStatus& status = *p.status;
    ++p.frame;
    if (p.invulnerableTimer > 0) --p.invulnerableTimer;
    if (p.bombTimer > 0) --p.bombTimer;

    // There is no release test here: the weapon changes in every frame that has this bit set.
    if (input & kSwap) {
        // Fifths of a 1024-step turn, rounded.
        static const int32_t ring[5] = {0, 205, 410, 614, 819};
        for (int32_t parameter : ring) addStillEffect(effectid::kSwapRing, p.x, p.y, parameter);
        world::playSound(kSwapSound);
        // The cycle is fire, lightning, wind, then fire again; any other value stays as it is.
        if (status.subWeapon == subweapon::kFire) status.subWeapon = subweapon::kLightning;
        else if (status.subWeapon == subweapon::kWind) status.subWeapon = subweapon::kFire;
        else if (status.subWeapon == subweapon::kLightning) status.subWeapon = subweapon::kWind;
    }

    // The frame that counts the timer down to 0 still returns, so control comes back one frame
    // later.
    if (p.deathTimer > 0) {
        --p.deathTimer;
        return;
    }
    if (p.shotCooldown > 0) --p.shotCooldown;

    // DOWN wins over UP, LEFT over RIGHT.
    bool moving = true;
    // Angles run from 0 (down) through 256 (right), 512 (up) and 768 (left), 1024 to the turn;
    // diagonals lie halfway between.
    if (input & kDown) p.direction = (input & kLeft) ? 896 : (input & kRight) ? 128 : 0;
    else if (input & kUp) p.direction = (input & kLeft) ? 640 : (input & kRight) ? 384 : 512;
    else if (input & kLeft) p.direction = 768;
    else if (input & kRight) p.direction = 256;
    else {
        p.direction = 0;
        moving = false;
    }
    if (moving) {
        // Sine and cosine share the speed between the axes, so a diagonal is no faster: 4 pixels a
        // frame become about 2.8 on each axis.
        p.x = fixed::wrapAdd(p.x, motion::step(p.speed, sinTable.sine(static_cast<int32_t>(p.direction))));
        p.y = fixed::wrapAdd(p.y, motion::step(p.speed, sinTable.cosine(static_cast<int32_t>(p.direction))));
    }
    if (p.lightning) {
        // The beam follows the unclamped position.
        p.lightning->x = p.x;
        p.lightning->y = p.y;
    }
    const int32_t size = static_cast<int32_t>(sheet::playerSize());
    // The margin is half the size at the sides but the whole size at top and bottom. A size of 32
    // would allow x from 16 to 374 and y from 32 to 448.
    const int32_t minX = size / 2 * 256, maxX = (390 - size / 2) * 256;
    const int32_t minY = size * 256, maxY = (480 - size) * 256;
    if (p.x < minX) p.x = minX;
    if (p.x > maxX) p.x = maxX;
    if (p.y < minY) p.y = minY;
    if (p.y > maxY) p.y = maxY;

    if ((input & kShot) && p.shotCooldown == 0) {
        addShot(shotkind::kNormal, p.x, p.y, 8 * 256, 512, 0);
        // The outer shots start 4 pixels to each side and lean 6 steps, about 2 degrees, outwards.
        addShot(shotkind::kNormal, p.x - 4 * 256, p.y, 8 * 256, 518, 0);
        addShot(shotkind::kNormal, p.x + 4 * 256, p.y, 8 * 256, 506, 0);
        // The count drops before the test above, so a held key fires every sixth frame.
        p.shotCooldown = 6;
    }

    if (input & kSubShot) {
        bool spent = false;
        switch (status.subWeapon) {
        case subweapon::kFire:
            // The assignment inside the condition is intended: the shot is added only if the gauge
            // paid, and the result is needed again below.
            if ((spent = status.magicGauge.spend65())) addShot(shotkind::kFire, p.x, p.y, 160, 512, 24);
            break;
        case subweapon::kWind:
            if ((spent = status.magicGauge.spend65())) {
                // Three speeds at one angle string the fan out along a line, 68 steps, about 24
                // degrees, left of straight up; the next loop mirrors it to the right.
                for (int32_t speed : {12 * 256, 9 * 256, 6 * 256}) addShot(shotkind::kWindLeft, p.x, p.y, speed, 580, 0);
                for (int32_t speed : {12 * 256, 9 * 256, 6 * 256}) addShot(shotkind::kWindRight, p.x, p.y, speed, 444, 0);
            }
            break;
        case subweapon::kLightning:
            if ((spent = status.magicGauge.spend100())) {
                // The old beam must go before the new one is added. Its kill handler clears the
                // player's beam pointer, which would wipe out the link to the new beam if the
                // order were swapped.
                if (p.lightning) world::killMyBullet(p.lightning);
                addShot(shotkind::kLightning, p.x, p.y, 0, 0, 0, &p);
            }
            break;
        default: break;
        }
        if (spent) {
            // A paid sub-shot also uses up the press, so holding the key until the magic runs out
            // stays silent until it is released.
            p.subShotReleased = 0;
        } else if (p.subShotReleased && beepOn()) {
            // One buzz per press when the magic is short.
            p.subShotReleased = 0;
            world::playSound(kBuzzSound);
        }
    } else {
        p.subShotReleased = 1;
    }

    // A running timer blocks the next bomb: 60 frames for fire, 80 for wind and 30 for lightning.
    // An unknown weapon sets no timer and adds no bomb.
    if ((input & kBombKey) && p.bombTimer == 0) {
        BombSpawn b;
        bool known = true;
        switch (status.subWeapon) {
        case subweapon::kFire: p.bombTimer = 60; b.kind = bombkind::kFire; break;
        case subweapon::kWind: p.bombTimer = 80; b.kind = bombkind::kWind; break;
        case subweapon::kLightning: p.bombTimer = 30; b.kind = bombkind::kLightning; break;
        default: known = false; break;
        }
        if (known) {
            // The timer is set first: the stage clears it again when no bomb is in stock.
            b.x = p.x;
            b.y = p.y;
            b.followed = &p;
            world::addBomb(b);
        }
    }

    const MagicGauge& gauge = status.magicGauge;
    // Both flags are only read here, so the signal repeats each frame while enough is set and prev
    // is not.
    if (gauge.enough && !gauge.prev) addStillEffect(effectid::kGaugeReady, p.x, p.y, 0);
    if (!limited && (p.frame & 3) == 0 && gauge.enough) {
        // Three separate statements fix the order of the draws; inside one expression the language
        // would leave it open.
        const uint32_t r1 = generator.next();
        const uint32_t r2 = generator.next();
        const uint32_t r3 = generator.next();
        const bool bit = (r3 & 1) != 0;
        int32_t colour = 0;
        switch (status.subWeapon) {
        case subweapon::kFire: colour = bit ? 0xFF4444 : 0xFF8822; break;
        case subweapon::kWind: colour = bit ? 0x55FF55 : 0x33FF88; break;
        case subweapon::kLightning: colour = bit ? 0x5555FF : 0x6040FF; break;
        default: break;
        }
        // The sparkle lands from 12 pixels left to 11 right of the player, and from 16 above to 15
        // below.
        addStillEffect(effectid::kSparkle, p.x + (static_cast<int32_t>(r1 % 24) - 12) * 256,
                       p.y + (static_cast<int32_t>(r2 & 31) - 16) * 256, colour, 256);
    }
}
