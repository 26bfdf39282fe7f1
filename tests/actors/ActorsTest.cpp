// The actor rules on a small world: a stage whose script only waits, with actors placed by the test.
#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "stage/script/ScriptWord.h"
#include "stage/sheets/SheetSizes.h"
#include "WorldFixture.h"

using actortest::countId;
using actortest::live;
using actortest::px;
using actortest::World;

namespace {
// One bit per key, so a case can press several at once: kUp | kRight is 0x9. The expected values
// in the player tests show which key wins when two of them oppose each other.
constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8, kShot = 0x10, kSub = 0x20, kBomb = 0x40, kSwap = 0x80;

// Speeds are in 1/256 pixel per frame, so 256 moves one pixel. An angle is a direction shifted
// left by 8, with 1024 directions to the circle: 0 is down, 256 right, 512 up, 768 left. The
// fields not set here keep the BulletSpawn defaults, and the tests below count on those.
BulletSpawn bulletAt(int32_t x, int32_t y, int32_t speed, int32_t angle) {
    BulletSpawn s;
    s.type = 10;
    s.x = x;
    s.y = y;
    s.speed = speed;
    s.angle = angle;
    return s;
}
} // namespace

// --- bullets

TEST_F(World, BulletDelayedChangeUsesTheOldHeadingForOneFrame) {
    // The bullet starts one pixel per frame downwards and changes at frame 0 to two pixels per
    // frame to the right. The first action gives y 240 + 2 = 242 with x untouched, the second
    // gives x 195 + 2 = 197 with y untouched. A rule that turned the bullet at once would move x
    // in the first action.
    BulletSpawn s = bulletAt(px(195), px(240), 256, 0);
    s.shiftFrame = 0;
    s.speedMode = 2;
    s.shiftSpeed = 512;
    s.shiftAngle = 256 << 8;
    stage->addBullet(s);
    Bullet& b = *stage->bullets.tail;
    stage->bulletAction.action(b);
    EXPECT_EQ(b.x, px(195));
    EXPECT_EQ(b.y, px(242)) << "the new speed along the old heading";
    stage->bulletAction.action(b);
    EXPECT_EQ(b.x, px(197)) << "the new heading from the next frame";
    EXPECT_EQ(b.y, px(242));
}

// speedMode and accelMode choose independently: 0 ignores the shift values, 1 adds them, 2
// replaces the old ones. Adding speed gives 256 + 256 = 512. Setting it also writes shiftAngle, so
// the old 128 << 8 becomes 0. Both acceleration rows end at 16 and 8 because the bullet starts
// with neither, as the "no change" row confirms.
TEST_F(World, BulletShiftModes) {
    struct Case {
        const char* name;
        uint16_t speedMode, accelMode;
        int32_t shiftSpeed, shiftAngle, shiftAccel, shiftTurn;
        int32_t speed, angle, acceleration, turn;
    };
    const Case cases[] = {
        {"add speed only", 1, 0, 256, 0, 0, 0, 512, 128 << 8, 0, 0},
        {"set speed also sets the angle", 2, 0, 256, 0, 0, 0, 256, 0, 0, 0},
        {"add acceleration", 0, 1, 0, 0, 16, 8, 256, 128 << 8, 16, 8},
        {"set acceleration", 0, 2, 0, 0, 16, 8, 256, 128 << 8, 16, 8},
        {"no change", 0, 0, 999, 999, 999, 999, 256, 128 << 8, 0, 0},
    };
    for (const Case& c : cases) {
        // shiftFrame stays at its default, so the change has to take place in the first action for
        // the expectations to hold.
        BulletSpawn s = bulletAt(px(195), px(240), 256, 128 << 8);
        s.speedMode = c.speedMode;
        s.accelMode = c.accelMode;
        s.shiftSpeed = c.shiftSpeed;
        s.shiftAngle = c.shiftAngle;
        s.shiftAccel = c.shiftAccel;
        s.shiftAngularVelocity = c.shiftTurn;
        stage->addBullet(s);
        Bullet& b = *stage->bullets.tail;
        stage->bulletAction.action(b);
        // In the acceleration rows the speed is still 256 here: a new acceleration of 16 does not
        // reach the speed in the action that sets it.
        EXPECT_EQ(b.speed, c.speed) << c.name;
        EXPECT_EQ(b.angle, c.angle) << c.name;
        EXPECT_EQ(b.acceleration, c.acceleration) << c.name;
        EXPECT_EQ(b.angularVelocity, c.turn) << c.name;
        stage->killAllBullets();
    }
}

TEST_F(World, BulletsLeavingTheFieldLeaveNoVanishEffect) {
    stage->addBullet(bulletAt(px(-13), px(240), 0, 0));
    stage->addBullet(bulletAt(px(-11), px(240), 0, 0));
    // Both references are taken before any action, because removing the first bullet changes what
    // head points at. After its action the outer bullet is gone and must not be read again.
    Bullet& out = *stage->bullets.head;
    Bullet& in = *stage->bullets.tail;
    stage->bulletAction.action(out);
    stage->bulletAction.action(in);
    EXPECT_EQ(stage->bullets.count, 1) << "12 px of size keep the bullet at -11 px";
    EXPECT_EQ(countId(stage->effects, effectid::kBulletVanish), 0u);
    // Clearing the bullets takes the visible way out, unlike leaving the field. The effect gets
    // the bullet's type as its parameter, the 10 from bulletAt, and the bullet's last position.
    stage->killAllBullets();
    ASSERT_EQ(countId(stage->effects, effectid::kBulletVanish), 1u) << "a cleared bullet vanishes visibly";
    EXPECT_EQ(stage->effects.tail->parameter, 10);
    EXPECT_EQ(stage->effects.tail->x, px(-11));
}

