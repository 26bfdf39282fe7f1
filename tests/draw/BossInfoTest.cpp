// A boss's part of the in-play display: the life bar's frame in its pool slot's row, the fill that
// grows at each phase up to the body's share of 350 pixels, and the name centred over the field.
#include <filesystem>
#include <string>

#include "DrawFixture.h"
#include "stage/actors/BossData.h"
#include "stage/actors/Enemy.h"
#include "stage/actors/EnemyData.h"
#include "support/DrawnText.h"
#include "support/TestSupport.h"

namespace {

using Draw = host::HeadlessGpu::Draw;

// Holds one boss type, its body and its pool entry, which the tests change directly before
// drawing. The boss only points at the body, so a test can take the body away without destroying
// it.
class BossInfoTest : public drawtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A boss script without phases: the type only needs to exist.
        const uint32_t words[] = {0x2000, 0x0201, 0x0203, 0x2001, 0x0201};
        std::filesystem::create_directories("dat");
        testsupport::writeFile("dat/00010.kvb", std::string(reinterpret_cast<const char*>(words), sizeof words));
        data = std::make_unique<BossData>(10, enemies, map);
        boss.body = &body;
    }
    void draw() {
        // Clearing first leaves the record with the draws of this one call, so the tests can count
        // them.
        drawtest::gpu().clearRecord();
        data->drawInfo(boss);
    }
    // The untextured draws (the bar); the font's draws carry its texture.
    std::vector<const Draw*> barDraws() const {
        // The pointers lead into the device's record and are good until the next draw() clears it.
        std::vector<const Draw*> found;
        for (const Draw& d : drawtest::gpu().draws)
            if (d.texture == nullptr) found.push_back(&d);
        return found;
    }

    EnemyTable enemies;
    ScriptNumberMap map;
    std::unique_ptr<BossData> data;
    Enemy body;
    Boss boss;
};

TEST_F(BossInfoTest, TheBarsFrameAndFillStandInTheRowOfThePoolSlot) {
    struct Quad {
        float x0, y0, x1, y1;
        uint32_t colours[6];
    };
    // Slot 0; every other slot lies 20 pixels lower.
    const Quad quads[6] = {
        {38, 32, 392, 46, {0x60101010, 0x60101010, 0x60101010, 0x60101010, 0x60101010, 0x60101010}},
        {40, 32, 390, 34, {0xffffffff, 0xffefefef, 0xffffffff, 0xffefefef, 0xffefefef, 0xffffffff}},
        {40, 44, 390, 46, {0xffadadad, 0xff9d9d9d, 0xffadadad, 0xff9d9d9d, 0xff9d9d9d, 0xffadadad}},
        {38, 32, 40, 46, {0xffffffff, 0xff9d9d9d, 0xffffffff, 0xff9d9d9d, 0xff9d9d9d, 0xffffffff}},
        {390, 32, 392, 46, {0xffffffff, 0xff9d9d9d, 0xffffffff, 0xff9d9d9d, 0xff9d9d9d, 0xffffffff}},
        {40, 34, 215, 44, {0xc0ff5048, 0xc0ff5048, 0xc0ff5048, 0xc0ff5048, 0xc0ff5048, 0xc0ff5048}},
    };
    // Half the life gives 50 / 100 * 350 = 175 pixels, so the fill runs from 40 to 215. The growth
    // of 1000 lies above 350 and does not limit it.
    body.life = 50, body.maxLife = 100;
    data->barGrowth = 1000;
    for (uint16_t slot : {0, 1, 7}) {
        boss.slot = slot;
        draw();
        const auto bar = barDraws();
        ASSERT_EQ(bar.size(), 1u) << "slot " << slot;
        ASSERT_EQ(bar[0]->type, host::Primitive::TriangleList);
        // One list of 12 triangles holds the backing, the four edges and the fill, 6 quads in that
        // order. The vertices of quad q start at 6 * q.
        ASSERT_EQ(bar[0]->primitiveCount, 12u) << "slot " << slot;
        // Slot 0 leaves the rows as listed, slot 1 moves them down 20 pixels and slot 7 moves them
        // down 140.
        const float k = 20.0f * slot;
        for (int q = 0; q < 6; ++q) {
            const Quad& want = quads[q];
            // Top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
            const float xs[6] = {want.x0, want.x1, want.x0, want.x1, want.x1, want.x0};
            const float ys[6] = {want.y0, want.y0, want.y1, want.y0, want.y1, want.y1};
            for (int i = 0; i < 6; ++i) {
                const ScreenVertex v = vertex(*bar[0], 6 * q + i);
                EXPECT_FLOAT_EQ(v.x, xs[i]) << "slot " << slot << " quad " << q << " vertex " << i;
                EXPECT_FLOAT_EQ(v.y, ys[i] + k) << "slot " << slot << " quad " << q << " vertex " << i;
                EXPECT_EQ(v.diffuse, want.colours[i]) << "slot " << slot << " quad " << q << " vertex " << i;
                EXPECT_EQ(v.z, 0.0f);
                EXPECT_EQ(v.rhw, 1.0f);
            }
        }
    }
}

