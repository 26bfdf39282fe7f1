// The object passes of a stage frame on the recording device: order, textures, blend states,
// vertex counts and a few vertices of a small world; empty pools; passes larger than the array.
#include <filesystem>

#include "DrawFixture.h"
#include "stage/draw/ObjectPasses.h"
#include "stage/sheets/Sheets.h"
#include "support/TestSupport.h"

namespace {

using host::HeadlessGpu;

// Links records into a live list in the order given.
template <class T>
const T* chain(std::vector<T*> records) {
    // Both links of every record are overwritten, so records can be chained again in another order
    // or without their old neighbours. The list points at the caller's records and does not own
    // them; they have to outlive the draw.
    for (size_t i = 0; i < records.size(); ++i) {
        records[i]->prev = i ? records[i - 1] : nullptr;
        records[i]->next = i + 1 < records.size() ? records[i + 1] : nullptr;
    }
    return records.empty() ? nullptr : records.front();
}

// An empty enemy or boss script: the types only need to exist.
void writeEmptyScript(const char* name) {
    const uint32_t words[] = {0x2000, 0x0201, 0x0203, 0x2001, 0x0201};
    std::filesystem::create_directories("dat");
    // The length is passed along because the words contain zero bytes, at which a plain C string
    // would end.
    testsupport::writeFile(name, std::string(reinterpret_cast<const char*>(words), sizeof words));
}

// The scene is a set of pointers to the fixture's actions, type tables, player and effect kinds,
// plus the heads of the live lists. SetUp fills in everything but the lists, whose null heads
// stand for empty pools; a test links its own records, calls draw() and reads the device's record.
class ObjectPassTest : public drawtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Sheets and effect kinds hold device textures, so they come after the base SetUp has made
        // the device.
        sheets::createStageSheets();
        createEffectKinds(effectKinds);
        writeEmptyScript("dat/00001.kve");
        writeEmptyScript("dat/00010.kvb");
        // The scripts are written first so that the types can be built from them, and the enemy
        // table is filled before the boss type, which takes it as an argument.
        enemyTypes.push_back(std::make_unique<EnemyData>(1, enemyTypes));
        ScriptNumberMap map;
        bossTypes.push_back(std::make_unique<BossData>(10, enemyTypes, map));

        scene.laserAction = &laserAction;
        scene.myBulletAction = &myBulletAction;
        scene.bombAction = &bombAction;
        scene.itemAction = &itemAction;
        scene.playerAction = &playerAction;
        scene.bulletAction = &bulletAction;
        scene.enemyTypes = &enemyTypes;
        scene.bossTypes = &bossTypes;
        scene.effectKinds = &effectKinds;
        scene.player = &player;
        player.x = 195 * 256, player.y = 416 * 256;
        // Drops what loading recorded. The test of the empty world counts render state calls from
        // here and expects none.
        drawtest::gpu().clearRecord();
    }
    void TearDown() override {
        // Emptied by hand because members are destroyed only after TearDown, when the device is
        // already gone. The base TearDown therefore comes last.
        effectKinds.clear();
        bossTypes.clear();
        sheets::releaseStageSheets();
        DeviceTest::TearDown();
    }

    void draw(uint32_t capacity = 12288) {
        // The array is refilled on each call, so no vertices of an earlier draw are left in it.
        // The capacity is also the bound given to objects::draw, and a small one forces a pass to
        // be split.
        vertices.assign(capacity, ScreenVertex{0, 0, 0, 1, 0xff000000, 0, 0});
        objects::draw(scene, vertices.data(), capacity);
    }

    objects::Scene scene;
    LaserAction laserAction;
    MyBulletAction myBulletAction;
    BombAction bombAction;
    ItemAction itemAction;
    PlayerAction playerAction;
    BulletAction bulletAction;
    EnemyTable enemyTypes;
    BossTable bossTypes;
    EffectKindList effectKinds;
    Player player;
    std::vector<ScreenVertex> vertices;
};