// The script of enemy 21 fires three bullets in its first update, two of them attached, and orders
// the attached ones to vanish in its second.
TEST_F(World, AttachedBulletsAreOrderedAndDetachedWithTheirEnemy) {
    Enemy* e = spawnEnemy(21, px(195), px(100));
    act(*e);
    ASSERT_EQ(stage->bullets.count, 3);
    int attached = 0;
    // The attached bullets form a chain of their own through nextInEnemy, beside the stage's list.
    // A bullet that goes has to leave both, which is why firstBullet must end up null.
    for (Bullet* b = e->firstBullet; b; b = b->nextInEnemy) ++attached;
    EXPECT_EQ(attached, 2);
    act(*e);
    EXPECT_EQ(stage->bullets.count, 1) << "order bullets vanish removes the attached ones only";
    EXPECT_EQ(countId(stage->effects, effectid::kBulletVanish), 2u);
    EXPECT_EQ(e->firstBullet, nullptr);
}

TEST_F(World, AnEnemyRemovedLetsItsBulletsFlyOn) {
    Enemy* e = spawnEnemy(21, px(195), px(100));
    act(*e);
    stage->killEnemy(e);
    EXPECT_EQ(stage->bullets.count, 3);
    // The back pointer has to be cleared on every bullet that outlives the enemy, or the bullet
    // would keep pointing at a removed one.
    for (Bullet* b : live(stage->bullets)) EXPECT_EQ(b->enemy, nullptr);
}

// --- lasers

TEST_F(World, LaserWidensAfterThirtyFramesWithoutTurning) {
    // Updates 1 to 30 keep the width at 256 and turn by 100 each, 3000 in all. Updates 31 to 55
    // add 31 to the width and do not turn: 256 + 24 * 31 = 1000 is still below 1010, so one more
    // step follows and ends at 1031. Update 56 leaves the width and turns again, to 3100.
    Enemy* owner = spawnEnemy(10, px(195), px(100));
    LaserSpawn s;
    s.lifetime = 1000;
    s.fullWidth = 1010;
    s.angularVelocity = 100;
    s.owner = owner;
    stage->addLaser(s);
    Laser& l = *stage->lasers.tail;
    EXPECT_EQ(owner->firstLaser, &l);
    for (int i = 0; i < 30; ++i) stage->laserAction.update(l);
    EXPECT_EQ(l.width, 256);
    EXPECT_EQ(l.direction, 3000) << "it sweeps during frames 1 to 30";
    std::vector<int32_t> widths;
    // 26 updates are 25 steps of widening and one more, which shows both that the width has
    // settled and that the turning is back.
    for (int i = 0; i < 26; ++i) {
        stage->laserAction.update(l);
        widths.push_back(l.width);
    }
    EXPECT_EQ(widths.front(), 287);
    EXPECT_EQ(widths[23], 1000);
    EXPECT_EQ(widths[24], 1031) << "the last step passes the full width";
    EXPECT_EQ(widths[25], 1031);
    EXPECT_EQ(l.direction, 3000 + 100) << "it turns again once wide";
}

TEST_F(World, LaserLifetimeOneEndsInItsFirstUpdate) {
    Enemy* owner = spawnEnemy(10, px(195), px(100));
    LaserSpawn s;
    s.lifetime = 1;
    s.owner = owner;
    stage->addLaser(s);
    // The laser is passed straight from the list and no reference is kept, since this update
    // removes it. The removal must also take it off the owner's chain.
    stage->laserAction.update(*stage->lasers.tail);
    EXPECT_EQ(stage->lasers.count, 0);
    EXPECT_EQ(owner->firstLaser, nullptr);
}

TEST_F(World, LaserFollowsItsOwnerAndDiesWithIt) {
    Enemy* e = spawnEnemy(20, px(195), px(100));
    act(*e);
    ASSERT_EQ(stage->lasers.count, 1);
    Laser& l = *stage->lasers.tail;
    EXPECT_EQ(l.lifetime, 100);
    EXPECT_EQ(l.fullWidth, px(8));
    EXPECT_EQ(countId(stage->effects, effectid::kLaserCharge), 1u);
    // Only the owner is updated here, not the laser. The enemy's own update moves it one pixel and
    // carries the laser's origin along.
    act(*e);
    EXPECT_EQ(e->x, px(196));
    EXPECT_EQ(l.x, px(196)) << "dragged along from the owner's next update";
    // Lasers end with their enemy, whereas attached bullets are let go and fly on.
    stage->killEnemy(e);
    EXPECT_EQ(stage->lasers.count, 0);
}

// --- items

TEST_F(World, ItemRisesThenFallsUpToItsTopSpeed) {
    // Each move adds 22 to the speed: -20 after 34 moves, 2 after 35, and so -768, three pixels
    // per frame upwards, at the start. It reaches 2 + 41 * 22 = 904 after 41 more moves and stays
    // there for the remaining 59.
    ItemSpawn s;
    s.id = 16;
    s.x = px(100);
    s.y = px(200);
    stage->addItem(s);
    Item& item = *stage->items.tail;
    for (int i = 0; i < 34; ++i) stage->itemAction.move(item);
    EXPECT_EQ(item.speed, -20);
    stage->itemAction.move(item);
    EXPECT_EQ(item.speed, 2);
    // After these moves the item is still some 60 pixels above the lower limit at 490. Many more
    // would take it out of the field, and the reference would then point at a removed item.
    for (int i = 0; i < 100; ++i) stage->itemAction.move(item);
    EXPECT_EQ(item.speed, 904);
    EXPECT_EQ(item.x, px(100));
}

TEST_F(World, ItemsLeaveByTheSidesAndBottomOnly) {
    struct Case {
        const char* name;
        int32_t x, y;
        bool removed;
    };
    // The top has no limit, because items rise before they fall and have to be able to come back.
    // At the bottom an item at exactly 490 pixels stays and one at 491 goes.
    const Case cases[] = {
        {"above the field", px(100), px(-200), false},
        {"past the bottom", px(100), px(491), true},
        {"touching the bottom", px(100), px(490), false},
        {"past the left", px(-11), px(100), true},
        {"past the right", px(401), px(100), true},
    };
    for (const Case& c : cases) {
        ItemSpawn s;
        s.id = 0;
        s.x = c.x;
        s.y = c.y;
        stage->addItem(s);
        stage->itemAction.move(*stage->items.tail);
        EXPECT_EQ(stage->items.count == 0, c.removed) << c.name;
        // An item that leaves the field counts as missed, so the counter has to move in just the
        // rows that remove the item.
        EXPECT_EQ(stage->statistics->itemMiss != 0, c.removed) << c.name;
        while (stage->items.head) stage->killItem(stage->items.head);
        // The counter adds up over the stage, so it is cleared for the next row to see only its
        // own item.
        stage->statistics->itemMiss = 0;
    }
}

