// The quads the actors write for the object passes: where each corner lies (whole-pixel centres,
// turned squares, the beam, the witch's pose and shake, the bombs' spin), in field pixels.
#include <filesystem>
#include <functional>

#include "DrawFixture.h"
#include "stage/actors/Bomb.h"
#include "stage/actors/BossData.h"
#include "stage/actors/Bullet.h"
#include "stage/actors/EnemyData.h"
#include "stage/actors/Item.h"
#include "stage/actors/Laser.h"
#include "stage/actors/MyBullet.h"
#include "stage/actors/Player.h"
#include "stage/sheets/Sheets.h"
#include "support/TestSupport.h"

namespace {

// An empty enemy or boss script: the type only needs to exist.
void writeEmptyScript(const char* name) {
    const uint32_t words[] = {0x2000, 0x0201, 0x0203, 0x2001, 0x0201};
    std::filesystem::create_directories("dat");
    testsupport::writeFile(name, std::string(reinterpret_cast<const char*>(words), sizeof words));
}

// The stage sheets are created once the device fixture is up and released before it goes down, so
// they exist only while there is a device.
class ActorQuadTest : public drawtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        sheets::createStageSheets();
    }
    void TearDown() override {
        sheets::releaseStageSheets();
        DeviceTest::TearDown();
    }
};

// Marks a texture coordinate that a case does not check. The coordinates checked here lie between
// 0 and 1, so -1 cannot be mistaken for one of them.
constexpr float kAnyV = -1;

// One quad to build and what is expected of it. The corners are named by vertex and not by place
// on the screen, so a turn shows as corners that have changed places: after half a turn vertex 0
// is at the bottom right.
struct Case {
    const char* name;
    std::function<void(ScreenVertex*)> build;
    float corners[4][2]; // vertices 0 (top left), 1 (bottom left), 2 (top right), 4 (bottom right)
    uint32_t colour;
    float top = kAnyV, bottom = kAnyV; // v of vertex 0 and of vertex 1, when the case is about them
};

// Builds each case's six vertices and compares them. The quad is two triangles, 0-1-2 and 3-4-5,
// in which 3 repeats vertex 1 and 5 repeats vertex 2; that leaves four corners to state.
void check(const Case* cases, size_t n) {
    static constexpr int corner[4] = {0, 1, 2, 4};
    for (size_t c = 0; c < n; ++c) {
        const Case& k = cases[c];
        ScreenVertex q[6];
        // Every vertex starts opaque black, so the vertices hold defined values and a case
        // expecting 0xff000000 also passes when build leaves the colour alone.
        for (ScreenVertex& v : q) v = ScreenVertex{0, 0, 0, 1, 0xff000000u, 0, 0};
        k.build(q);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[corner[i]].x, k.corners[i][0], 0.05) << k.name << ", vertex " << corner[i];
            EXPECT_NEAR(q[corner[i]].y, k.corners[i][1], 0.05) << k.name << ", vertex " << corner[i];
            EXPECT_EQ(q[corner[i]].diffuse, k.colour) << k.name << ", vertex " << corner[i];
        }
        // The repeated corners are compared exactly, without the tolerance used above, because the
        // two triangles must meet along their shared edge.
        EXPECT_EQ(q[3].x, q[1].x) << k.name;
        EXPECT_EQ(q[3].y, q[1].y) << k.name;
        EXPECT_EQ(q[5].x, q[2].x) << k.name;
        EXPECT_EQ(q[5].y, q[2].y) << k.name;
        if (k.top != kAnyV) {
            EXPECT_FLOAT_EQ(q[0].v, k.top) << k.name;
        }
        if (k.bottom != kAnyV) {
            EXPECT_FLOAT_EQ(q[1].v, k.bottom) << k.name;
        }
    }
}