TEST_F(ObjectPassTest, OneOfEachKindInTheLayeringOrder) {
    Laser laser;
    laser.x = 100 * 256, laser.y = 50 * 256, laser.width = 4 * 256;
    Enemy body, minion;
    body.graphic = 1, body.x = 195 * 256, body.y = 100 * 256, body.frame = 20;
    minion.graphic = 2, minion.x = 60 * 256, minion.y = 80 * 256, minion.frame = 20;
    Boss boss;
    // The boss's body is also in the enemy list. It must appear once, in the boss's draw, which is
    // why the enemy pass below expects 6 vertices and not 12.
    boss.body = &body;
    MyBullet shot;
    shot.x = 195 * 256, shot.y = 300 * 256;
    Effect blast, sparkle;
    blast.id = 256, blast.x = 120 * 256, blast.y = 200 * 256;
    sparkle.id = 1280, sparkle.x = 130 * 256, sparkle.y = 210 * 256, sparkle.parameter = 0x55FF55;
    Bomb bomb;
    bomb.kind = 4, bomb.x = 195 * 256, bomb.y = 400 * 256;
    Item item;
    item.x = 50 * 256, item.y = 60 * 256;
    Bullet bullet;
    bullet.type = 12, bullet.frame = 10, bullet.x = 200 * 256, bullet.y = 200 * 256;
    scene.lasers = chain<Laser>({&laser});
    scene.bosses = chain<Boss>({&boss});
    scene.enemies = chain<Enemy>({&body, &minion});
    scene.shots = chain<MyBullet>({&shot});
    // The sparkle is linked first but expected second: effects are drawn kind by kind, not in list
    // order.
    scene.effects = chain<Effect>({&sparkle, &blast});
    scene.bombs = chain<Bomb>({&bomb});
    scene.items = chain<Item>({&item});
    scene.bullets = chain<Bullet>({&bullet});

    host::Gpu& device = *singleton<CDG>::get()->device;
    // A known starting blend. Passes that leave it alone record 6, inverse source alpha, as their
    // destination; only the explosions switch to 2, one, which adds their colour to what lies
    // below.
    device.setRenderState(host::rs::SrcBlend, host::blend::SrcAlpha);
    device.setRenderState(host::rs::DestBlend, host::blend::InvSrcAlpha);
    draw();

    // A boss type without a texture gives null here. The check for a non-null texture in the loop
    // then fails, where comparing null with null would pass.
    const host::Texture* bossSheet = bossTypes[0]->texture ? bossTypes[0]->texture->deviceTexture() : nullptr;
    struct Expected {
        const char* name;
        const host::Texture* texture;
        uint32_t vertices;
        uint32_t destBlend;
    };
    const Expected expected[] = {
        {"laser", singleton<LaserTexture>::get()->deviceTexture(), 6, 6},
        {"boss", bossSheet, 6, 6},
        {"enemies but the body", singleton<EnemyTexture>::get()->deviceTexture(), 6, 6},
        {"player shots", singleton<MyBulletTexture>::get()->deviceTexture(), 6, 6},
        {"explosions, additive", effectKinds[0]->texture->texture, 6, 2},
        {"sparkles, alpha blended", effectKinds[5]->texture->texture, 6, 6},
        {"bombs", singleton<BombTexture>::get()->deviceTexture(), 6, 6},
        {"items", singleton<ItemTexture>::get()->deviceTexture(), 6, 6},
        {"the witch", singleton<PlayerTexture>::get()->deviceTexture(), 6, 6},
        {"enemy bullets", singleton<BulletTexture>::get()->deviceTexture(), 6, 6},
    };
    const auto& draws = drawtest::gpu().draws;
    // Stops the test on a mismatch, since the loop and the vertex checks after it index both lists
    // up to 9.
    ASSERT_EQ(draws.size(), std::size(expected));
    for (size_t i = 0; i < draws.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(draws[i].type, host::Primitive::TriangleList) << e.name;
        EXPECT_NE(draws[i].texture, nullptr) << e.name;
        EXPECT_EQ(draws[i].texture, e.texture) << e.name;
        EXPECT_EQ(draws[i].vertexCount, e.vertices) << e.name;
        EXPECT_EQ(draws[i].stride, 28u) << e.name;
        EXPECT_EQ(draws[i].renderState(host::rs::SrcBlend), host::blend::SrcAlpha) << e.name;
        EXPECT_EQ(draws[i].renderState(host::rs::DestBlend), e.destBlend) << e.name;
    }
    // Sprites are built in field pixels and drawn 20 pixels right.
    const ScreenVertex bulletCorner = vertex(draws[9], 0);
    EXPECT_FLOAT_EQ(bulletCorner.x, 200 - 12 + 20);
    EXPECT_FLOAT_EQ(bulletCorner.y, 200 - 12);
    EXPECT_EQ(bulletCorner.diffuse, 0xff000000u);
    const ScreenVertex witch = vertex(draws[8], 4);
    // Vertex 4 is the corner opposite vertex 0. The witch stands at (195, 416) with a half size of
    // 32 and is drawn 20 right and 12 down, so it lies at (247, 460).
    EXPECT_FLOAT_EQ(witch.x, 195 + 32 + 20);
    EXPECT_FLOAT_EQ(witch.y, 416 + 12 + 32);
    const ScreenVertex minionCorner = vertex(draws[2], 0);
    // The half size is 14 here and 24 for the boss, so the left edges are at 66 and 191.
    EXPECT_FLOAT_EQ(minionCorner.x, 60 - 14 + 20);
    EXPECT_FLOAT_EQ(minionCorner.y, 80 - 14);
    const ScreenVertex bossCorner = vertex(draws[1], 0);
    EXPECT_FLOAT_EQ(bossCorner.x, 195 - 24 + 20);
    const ScreenVertex sparkleCorner = vertex(draws[5], 0);
    EXPECT_EQ(sparkleCorner.diffuse, 0xFF55FF55u);
    // The beam starts at its origin, its half width either side, and reaches 570 pixels on.
    const ScreenVertex laserCorner = vertex(draws[0], 0);
    EXPECT_FLOAT_EQ(laserCorner.x, 100 - 4 + 20);
    EXPECT_FLOAT_EQ(laserCorner.y, 50);
    // Vertex 2 is at the far end of the beam: 50 + 570 = 620.
    EXPECT_FLOAT_EQ(vertex(draws[0], 2).y, 50 + 570);

    // The blend states are back as they were.
    EXPECT_EQ(device.getRenderState(host::rs::SrcBlend), host::blend::SrcAlpha);
    EXPECT_EQ(device.getRenderState(host::rs::DestBlend), host::blend::InvSrcAlpha);
}