// With the item exactly on the player both distances are 0 and there is no angle to work out. The
// direction must still come out as a fixed value, and the speed is the homing speed as usual.
TEST_F(World, HomingItemOnThePlayerTakesDirection128) {
    ItemSpawn s;
    s.x = player().x;
    s.y = player().y;
    stage->addItem(s);
    Item& item = *stage->items.tail;
    item.homing = 1;
    stage->itemAction.move(item);
    EXPECT_EQ(item.direction, 128);
    EXPECT_EQ(item.speed, ItemAction::kHomingSpeed);
}

// Both items move eight times. One sparkle in every fourth move of item 32 makes two; if item 16
// sparkled as well there would be four.
TEST_F(World, OnlyTheBombItemSparklesEveryFourthFrame) {
    for (uint16_t id : {uint16_t{32}, uint16_t{16}}) {
        ItemSpawn s;
        s.id = id;
        s.x = px(100);
        s.y = px(100);
        stage->addItem(s);
    }
    for (int i = 0; i < 8; ++i)
        for (Item* item : live(stage->items)) stage->itemAction.move(*item);
    EXPECT_EQ(countId(stage->effects, effectid::kSparkle), 2u);
}

// --- player

TEST_F(World, PlayerDirectionsAndTheirPrecedence) {
    struct Case {
        const char* name;
        uint32_t input;
        uint32_t direction;
        int32_t dx, dy;
    };
    // A straight step is 1024, four pixels; a diagonal one is 1024 / sqrt(2) = 724 on each axis,
    // so the player is no faster diagonally. Down beats up and left beats right. A diagonal
    // direction lies halfway between its two keys: up-right is (256 + 512) / 2 = 384, and
    // down-left is (768 + 1024) / 2 = 896.
    const Case cases[] = {
        {"up", kUp, 512, 0, -1024},
        {"up and down move down", kUp | kDown, 0, 0, 1024},
        {"left and right move left", kLeft | kRight, 768, -1024, 0},
        {"all four move down-left", kUp | kDown | kLeft | kRight, 896, -724, 724},
        {"up-right", kUp | kRight, 384, 724, -724},
        {"still", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Player& p = player();
        // Each row starts from the same place, well inside the field, so no limit cuts a step
        // short and the differences below are the pure movement.
        p.x = px(195);
        p.y = px(200);
        stage->playerAction.update(p, c.input);
        EXPECT_EQ(p.direction, c.direction) << c.name;
        EXPECT_EQ(p.x - px(195), c.dx) << c.name;
        EXPECT_EQ(p.y - px(200), c.dy) << c.name;
    }
}

TEST_F(World, PlayerStaysInsideTheField) {
    Player& p = player();
    p.x = px(374);
    stage->playerAction.update(p, kRight);
    EXPECT_EQ(p.x, px(374));
    // The direction follows the keys even when the edge stops the movement.
    EXPECT_EQ(p.direction, 256u);
    p.y = px(32);
    p.x = px(16);
    stage->playerAction.update(p, kUp | kLeft);
    EXPECT_EQ(p.x, px(16));
    EXPECT_EQ(p.y, px(32));
}

TEST_F(World, NormalShotVolleysEverySixFrames) {
    Player& p = player();
    stage->playerAction.update(p, kShot);
    EXPECT_EQ(stage->myBullets.count, 0) << "no shot before stage frame 30";
    EXPECT_EQ(p.shotCooldown, 6) << "a refused volley still sets the cooldown";
    stage->stageFrames = 30;
    // The refused volley left a cooldown of 6. Clearing it makes the first of the 13 updates fire,
    // so volleys of three come at updates 1, 7 and 13.
    p.shotCooldown = 0;
    for (int i = 0; i < 13; ++i) stage->playerAction.update(p, kShot);
    EXPECT_EQ(stage->myBullets.count, 9) << "volleys at 1, 7 and 13";
    std::vector<int32_t> angles;
    for (MyBullet* s : live(stage->myBullets)) angles.push_back(s->angle);
    // Shots are appended, so the first three entries are the first volley: one straight up at 512
    // and one 6 units to either side. Shot angles are plain directions, without the shift by 8
    // that bullet angles have.
    EXPECT_EQ(angles[0], 512);
    EXPECT_EQ(angles[1], 518);
    EXPECT_EQ(angles[2], 506);
}

TEST_F(World, SubShotShortOfMagicBuzzesOncePerPress) {
    Player& p = player();
    stage->stageFrames = 30;
    stage->status->subWeapon = subweapon::kFire;
    // The fire shot costs 65 magic, so 40 is too little and 65 is exactly enough.
    stage->status->magicGauge.value = 40;
    // An update without the key sets the release flag. The buzz needs that flag and clears it, so
    // holding the key down does not repeat the sound.
    stage->playerAction.update(p, 0);
    EXPECT_EQ(p.subShotReleased, 1);
    stage->playerAction.update(p, kSub);
    EXPECT_EQ(p.subShotReleased, 0) << "the buzz takes the release";
    stage->playerAction.update(p, kSub);
    EXPECT_EQ(p.subShotReleased, 0);
    EXPECT_EQ(stage->myBullets.count, 0);
    stage->status->magicGauge.value = 65;
    // The key is still held and the flag is still 0, yet the shot is fired: the release flag
    // limits only the buzz, not the shooting.
    stage->playerAction.update(p, kSub);
    EXPECT_EQ(stage->status->magicGauge.value, 0u);
    ASSERT_EQ(stage->myBullets.count, 1);
    EXPECT_EQ(stage->myBullets.tail->kind, shotkind::kFire);
}

TEST_F(World, OnlyBitZeroOfTheBeepOptionCounts) {
    struct Case {
        const char* value;
        bool buzz;
    };
    // The option is read as a number and masked: 2 & 1 is 0 and gives no buzz, 3 & 1 is 1 and
    // gives one.
    const Case cases[] = {{"0", false}, {"1", true}, {"2", false}, {"3", true}};
    // The rows steer the option through the settings, so no CustomOption object may exist during
    // this test.
    ASSERT_FALSE(singleton<CustomOption>::exists());
    Player& p = player();
    stage->status->subWeapon = subweapon::kFire;
    for (const Case& c : cases) {
        settings::writeString("OPTION", "BEEP", c.value);
        stage->status->magicGauge.value = 40;
        // This update without keys sets the release flag again, which an earlier row with a buzz
        // has cleared. The gauge of 40 then makes the press fall short of the price of 65.
        stage->playerAction.update(p, 0);
        stage->playerAction.update(p, kSub);
        // The buzz takes the release; without it the flag stays set.
        EXPECT_EQ(p.subShotReleased, c.buzz ? 0 : 1) << "BEEP=" << c.value;
    }
}

TEST_F(World, WindSubShotIsTwoFansOfThree) {
    stage->stageFrames = 30;
    stage->status->subWeapon = subweapon::kWind;
    stage->playerAction.update(player(), kSub);
    ASSERT_EQ(stage->myBullets.count, 6);
    int left = 0, right = 0;
    for (MyBullet* s : live(stage->myBullets)) {
        if (s->kind == shotkind::kWindLeft) {
            ++left;
            // Both fans lean 68 units away from straight up: 512 + 68 = 580 towards the left
            // (768), 512 - 68 = 444 towards the right (256).
            EXPECT_EQ(s->angle, 580);
        }
        if (s->kind == shotkind::kWindRight) {
            ++right;
            EXPECT_EQ(s->angle, 444);
        }
    }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 3);
}