TEST_F(ActorQuadTest, SpritesOfTheEnemySideAndTheirTurns) {
    writeEmptyScript("dat/00001.kve");
    EnemyTable table;
    const EnemyData enemies(1, table);
    BulletAction bullets;
    ItemAction items;
    LaserAction lasers;
    // The returned function runs later, inside check, so type and speed are captured by value. The
    // action is captured by reference and has to live until then.
    auto bullet = [&](uint16_t type, int32_t speed) {
        return [&bullets, type, speed](ScreenVertex* q) {
            Bullet b;
            // Positions are in 1/256 pixel: 100 * 256 is pixel 100, and the square from 88 to 112
            // is 24 pixels wide around it.
            b.type = type, b.frame = 10, b.speed = speed, b.x = 100 * 256, b.y = 100 * 256;
            bullets.buildVertices(b, q);
        };
    };
    auto item = [&](int32_t frame) {
        return [&items, frame](ScreenVertex* q) {
            Item i;
            // The item turns about its centre at (50, 60). A quarter turn in 16 frames is 1/64
            // turn a frame, and it brings vertex 0 from the top left to the bottom left.
            i.frame = frame, i.x = 50 * 256, i.y = 60 * 256;
            items.buildVertices(i, q);
        };
    };
    auto laser = [&](int32_t direction) {
        return [&lasers, direction](ScreenVertex* q) {
            Laser l;
            // The width counts to each side of the axis, so 4 pixels give a beam from x 96 to 104.
            // It starts at the laser's position and is 570 pixels long, from y 50 to 620. The
            // direction has 1024 << 8 to a full turn, so 256 << 8 points right and the beam ends
            // at x 670.
            l.x = 100 * 256, l.y = 50 * 256, l.width = 4 * 256, l.direction = direction;
            lasers.buildVertices(l, q);
        };
    };
    // The enemy case shows halves rounding up: 10.5 becomes 11 and 19.5 becomes 20, and 14 pixels
    // to each side give x from -3 to 25 and y from 6 to 34.
    const Case cases[] = {
        {"an enemy sits on its whole-pixel position",
         [&enemies](ScreenVertex* q) {
             Enemy e;
             e.graphic = 1, e.frame = 8, e.x = 2688, e.y = 4992; // 10.5 and 19.5 pixels
             enemies.buildVertices(e, q);
         },
         {{-3, 6}, {-3, 34}, {25, 6}, {25, 34}},
         0xff000000u},
        {"a round bullet is an upright square", bullet(12, 256), {{88, 88}, {88, 112}, {112, 88}, {112, 112}}, 0xff000000u},
        {"a pointed bullet moving on turns half a turn", bullet(35, 256),
         {{112, 112}, {112, 88}, {88, 112}, {88, 88}}, 0xff000000u},
        {"a pointed bullet with a negative speed does not", bullet(35, -256),
         {{88, 88}, {88, 112}, {112, 88}, {112, 112}}, 0xff000000u},
        {"a new item is upright", item(0), {{38, 48}, {38, 72}, {62, 48}, {62, 72}}, 0xff000000u},
        {"an item turns a quarter in 16 frames", item(16), {{38, 72}, {62, 72}, {38, 48}, {62, 48}}, 0xff000000u},
        {"a beam straight down", laser(0), {{96, 50}, {104, 50}, {96, 620}, {104, 620}}, 0xff000000u},
        {"a beam a quarter turn on", laser(256 << 8), {{100, 54}, {100, 46}, {670, 54}, {670, 46}}, 0xff000000u},
    };
    check(cases, std::size(cases));
}

TEST_F(ActorQuadTest, ABossLeansWithItsBodysSidewaysSpeed) {
    writeEmptyScript("dat/00010.kvb");
    writeEmptyScript("dat/00060.kvb");
    EnemyTable enemies;
    ScriptNumberMap map;
    BossData rival(10, enemies, map), moon(60, enemies, map);
    rival.texture = std::make_shared<BossTexture>(rival.group());
    moon.texture = std::make_shared<BossTexture>(moon.group());
    auto body = [](const BossData& data, int32_t speed, int32_t angle) {
        return [&data, speed, angle](ScreenVertex* q) {
            Enemy e;
            // Angle 256 << 8 points right and 768 << 8 left, so the whole speed goes sideways
            // here. 256 is one pixel a frame, the least that makes a boss lean; 255 still shows
            // the upright row.
            e.graphic = 1, e.x = 195 * 256, e.y = 100 * 256, e.speed = speed, e.angle = angle;
            data.draw(e, q);
        };
    };
    // 48 pixels square around the body at (195, 100). The moon's large cells are 96 pixels square
    // around the same point and cover half the texture's height instead of a quarter.
    const float square[4][2] = {{171, 76}, {171, 124}, {219, 76}, {219, 124}};
    Case cases[] = {
        {"one pixel a frame to the right leans right", body(rival, 256, 256 << 8), {}, 0xff000000u, 0.5f, 0.75f},
        {"just under one pixel keeps its own picture", body(rival, 255, 256 << 8), {}, 0xff000000u, 0, 0.25f},
        {"one pixel a frame to the left leans left", body(rival, 256, 768 << 8), {}, 0xff000000u, 0.25f, 0.5f},
        {"the moon always takes the large cells", body(moon, 256, 256 << 8),
         {{147, 52}, {147, 148}, {243, 52}, {243, 148}}, 0xff000000u, 0, 0.5f},
    };
    // The first three cases leave their corners empty and share this square. The loop stops before
    // the fourth, whose own corners it would overwrite. The 4 by 2 array is copied as 8 floats in
    // a row.
    for (int c = 0; c < 3; ++c) std::copy(&square[0][0], &square[0][0] + 8, &cases[c].corners[0][0]);
    check(cases, std::size(cases));
}