TEST_F(ObjectPassTest, BlendStatesComeBackEvenWhenTheyWereOdd) {
    Effect blast;
    blast.id = 300;
    scene.effects = chain<Effect>({&blast});
    host::Gpu& device = *singleton<CDG>::get()->device;
    // Neither state is the usual alpha blend, so restoring fixed values in place of the saved ones
    // would fail here. The draw itself must still use source alpha and one.
    device.setRenderState(host::rs::SrcBlend, host::blend::One);
    device.setRenderState(host::rs::DestBlend, host::blend::Zero);
    draw();
    EXPECT_EQ(drawtest::gpu().draws.front().renderState(host::rs::SrcBlend), host::blend::SrcAlpha);
    EXPECT_EQ(drawtest::gpu().draws.front().renderState(host::rs::DestBlend), host::blend::One);
    EXPECT_EQ(device.getRenderState(host::rs::SrcBlend), host::blend::One);
    EXPECT_EQ(device.getRenderState(host::rs::DestBlend), host::blend::Zero);
}

TEST_F(ObjectPassTest, AnEmptyWorldDrawsOnlyTheWitchAndLeavesTheBlendAlone) {
    draw();
    ASSERT_EQ(drawtest::gpu().draws.size(), 1u);
    EXPECT_EQ(drawtest::gpu().draws[0].texture, singleton<PlayerTexture>::get()->deviceTexture());
    // With no effects the pass must not even set and restore the blend.
    EXPECT_EQ(drawtest::gpu().countOf(HeadlessGpu::Call::RenderState), 0u);
}