TEST_F(World, MagicIsSpentOnARefusedSubShot) {
    stage->status->subWeapon = subweapon::kFire;
    // stageFrames is not raised to 30 here, so the shot is refused, but its price is already paid:
    // 100 - 65 = 35.
    stage->playerAction.update(player(), kSub);
    EXPECT_EQ(stage->myBullets.count, 0);
    EXPECT_EQ(stage->status->magicGauge.value, 35u);
}

TEST_F(World, SwapCyclesTheSubWeaponAlsoWhileDying) {
    PlayerStatus& st = *stage->status;
    st.subWeapon = subweapon::kWind;
    Player& p = player();
    const SubWeapon expected[] = {subweapon::kFire, subweapon::kLightning, subweapon::kWind};
    for (SubWeapon w : expected) {
        // Every update that sees the key swaps once, even in consecutive frames, so a key held
        // down would go on cycling. Three swaps return to the first weapon and leave five ring
        // effects each, 15 in all.
        stage->playerAction.update(p, kSwap);
        EXPECT_EQ(st.subWeapon, w);
    }
    EXPECT_EQ(countId(stage->effects, effectid::kSwapRing), 15u);
    p.deathTimer = 75;
    const int32_t y = p.y;
    // During the death sequence the same update still swaps the weapon and counts the timer down
    // from 75 to 74, but ignores the movement key.
    stage->playerAction.update(p, kSwap | kUp);
    EXPECT_EQ(st.subWeapon, subweapon::kFire);
    EXPECT_EQ(p.y, y) << "no movement during the death sequence";
    EXPECT_EQ(p.deathTimer, 74);
}

TEST_F(World, BombWithAnEmptyStockIsRefusedAndMayBeRetried) {
    PlayerStatus& st = *stage->status;
    Player& p = player();
    st.subWeapon = subweapon::kWind;
    st.bombStock.count = 0;
    // A refusal must leave bombTimer at 0. If it started the timer, the second press below would
    // be blocked although a bomb is then in stock.
    stage->playerAction.update(p, kBomb);
    EXPECT_EQ(stage->bombs.count, 0);
    EXPECT_EQ(p.bombTimer, 0);
    st.bombStock.count = 1;
    stage->playerAction.update(p, kBomb);
    EXPECT_EQ(stage->bombs.count, 1);
    EXPECT_EQ(p.bombTimer, 80);
    EXPECT_EQ(st.bombStock.count, 0u);
    EXPECT_EQ(stage->statistics->noBomb, 0);
    // The wind bomb keeps a pointer to the player so that it can stay on the player's position
    // later.
    EXPECT_EQ(stage->bombs.tail->followed, &p);
}

TEST_F(World, ANewLightningBeamReplacesTheOld) {
    PlayerStatus& st = *stage->status;
    Player& p = player();
    stage->stageFrames = 30;
    st.subWeapon = subweapon::kLightning;
    stage->playerAction.update(p, kSub);
    ASSERT_NE(p.lightning, nullptr);
    MyBullet* first = p.lightning;
    EXPECT_EQ(first->owner, &p);
    // The gauge is filled again so that the second beam cannot fail for lack of magic.
    st.magicGauge.value = 100;
    // The count is taken while the first beam lives. Replacing it has to be silent, unlike the end
    // of a fire shot, which spawns effects. The old beam is gone after the next update, so the
    // checks look at the count and the new beam instead of reading through the old pointer.
    const uint16_t effectsBefore = stage->effects.count;
    stage->playerAction.update(p, kSub);
    EXPECT_EQ(stage->myBullets.count, 1);
    ASSERT_NE(p.lightning, nullptr);
    EXPECT_EQ(p.lightning->kind, shotkind::kLightning);
    EXPECT_EQ(stage->effects.count, effectsBefore) << "the replaced beam spawns nothing";
    stage->playerAction.update(p, kSub | kRight);
    EXPECT_EQ(p.lightning->x, p.x) << "the beam follows the player";
}

