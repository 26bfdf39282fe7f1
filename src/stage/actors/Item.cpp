// Items: rise, fall under gravity or home in on the player, and sparkle.
#include "stage/actors/Item.h"

#include "core/Random.h"
#include "stage/actors/Effect.h"
#include "stage/actors/Motion.h"
#include "stage/actors/Player.h"
#include "stage/actors/World.h"
#include "stage/script/ScriptWord.h"
#include "stage/sheets/SheetSizes.h"

// Sets up a spawned item, then advances it one frame per call until it leaves the field by the
// sides or the bottom. Each call tests the bounds first, then either chases the player or lets
// gravity act, and last may add a sparkle. The homing flag picks the branch; this code clears it
// at spawn and afterwards only reads it.
static const SinTable sinTable;
static CRandom generator(0);

void ItemAction::init(Item& item, const ItemSpawn& s) const {
    item.id = s.id;
    item.x = s.x;
    item.y = s.y;
    // Negative speed moves up. With gravity 22 the speed turns positive on the 35th frame, after a
    // rise of about 51 pixels.
    item.speed = -768;
    item.direction = 0;
    item.gravity = 22;
    item.frame = 0;
    item.radius = sheet::itemSizeInt(item.id) << 8;
    item.homing = 0;
    item.leftField = 0;
}

void ItemAction::move(Item& item) const {
    // No test at the top: an item may rise above the field and fall back in.
    const int64_t m = int64_t{sheet::itemSizeInt(item.id)} << 8;
    if (item.x + m < 0 || item.x - m > motion::kFieldWidth || item.y - m > motion::kFieldHeight) {
        item.leftField = 1;
        world::killItem(&item);
        return;
    }
    item.frame = fixed::wrapAdd(item.frame, 1);
    if (item.homing) {
        const Player& p = world::player();
        item.speed = kHomingSpeed;
        // Aimed afresh each frame, so the item follows a moving player. The differences are taken
        // in 64 bits because two 32-bit positions can lie too far apart.
        item.direction = script::directionAngle(int64_t{p.x} - item.x, int64_t{p.y} - item.y);
        item.x = fixed::wrapAdd(item.x, motion::step(item.speed, sinTable.sine(item.direction)));
        item.y = fixed::wrapAdd(item.y, motion::step(item.speed, sinTable.cosine(item.direction)));
    } else {
        // The test comes before the addition, so the fall settles at 904 (882 + 22), about 3.5
        // pixels a frame.
        if (item.speed < 896) item.speed += item.gravity;
        item.y = fixed::wrapAdd(item.y, item.speed);
    }
    // Id 32 is a bomb item (32 >> 4 = 2).
    if (item.id == 32 && (item.frame & 3) == 0) {
        const uint32_t r1 = generator.next();
        const uint32_t r2 = generator.next();
        const uint32_t r3 = generator.next();
        static const int32_t colours[3] = {0x5a58ff, 0x6040ff, 0x5555ff};
        EffectSpawn e;
        e.id = effectid::kSparkle;
        e.x = fixed::wrapAdd(item.x, (static_cast<int32_t>(r1 % 24) - 12) * 256);
        e.y = fixed::wrapAdd(item.y, (static_cast<int32_t>(r2 & 31) - 16) * 256);
        e.speed = 256;
        e.parameter = colours[r3 % 3];
        world::addEffect(e);
    }
}