TEST_F(ActorQuadTest, TheWitchHerShotsAndHerBombs) {
    PlayerAction witch;
    MyBulletAction shots;
    BombAction bombs;
    // The fields that choose the witch's picture, shake and colour. Direction has 1024 steps to a
    // turn: 256 is right, 512 up and 768 left. A bomb timer wins over the direction, as the
    // bombing case also moves right but shows the last row.
    struct Pose {
        uint32_t frame, direction;
        uint16_t deathTimer, invulnerableTimer, bombTimer;
    };
    auto player = [&](Pose pose) {
        return [&witch, pose](ScreenVertex* q) {
            Player p;
            p.x = 100 * 256, p.y = 200 * 256;
            p.frame = pose.frame, p.direction = pose.direction, p.deathTimer = pose.deathTimer;
            p.invulnerableTimer = pose.invulnerableTimer, p.bombTimer = pose.bombTimer;
            witch.draw(p, q);
        };
    };
    auto shot = [&](uint16_t kind, uint32_t frame) {
        return [&shots, kind, frame](ScreenVertex* q) {
            MyBullet s;
            // The shot kinds hang differently on this point: the normal shot is 32 pixels square
            // around it, the fire shot is 48 square with its centre 8 pixels lower, and the beam
            // stands on it and reaches 480 pixels up.
            s.kind = kind, s.frame = frame, s.x = 100 * 256, s.y = 300 * 256;
            shots.draw(s, q);
        };
    };
    auto bomb = [&](uint16_t kind, uint32_t frame, int32_t angularVelocity) {
        return [&bombs, kind, frame, angularVelocity](ScreenVertex* q) {
            Bomb b;
            // A gust has made 2/16 of a turn by frame 2. Half its side is 32, so its corners lie
            // 32 * 1.414 = 45.25 pixels straight left, below, above and right of the centre. A
            // positive angular velocity sends vertex 0 to the top instead of the left.
            b.kind = kind, b.frame = frame, b.angularVelocity = angularVelocity, b.x = 100 * 256, b.y = 100 * 256;
            bombs.buildVertices(b, q);
        };
    };
    // The witch is drawn 12 pixels below her position, 64 pixels square.
    const Case cases[] = {
        {"standing still", player({0, 0, 0, 0, 0}), {{68, 180}, {68, 244}, {132, 180}, {132, 244}}, 0xff000000u, 0, 0.25f},
        {"a miss shakes her right on bit 2", player({4, 0, 1, 0, 0}), {{69, 180}, {69, 244}, {133, 180}, {133, 244}},
         0xff000000u},
        {"and left otherwise", player({0, 0, 1, 0, 0}), {{67, 180}, {67, 244}, {131, 180}, {131, 244}}, 0xff000000u},
        {"moving right", player({0, 256, 0, 0, 0}), {{68, 180}, {68, 244}, {132, 180}, {132, 244}}, 0xff000000u, 0.5f,
         0.75f},
        {"moving left", player({0, 768, 0, 0, 0}), {{68, 180}, {68, 244}, {132, 180}, {132, 244}}, 0xff000000u, 0.25f,
         0.5f},
        {"straight up is still", player({0, 512, 0, 0, 0}), {{68, 180}, {68, 244}, {132, 180}, {132, 244}}, 0xff000000u,
         0, 0.25f},
        {"bombing", player({0, 256, 0, 0, 1}), {{68, 180}, {68, 244}, {132, 180}, {132, 244}}, 0xff000000u, 0.75f, 1.0f},
        {"invulnerable blinks translucent", player({0, 0, 0, 2, 0}), {{68, 180}, {68, 244}, {132, 180}, {132, 244}},
         0x40808080u},
        {"a normal shot", shot(shotkind::kNormal, 3), {{84, 284}, {84, 316}, {116, 284}, {116, 316}}, 0xff102050u},
        {"the fire shot trails below its centre", shot(shotkind::kFire, 0), {{76, 284}, {76, 332}, {124, 284}, {124, 332}},
         0xff000000u},
        {"the beam reaches above the field", shot(shotkind::kLightning, 5),
         {{88, -180}, {88, 300}, {112, -180}, {112, 300}}, 0xff000000u},
        {"the fire blast is invisible", bomb(bombkind::kFireBlast, 3, 0), {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, 0u},
        {"a gust turns a sixteenth a frame", bomb(bombkind::kWindGust, 2, 0),
         {{54.75f, 100}, {100, 145.25f}, {100, 54.75f}, {145.25f, 100}}, 0xff000000u},
        {"the other way with a positive angular velocity", bomb(bombkind::kWindGust, 2, 1),
         {{100, 54.75f}, {54.75f, 100}, {145.25f, 100}, {100, 145.25f}}, 0xff000000u},
        {"the fire bomb shrinks and fades by 4", bomb(bombkind::kFire, 16, 0),
         {{-53.58f, 253.58f}, {253.58f, 253.58f}, {-53.58f, -53.58f}, {253.58f, -53.58f}}, 0xbfffffffu},
        {"the wind bomb stops shrinking at its size and fades by 3", bomb(bombkind::kWind, 40, 0),
         {{167.88f, 100}, {100, 32.12f}, {100, 167.88f}, {32.12f, 100}}, 0x87ffffffu},
        {"the lightning bomb fades by 8", bomb(bombkind::kLightning, 16, 0),
         {{-5.58f, 205.58f}, {205.58f, 205.58f}, {-5.58f, -5.58f}, {205.58f, -5.58f}}, 0x7fffffffu},
    };
    check(cases, std::size(cases));
}

} // namespace