TEST_F(World, ReadyRingWhenTheGaugeBecomesEnough) {
    MagicGauge& g = stage->status->magicGauge;
    // enough = 1 with prev = 0 makes this update see the gauge as having just become sufficient;
    // the ring belongs to that change, not to the state itself.
    g.enough = 1;
    g.prev = 0;
    stage->playerAction.update(player(), 0);
    ASSERT_EQ(countId(stage->effects, effectid::kGaugeReady), 1u);
    Effect* ring = nullptr;
    for (Effect* e : live(stage->effects))
        if (e->id == effectid::kGaugeReady) ring = e;
    player().x = px(100);
    EffectWork* kind = findEffectKind(stage->effectKinds, effectid::kGaugeReady);
    // Only the ring is updated here, not the player, so the ring has to fetch the player's new
    // position by itself.
    kind->update(*ring);
    EXPECT_EQ(ring->x, px(100)) << "the ring stays on the player";
}

// --- shots

TEST_F(World, NormalShotLeavesOnlyPastItsSize) {
    stage->stageFrames = 30;
    MyBulletSpawn s;
    // The field is 390 pixels wide and the shot's size is 16, so 390 + 16 = 406 is the last
    // position kept. Positions have 8 fraction bits, and the second shot lies just 1/256 pixel
    // further out.
    s.x = px(406);
    s.y = px(100);
    stage->addMyBullet(s);
    s.x = px(406) + 1;
    stage->addMyBullet(s);
    MyBullet* kept = stage->myBullets.head;
    MyBullet* gone = stage->myBullets.tail;
    stage->myBulletAction.move(*kept);
    stage->myBulletAction.move(*gone);
    EXPECT_EQ(stage->myBullets.count, 1);
    EXPECT_EQ(stage->myBullets.head, kept);
}

TEST_F(World, FireShotExplodesOnlyWhenHit) {
    // Shots are refused before stage frame 30, so every test that places one sets this first.
    stage->stageFrames = 30;
    MyBulletSpawn s;
    s.kind = shotkind::kFire;
    s.x = px(-30);
    s.y = px(100);
    stage->addMyBullet(s);
    stage->myBulletAction.move(*stage->myBullets.tail);
    EXPECT_EQ(stage->myBullets.count, 0);
    EXPECT_EQ(countId(stage->effects, effectid::kBlast), 0u) << "left the field: no explosion";
    s.x = px(195);
    stage->addMyBullet(s);
    // killMyBullet is the way a hit removes a shot. One fire shot turns into six blast shots,
    // while leaving the field in move() above took the silent way.
    stage->killMyBullet(stage->myBullets.tail);
    EXPECT_EQ(stage->myBullets.count, 6);
    for (MyBullet* b : live(stage->myBullets)) EXPECT_EQ(b->kind, shotkind::kFireBlast);
    EXPECT_EQ(countId(stage->effects, effectid::kBlast), 1u);
    EXPECT_EQ(countId(stage->effects, effectid::kExplosionFlame), 2u);
    // A blast lives for one frame.
    for (MyBullet* b : live(stage->myBullets)) stage->myBulletAction.move(*b);
    EXPECT_EQ(stage->myBullets.count, 0);
    // The blasts end without an explosion of their own; otherwise each would set off the next and
    // the chain would not stop.
    EXPECT_EQ(countId(stage->effects, effectid::kBlast), 1u);
}

TEST_F(World, WindShotGrowsAsItFlies) {
    stage->stageFrames = 30;
    MyBulletSpawn s;
    s.kind = shotkind::kWindLeft;
    s.x = px(195);
    s.y = px(400);
    stage->addMyBullet(s);
    MyBullet& shot = *stage->myBullets.tail;
    for (int i = 0; i < 16; ++i) stage->myBulletAction.move(shot);
    EXPECT_EQ(shot.frame, 16u);
    // The hit size has 8 fraction bits and the sheet's size is in whole pixels: 12 * 256 against
    // 12. Both must grow by the same rule, or the drawn shot and the one that hits would differ.
    EXPECT_EQ(shot.hitSize, px(12));
    EXPECT_EQ(sheet::shotSizeInt(shot.kind, shot.frame), 12);
    EXPECT_EQ(shot.damage, 230u);
}

TEST_F(World, LightningBoltsShortenAsTheBeamAges) {
    struct Case {
        const char* name;
        uint32_t frame;
        size_t bolts;
        int32_t length;
    };
    // The bolts together always span 480 pixels: 1 * 480, 2 * 240, 4 * 120. A frame between the
    // steps, such as 5, spawns none.
    const Case cases[] = {{"frame 0", 0, 1, 480}, {"frame 8", 8, 2, 240}, {"frame 24", 24, 4, 120}, {"frame 5", 5, 0, 0}};
    stage->stageFrames = 30;
    for (const Case& c : cases) {
        while (stage->effects.head) stage->killEffect(stage->effects.head);
        MyBulletSpawn s;
        s.kind = shotkind::kLightning;
        s.x = px(195);
        s.y = px(416);
        stage->addMyBullet(s);
        MyBullet& beam = *stage->myBullets.tail;
        // The age is set directly instead of moving the beam that many times, which would also
        // spawn the bolts of the frames before.
        beam.frame = c.frame;
        stage->myBulletAction.move(beam);
        EXPECT_EQ(countId(stage->effects, effectid::kBolt), c.bolts) << c.name;
        // A bolt effect carries its length in angularVelocity. In the row for frame 5 there is no
        // effect, so this loop checks nothing and the length of 0 is only a filler.
        for (Effect* e : live(stage->effects)) EXPECT_EQ(e->angularVelocity, c.length) << c.name;
        stage->killMyBullet(&beam);
    }
}

// --- bombs