TEST_F(ObjectPassTest, BossesAreDrawnAtTheirBodiesOnly) {
    Enemy body, minion;
    body.graphic = 1, minion.graphic = 3;
    Boss boss;
    struct Case {
        const char* name;
        Enemy* body;
        std::vector<Enemy*> enemies;
        size_t draws;            // boss and enemy draws before the witch
        uint32_t enemyVertices;  // in the enemy sheet's draw
    };
    // Bosses are drawn only if they have a body and the enemy list is not empty. The first row has
    // a body but no live enemy, the second an enemy but no body. In the last row the one enemy is
    // the body, so the enemy pass has nothing to draw.
    const Case cases[] = {
        {"no enemy alive: no boss either", &body, {}, 0, 0},
        {"between two bodies: enemies from the head", nullptr, {&minion}, 1, 6},
        {"one boss: every enemy but its body", &body, {&body, &minion}, 2, 6},
        {"only the body: the boss alone", &body, {&body}, 1, 0},
    };
    for (const Case& c : cases) {
        drawtest::gpu().clearRecord();
        boss.body = c.body;
        scene.bosses = chain<Boss>({&boss});
        scene.enemies = chain<Enemy>(c.enemies);
        draw();
        const auto& draws = drawtest::gpu().draws;
        // One more for the witch, who is drawn in every case.
        ASSERT_EQ(draws.size(), c.draws + 1) << c.name;
        if (c.enemyVertices) {
            // The enemies come after the boss, so theirs is the last draw before the witch.
            EXPECT_EQ(draws[c.draws - 1].texture, singleton<EnemyTexture>::get()->deviceTexture()) << c.name;
            EXPECT_EQ(draws[c.draws - 1].vertexCount, c.enemyVertices) << c.name;
        }
    }
}

TEST_F(ObjectPassTest, EnemyBulletsLieAboveTheWitchAndItemsBelow) {
    // Default records will do, as only the order of the three textures matters.
    Bullet bullet;
    Item item;
    scene.bullets = chain<Bullet>({&bullet});
    scene.items = chain<Item>({&item});
    draw();
    const auto& draws = drawtest::gpu().draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture, singleton<ItemTexture>::get()->deviceTexture());
    EXPECT_EQ(draws[1].texture, singleton<PlayerTexture>::get()->deviceTexture());
    EXPECT_EQ(draws[2].texture, singleton<BulletTexture>::get()->deviceTexture());
}

TEST_F(ObjectPassTest, APassLargerThanTheArrayIsSplitNotCut) {
    // One more than three full arrays: 600 vertices hold 100 quads, so 301 bullets need draws of
    // 600, 600, 600 and 6.
    std::vector<Bullet> bullets(301);
    std::vector<Bullet*> live;
    for (size_t i = 0; i < bullets.size(); ++i) {
        bullets[i].type = 12, bullets[i].frame = 9;
        // One pixel further right for each bullet, so list order can be read from the drawn x.
        bullets[i].x = static_cast<int32_t>(i) * 256;
        live.push_back(&bullets[i]);
    }
    // Score pops of five digits write 30 vertices each.
    std::vector<Effect> pops(100);
    std::vector<Effect*> livePops;
    for (Effect& e : pops) {
        e.id = 1536, e.parameter = 12345;
        livePops.push_back(&e);
    }
    scene.bullets = chain<Bullet>(live);
    scene.effects = chain<Effect>(livePops);
    draw(600);

    uint32_t bulletVertices = 0, popVertices = 0, bulletDraws = 0, popDraws = 0;
    // Below the first bullet's left edge, which is 0 - 12 + 20 = 8.
    float lastX = -1;
    for (const auto& d : drawtest::gpu().draws) {
        EXPECT_LE(d.vertexCount, 600u);
        if (d.texture == singleton<BulletTexture>::get()->deviceTexture()) {
            bulletVertices += d.vertexCount, ++bulletDraws;
            for (uint32_t i = 0; i < d.vertexCount; i += 6) { // every bullet once, in list order
                // Strictly rising x shows that no bullet is repeated or out of order where one
                // draw ends and the next begins; the total checked below shows that none is lost.
                EXPECT_GT(vertex(d, i).x, lastX);
                lastX = vertex(d, i).x;
            }
        } else if (d.texture == effectKinds[7]->texture->texture) {
            popVertices += d.vertexCount, ++popDraws;
        }
    }
    EXPECT_EQ(bulletVertices, 301u * 6);
    EXPECT_EQ(bulletDraws, 4u);
    EXPECT_EQ(popVertices, 100u * 30);
    // 3000 vertices fill five arrays of 600. More draws are allowed, because a pass may be split
    // before the array is quite full.
    EXPECT_GE(popDraws, 5u);
}

} // namespace