// The fill's right edge is 40 plus the smaller of life / maxLife * 350 and the growth. A quarter
// of the life gives 87.5, so 127.5; a growth of 30 stops a full bar at 70. Twice the maximum gives
// 700 and runs on to 740, as the share itself has no limit. A life of -1 becomes a huge unsigned
// number, and the growth of 9 holds it at 49.
TEST_F(BossInfoTest, TheFillIsTheLifesShareUpToTheGrowthOfThePhase) {
    struct Case {
        const char* name;
        int32_t life, maxLife;
        float growth;
        uint32_t triangles;
        float right; // the fill's right edge
    };
    const Case cases[] = {
        {"full life", 80, 80, 1000, 12, 390},
        {"a quarter left", 20, 80, 1000, 12, 40 + 87.5f},
        {"the phase's bar still growing", 80, 80, 30, 12, 70},
        {"a fresh phase starts empty", 80, 80, 0, 12, 40},
        {"more than the maximum is only held by the growth", 160, 80, 1000, 12, 740},
        {"a negative life is taken unsigned", -1, 80, 9, 12, 49},
        {"no maximum: the frame without a fill", 80, 0, 1000, 10, 0},
    };
    for (const Case& c : cases) {
        body.life = c.life, body.maxLife = c.maxLife;
        data->barGrowth = c.growth;
        draw();
        const auto bar = barDraws();
        ASSERT_EQ(bar.size(), 1u) << c.name;
        EXPECT_EQ(bar[0]->primitiveCount, c.triangles) << c.name;
        ASSERT_EQ(bar[0]->vertexCount, 3 * c.triangles) << c.name;
        // The fill is the sixth quad, so it starts at vertex 30; 31 is its top right and 34 its
        // bottom right. With no maximum there is no fill, the list ends after 10 triangles and
        // right is not used. A growth of 0 still draws the quad, with no width.
        if (c.triangles == 12) {
            EXPECT_FLOAT_EQ(vertex(*bar[0], 30).x, 40) << c.name;
            EXPECT_FLOAT_EQ(vertex(*bar[0], 31).x, c.right) << c.name;
            EXPECT_FLOAT_EQ(vertex(*bar[0], 34).x, c.right) << c.name;
        }
    }
}

TEST_F(BossInfoTest, TheNameOfTheGroupCentredOverTheFieldWithOrWithoutABody) {
    struct Case {
        uint16_t number;
        const char* name;
    };
    const Case cases[] = {
        {10, "Calete"}, {29, "Catherine"}, {30, "Synlie"}, {40, "Ckirt"},           {50, "Dyana"},
        {60, "? ? ?"},  {5, "error! undefined"},           {70, "error! undefined"},
    };
    for (const Case& c : cases) {
        // The name is chosen by the type's number at each draw, so changing the number is enough
        // and no further script is needed. 10 and 29 give different names, and 5 and 70 fall to
        // the error text.
        data->number = c.number;
        for (bool withBody : {true, false}) {
            // Without a body there is no life to show, so the bar is left out, but the name is
            // still drawn.
            boss.body = withBody ? &body : nullptr;
            boss.slot = 3; // the name stays put whatever the slot
            draw();
            EXPECT_EQ(barDraws().size(), withBody ? 1u : 0u) << c.name << " " << withBody;
            const auto texts = drawntext::texts();
            ASSERT_EQ(texts.size(), 1u) << c.name;
            EXPECT_EQ(texts[0].text, c.name);
            // Letters are 14 pixels apart, so half of that for each letter centres the name on x
            // 215: "Calete" with 6 letters starts at 173 and "Catherine" with 9 at 152.
            EXPECT_FLOAT_EQ(texts[0].x, 215.0f - 7.0f * std::strlen(c.name)) << c.name;
            EXPECT_FLOAT_EQ(texts[0].y, 22) << c.name;
            EXPECT_EQ(texts[0].colour, 0xff203048u) << c.name;
            // Cells of 18 x 36, 14 pixels apart.
            const Draw& d = drawtest::gpu().draws.back();
            // Each letter is six vertices, so vertex 6 is the top left of the second letter. The
            // cells are wider than their spacing, 18 against 14, and neighbours overlap by 4
            // pixels.
            const ScreenVertex first = vertex(d, 0), second = vertex(d, 6), bottomRight = vertex(d, 4);
            EXPECT_FLOAT_EQ(second.x - first.x, 14) << c.name;
            EXPECT_FLOAT_EQ(bottomRight.x - first.x, 18) << c.name;
            EXPECT_FLOAT_EQ(bottomRight.y - first.y, 36) << c.name;
        }
    }
}

} // namespace