TEST_F(World, FireBombThrowsRingsOfBlasts) {
    BombSpawn s;
    s.kind = bombkind::kFire;
    s.x = px(195);
    s.y = px(240);
    stage->addBomb(s);
    Bomb& bomb = *stage->bombs.tail;
    EXPECT_EQ(stage->status->bombStock.count, 1u);
    // Only the bomb itself is updated, not its blasts, so none of them ages or ends and the counts
    // below are everything it has thrown.
    for (int i = 0; i < 8; ++i) stage->bombAction.update(bomb);
    EXPECT_EQ(stage->bombs.count, 1 + 4) << "four blasts at frame 8";
    Bomb* blast = bomb.next;
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->kind, bombkind::kFireBlast);
    EXPECT_EQ(blast->x, px(195));
    // The first point of the ring lies at direction 0, straight below the centre.
    EXPECT_EQ(blast->y, px(240) + 48 * 256) << "48 pixels out";
    EXPECT_EQ(blast->radius, px(64));
    // 8 + 53 = 61 updates, one past the bomb's last frame. The seven rings add up to 4 + 7 + 10 +
    // 14 + 17 + 20 + 24 = 96 blasts. The bomb has removed itself by then, so its reference must
    // not be used any more.
    for (int i = 0; i < 53; ++i) stage->bombAction.update(bomb);
    // Rings at frames 8 to 56 of 4, 7, 10, 14, 17, 20 and 24 points; the bomb ends after frame 60.
    EXPECT_EQ(stage->bombs.count, 96);
    EXPECT_EQ(stage->bombs.head->kind, bombkind::kFireBlast);
}

TEST_F(World, WindBombStaysOnThePlayer) {
    BombSpawn s;
    s.kind = bombkind::kWind;
    s.x = player().x;
    s.y = player().y;
    s.followed = &player();
    stage->addBomb(s);
    Bomb& bomb = *stage->bombs.tail;
    player().x = px(100);
    // The player moved after the bomb was placed. The first update already takes over the new x,
    // and the second brings the two gusts, which turn in opposite directions.
    stage->bombAction.update(bomb);
    EXPECT_EQ(bomb.x, px(100));
    stage->bombAction.update(bomb);
    EXPECT_EQ(stage->bombs.count, 3) << "two gusts at frame 2";
    EXPECT_EQ(bomb.next->kind, bombkind::kWindGust);
    EXPECT_EQ(bomb.next->angularVelocity, 5);
    EXPECT_EQ(bomb.next->next->angularVelocity, -5);
}

TEST_F(World, LightningBombStrikesTheWholeField) {
    BombSpawn s;
    s.kind = bombkind::kLightning;
    s.x = px(195);
    s.y = px(400);
    stage->addBomb(s);
    EXPECT_EQ(stage->bombs.tail->radius, px(480));
    // The strikes appear when the bomb is added, before any update.
    EXPECT_EQ(countId(stage->effects, effectid::kStrike), 16u);
}

// --- enemies

TEST_F(World, EnemyInitBlockValues) {
    Enemy* e = spawnEnemy(11, px(100), px(50));
    EXPECT_EQ(e->life, 5);
    EXPECT_EQ(e->maxLife, 5);
    EXPECT_EQ(e->score, 7);
    EXPECT_EQ(e->graphic, 7);
    EXPECT_EQ(e->hitRadius, px(28));
    EXPECT_EQ(e->flags, 6);
    EXPECT_EQ(e->speed, 512);
    EXPECT_EQ(e->angle, 256 << 8);
    EXPECT_EQ(e->acceleration, 128);
    EXPECT_EQ(e->angularVelocity, 256);
    // The type is the index of the loaded enemy, not its file number. speedGiven says whether
    // speed and angle are meant to be used, since 0 is a valid value for both and could not mean
    // "not given".
    EnemySpawn s;
    s.type = e->type;
    s.speedGiven = 1;
    s.speed = 100;
    s.angle = 5;
    stage->addEnemy(s);
    Enemy* given = stage->enemies.tail;
    EXPECT_EQ(given->speed, 100) << "a given speed replaces the init block's";
    EXPECT_EQ(given->angle, 5);
    EXPECT_EQ(given->acceleration, 128) << "but the acceleration stays";
}

TEST_F(World, WaitZeroAndOneResumeTheNextFrame) {
    Enemy* e = spawnEnemy(13, px(100), px(100));
    struct Step {
        int frame;
        int32_t v0, v1, v2, v3;
    };
    // The variables mark how far the script has come. Waits of 0 and of 1 both resume in the next
    // frame, at frames 2 and 3. The last wait lasts from frame 3 to frame 6, and the row for frame
    // 5 shows that it does not end early.
    const Step steps[] = {{1, 1, 0, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 1, 1, 0}, {5, 1, 1, 1, 0}, {6, 1, 1, 1, 1}};
    // The frame count runs on over the rows with the same enemy, so the rows must stand in
    // ascending order.
    int frame = 0;
    for (const Step& s : steps) {
        while (frame < s.frame) act(*e), ++frame;
        EXPECT_EQ(e->vars[0], s.v0) << "frame " << s.frame;
        EXPECT_EQ(e->vars[1], s.v1) << "frame " << s.frame;
        EXPECT_EQ(e->vars[2], s.v2) << "frame " << s.frame;
        EXPECT_EQ(e->vars[3], s.v3) << "frame " << s.frame;
    }
}

TEST_F(World, BulletsAreAimedFromTheEnemyNotFromTheOffset) {
    Enemy* e = spawnEnemy(12, px(195), px(100));
    act(*e);
    ASSERT_EQ(stage->bullets.count, 1);
    const Bullet& b = *stage->bullets.tail;
    // The bullet starts 100 pixels to the right of the enemy at 195. Aimed from there it would
    // have to lean to the left; the angle of 0 shows that the enemy's own position was used.
    EXPECT_EQ(b.x, px(295));
    EXPECT_EQ(b.angle, 0) << "the player stands straight below the enemy";
    EXPECT_EQ(e->aimMode, aimmode::kPlayer);
}

TEST_F(World, StatementValues) {
    Enemy* e = spawnEnemy(22, px(195), px(100));
    act(*e);
    ASSERT_EQ(stage->bullets.count, 2);
    const Bullet& ordered = *stage->bullets.head;
    EXPECT_EQ(ordered.speed, 512);
    // An order aims each bullet from where the bullet is, not from the enemy.
    const int32_t fromBullet = script::directionAngle(int64_t{player().x} - ordered.x, int64_t{player().y} - ordered.y);
    // This makes sure that the two aims differ here. If the angle from the bullet were 0 as well,
    // the next check could not tell them apart.
    EXPECT_NE(fromBullet, 0);
    EXPECT_EQ(ordered.angle, fromBullet << 8);
    EXPECT_EQ(stage->bullets.tail->shiftFrame, 0xffffff) << "a negative time is a frame never reached";
    EXPECT_EQ(stage->bullets.tail->speedMode, 1);
    EXPECT_EQ(e->flags, 5) << "the low 8 bits of the raw value";
    ASSERT_EQ(stage->items.count, 1);
    EXPECT_EQ(stage->items.tail->x, e->x);
    EXPECT_EQ(stage->items.tail->id, 16);
}

TEST_F(World, ChildrenAreOrderedAndOrphaned) {
    Enemy* parent = spawnEnemy(14, px(195), px(100));
    act(*parent);
    ASSERT_EQ(stage->enemies.count, 3);
    std::vector<Enemy*> children;
    // The children are collected now because killEnemy cuts the sibling links, after which the
    // chain can no longer be walked.
    for (Enemy* c = parent->firstChild; c; c = c->nextSibling) children.push_back(c);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->x, px(185)) << "new children go to the head";
    act(*parent);
    for (Enemy* c : children) {
        EXPECT_EQ(c->aimMode, aimmode::kPlayer) << "aim point gives the children mode 1";
        EXPECT_EQ(c->aimX, player().x);
        EXPECT_EQ(c->aimY, player().y);
        EXPECT_EQ(c->speed, 256);
    }
    // The children outlive their parent, so the collected pointers stay valid. Their links to the
    // parent and to each other must be gone, or they would lead to a removed enemy.
    stage->killEnemy(parent);
    for (Enemy* c : children) {
        EXPECT_EQ(c->parent, nullptr);
        EXPECT_EQ(c->nextSibling, nullptr);
    }
    EXPECT_EQ(stage->enemies.count, 2);
}

TEST_F(World, OrderedChildrenVanish) {
    Enemy* parent = spawnEnemy(14, px(195), px(100));
    act(*parent);
    std::vector<Enemy*> children;
    for (Enemy* c = parent->firstChild; c; c = c->nextSibling) children.push_back(c);
    ASSERT_EQ(children.size(), 2u);
    act(*parent);
    // The script gives the vanish order in the third update. The check after the second shows that
    // the children do not go earlier for some other reason.
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->vanished, 0) << "child " << i << " before the order";
    const size_t explosions = countId(stage->effects, effectid::kExplosion);
    act(*parent);
    // Vanishing first sets a flag and leaves the enemy in place, which is why the children can
    // still be read here.
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->vanished, 1) << "child " << i;
    EXPECT_EQ(parent->vanished, 0) << "the order leaves the parent";
    EXPECT_EQ(countId(stage->effects, effectid::kExplosion), explosions + 2) << "each child leaves its explosion";
}

TEST_F(World, VanishKeepsThePcOnTheStatement) {
    Enemy* e = spawnEnemy(15, px(195), px(100));
    act(*e);
    EXPECT_EQ(e->vanished, 1);
    EXPECT_EQ(e->vars[0], 1);
    const uint16_t pc = e->pc;
    // The script counter stays on the vanish statement itself instead of moving past it, so the
    // statements after it are not run.
    EXPECT_EQ(stage->enemyTypes[e->type]->program[pc].op, 0x3808u);
    EXPECT_EQ(countId(stage->effects, effectid::kExplosion), 1u);
}

TEST_F(World, DestructRunsOnlyWhenThePlayerDestroysTheEnemy) {
    Enemy* escaped = spawnEnemy(19, px(195), px(-100));
    // The enemy stands 100 pixels above the field, so its own update removes it as escaped,
    // without item or explosion.
    act(*escaped);
    EXPECT_EQ(stage->enemies.count, 0) << "left the field";
    EXPECT_EQ(stage->items.count, 0);
    EXPECT_EQ(countId(stage->effects, effectid::kExplosion), 0u);
    EXPECT_EQ(stage->statistics->enemiesEscaped, 1u);

    Enemy* shot = spawnEnemy(19, px(195), px(100));
    // killEnemy looks at this flag to tell a kill by the player from any other removal, so it must
    // be set before the call.
    shot->killedByPlayer = 1;
    stage->killEnemy(shot);
    ASSERT_EQ(stage->items.count, 1);
    EXPECT_EQ(stage->items.tail->id, 48);
    EXPECT_EQ(stage->items.tail->x, px(50)) << "an item's position is absolute";
    EXPECT_EQ(stage->items.tail->y, px(60));
    EXPECT_EQ(countId(stage->effects, effectid::kExplosion), 1u);
    EXPECT_EQ(stage->statistics->enemiesEscaped, 1u);
}

TEST_F(World, AnEnemysFieldMarginFollowsItsTypeIndexNotItsGraphic) {
    // Types are numbered in the order they are loaded. Seven files before enemy 20 give it index
    // 7, and the test depends on that.
    for (uint16_t number : {10, 11, 12, 13, 14, 15, 19}) enemyType(number);
    // Type index 7 has the 28-pixel size, so the margin is 56 pixels; graphic 1 alone would give 28.
    Enemy* e = spawnEnemy(20, px(195), px(-40));
    ASSERT_EQ(e->type, 7);
    // At -40 the enemy is beyond the 28 pixels its graphic would allow but within the 56 of its
    // type index, so it must stay. At -57 it is outside both.
    act(*e);
    EXPECT_EQ(stage->enemies.count, 1);
    e->y = px(-57);
    act(*e);
    EXPECT_EQ(stage->enemies.count, 0);
}

TEST_F(World, ScriptFaultsNameTheRoutineAndTheCell) {
    struct Case {
        const char* name;
        uint16_t number;
        std::string message;
    };
    const Case cases[] = {
        {"unknown statement", 16, "enemy::action pos=5, 0x3901"},
    };
    for (const Case& c : cases) {
        Enemy* e = spawnEnemy(c.number, px(195), px(100));
        try {
            act(*e);
            // ADD_FAILURE notes the error and goes on with the row's clean-up; FAIL would leave
            // the test function here.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const VKT::CExceptionCode& x) {
            EXPECT_EQ(x.getMessage(), c.message) << c.name;
        }
        // Checked before the enemy is removed, so that the count shows only what the script did up
        // to the fault.
        EXPECT_EQ(stage->effects.count, 0) << c.name << ": nothing was spawned";
        stage->killEnemy(e);
    }
}

TEST_F(World, ALoopWithoutWaitIsStopped) {
    Enemy* e = spawnEnemy(17, px(195), px(100));
    try {
        // A script that never waits would keep this call from returning, so the routine has to
        // give up with an exception by itself.
        act(*e);
        FAIL() << "no exception";
    } catch (const VKT::CExceptionCode& x) {
        // rfind with position 0 tests only whether the text starts this way. The cell number is
        // left open, since it depends on where in the loop the limit strikes.
        EXPECT_EQ(x.getMessage().rfind("enemy::action pos=", 0), 0u) << x.getMessage();
    }
}

TEST_F(World, AMissingEnemyFileIsAScriptError) {
    try {
        enemyType(99);
        FAIL() << "no exception";
    } catch (const VKT::CExceptionCode& x) {
        // The number is padded to five digits, 99 to 00099. The text is compared byte by byte, so
        // the encoding of this source has to match that of the message.
        EXPECT_EQ(x.getMessage(), "error@LoadEnemy  敵データファイルが無い ./dat/00099.kve");
    }
}

TEST_F(World, EnemiesAreLoadedOncePerFile) {
    EXPECT_EQ(enemyType(10), enemyType(10));
    EXPECT_EQ(stage->enemyTypes.size(), 1u);
}

// --- bosses

TEST_F(World, BossWithoutPhasesLeavesInItsFirstUpdate) {
    Boss& b = spawnBoss(101, px(100), px(80));
    // The boss is gone after this call, so the checks below use the spawn position and not the
    // reference.
    stage->bossTypes[b.type]->action(b);
    EXPECT_EQ(stage->bosses.count, 0);
    ASSERT_EQ(countId(stage->effects, effectid::kBossDefeat), 1u);
    EXPECT_EQ(stage->effects.tail->parameter, 24);
    EXPECT_EQ(stage->effects.tail->x, px(100));
}

TEST_F(World, BossPhasesFollowTheirBodies) {
    // This enemy is spawned first so that the list is not empty. With the body alone, head and
    // tail would be the same and its place would show nothing.
    Enemy* other = spawnEnemy(10, px(50), px(50));
    Boss& b = spawnBoss(100, px(195), px(80));
    BossData& data = *stage->bossTypes[b.type];
    data.action(b);
    ASSERT_NE(b.body, nullptr);
    EXPECT_EQ(stage->enemies.head, b.body) << "a body stands at the head of the enemy list";
    EXPECT_EQ(stage->enemies.tail, other);
    // The first update only creates the body; the bar starts to grow in the second.
    EXPECT_EQ(data.barGrowth, 0.0f);
    data.action(b);
    EXPECT_EQ(data.barGrowth, 3.0f);
    b.body->x = px(150);
    data.action(b);
    EXPECT_EQ(b.x, px(150)) << "the boss follows its body";
    Enemy* first = b.body;
    stage->killEnemy(first);
    // Removing the body clears the boss's pointer to it. The next update takes the null as the end
    // of the phase and starts the next one at the boss's present place, 150, not where it was
    // spawned.
    EXPECT_EQ(b.body, nullptr);
    data.action(b);
    ASSERT_NE(b.body, nullptr);
    EXPECT_EQ(b.body->life, 1) << "the second phase";
    EXPECT_EQ(b.body->x, px(150));
    stage->killEnemy(b.body);
    // No phase is left after the second, so this update removes the boss.
    data.action(b);
    EXPECT_EQ(stage->bosses.count, 0);
}

// --- effects

TEST_F(World, EffectsOfADeadOwnerLiveOnAlone) {
    Enemy* e = spawnEnemy(20, px(195), px(100));
    act(*e);
    Effect* charge = e->firstEffect;
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->id, effectid::kLaserCharge);
    EffectWork* kind = findEffectKind(stage->effectKinds, charge->id);
    kind->update(*charge);
    // While the owner lives the effect holds at frame 0, however often it is updated. Once the
    // owner is gone the pointer is null and the ageing starts: 27 updates keep it and the 28th
    // removes it.
    EXPECT_EQ(charge->frame, 0u) << "it does not age while the owner lives";
    stage->killEnemy(e);
    EXPECT_EQ(charge->owner, nullptr);
    for (int i = 0; i < 27; ++i) kind->update(*charge);
    EXPECT_EQ(countId(stage->effects, effectid::kLaserCharge), 1u);
    kind->update(*charge);
    EXPECT_EQ(countId(stage->effects, effectid::kLaserCharge), 0u) << "it fades out 27 frames after its lifetime";
}

TEST_F(World, EffectIdsThatAKindCanDraw) {
    struct Case {
        uint16_t id;
        bool handled;
    };
    // Most rows sit in pairs on the two sides of a range's end: 1286 and 1287, 1539 and 1540, 2303
    // and 2304. A limit that is off by one changes one of them.
    const Case cases[] = {{0, true},     {1286, true},  {1287, false}, {1535, false}, {1539, true}, {1540, false},
                          {1792, true},  {1793, false}, {2303, true},  {2304, false}, {912, true},  {256, true}};
    for (const Case& c : cases) EXPECT_EQ(stage->effectIdHandled(c.id), c.handled) << c.id;
}
