// The in-play display: the panel array, the portrait by the witch's state, the digits of the stage
// time and the multiplier, the lost time's colours, the pop, and the icon rows' bound.
#include "DrawFixture.h"
#include "platform/Texture.h"
#include "stage/Hud.h"
#include "stage/actors/Player.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/actors/StageStatistics.h"
#include "stage/draw/WeaponSelector.h"

namespace {

using Draw = host::HeadlessGpu::Draw;

// The frame holds plain pointers to the fixture's status, player, selector and textures, so a test
// changes those members and calls draw() again without wiring anything anew. Results are read back
// from the device record and sorted by texture: the info sheet for the panel, the digit sheet for
// time and multiplier, the font for text.
class HudTest : public drawtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        info = std::make_unique<CTexture>("./img/t00.tex", 1, 1, 1, 0, 0, 0);
        digits = std::make_unique<CTexture>("./img/t05.tex", 1, 1, 1, 0, 0, 0);
        // The panel's count of 13 quads is taken with the rate and the gauge at zero. Three lives
        // show two icons, as the one being played is left out, and two bombs show two.
        status.rate.rate = 0;
        status.magicGauge.value = 0;
        status.lives.count = 3;
        status.bombStock.count = 2;
        frame.status = &status;
        frame.player = &player;
        frame.weaponSelector = &selector;
        frame.infoTexture = info->texture;
        frame.digitTexture = digits->texture;
        drawtest::gpu().clearRecord();
    }
    void draw() {
        drawtest::gpu().clearRecord();
        hud::draw(frame, vertices);
    }
    // The pointers lead into the device's record, so they hold only until the next draw() clears
    // it; collect them again after each frame.
    std::vector<const Draw*> drawsWith(const host::Texture* t) const {
        std::vector<const Draw*> found;
        for (const Draw& d : drawtest::gpu().draws)
            if (d.texture == t) found.push_back(&d);
        return found;
    }
    std::vector<const Draw*> textDraws() const { return drawsWith(singleton<CViewText>::get()->font.raw()->texture); }

    std::unique_ptr<CTexture> info, digits;
    PlayerStatus status;
    Player player;
    WeaponSelector selector;
    hud::Frame frame;
    // Room for 2048 quads. hud::draw is given no size, so the array must be large enough for
    // whatever a test makes it build.
    ScreenVertex vertices[12288];
};

TEST_F(HudTest, PanelQuadsInOneCallWithThePortraitOfTheWitchsState) {
    struct Case {
        const char* name;
        uint16_t deathTimer, bombTimer;
        uint32_t grazeTimer;
        float u, v;
    };
    // Each later row leaves the weaker timers running, which proves the order: a hit beats a bomb,
    // a bomb beats grazing. With one timer at a time a wrong order would pass.
    const Case cases[] = {
        {"calm", 0, 0, 0, 0.5f, 0.5f},
        {"grazing", 0, 0, 20, 0.75f, 0.5f},
        {"bombing", 0, 30, 20, 0.75f, 0.75f},
        {"hit wins over all", 75, 30, 20, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        player.deathTimer = c.deathTimer, player.bombTimer = c.bombTimer, frame.grazeTimer = c.grazeTimer;
        draw();
        const auto panel = drawsWith(info->texture);
        ASSERT_EQ(panel.size(), 1u) << c.name;
        // Strip, picture, five selector quads, portrait, right panel, two lives and two bombs.
        EXPECT_EQ(panel[0]->vertexCount, 6u * 13) << c.name;
        // Quads are counted from 0: strip 0, picture 1, selector 2 to 6, portrait 7, right panel
        // 8, icons from 9. A new quad before the portrait shifts these indices.
        const ScreenVertex portrait = vertex(*panel[0], 6 * 7);
        EXPECT_FLOAT_EQ(portrait.x, 435) << c.name;
        EXPECT_FLOAT_EQ(portrait.y, 46) << c.name;
        EXPECT_FLOAT_EQ(portrait.u, c.u) << c.name;
        EXPECT_FLOAT_EQ(portrait.v, c.v) << c.name;
        const ScreenVertex right = vertex(*panel[0], 6 * 8);
        EXPECT_FLOAT_EQ(right.x, 410) << c.name;
        EXPECT_FLOAT_EQ(right.u, 20.0f / 512) << c.name;
    }
}

TEST_F(HudTest, IconRowsStopAtTheWindowsEdge) {
    struct Case {
        const char* name;
        uint32_t lives, bombs;
        uint32_t lifeIcons, bombIcons;
    };
    // Lives show count - 1 icons and bombs show count, both stopped at 16. Zero lives must give 0
    // icons, not the wrapped result of 0 - 1, and the huge counts must not run past the array.
    const Case cases[] = {
        {"none left", 0, 0, 0, 0},
        {"the life being played is not shown", 1, 1, 0, 1},
        {"three lives", 3, 2, 2, 2},
        {"a row that fills the panel", 17, 16, 16, 16},
        {"a huge count", 0xFFFFFFFFu, 100000, 16, 16},
    };
    for (const Case& c : cases) {
        status.lives.count = c.lives, status.bombStock.count = c.bombs;
        uint32_t n = 0;
        status.lives.draw(vertices, n);
        EXPECT_EQ(n, 6 * c.lifeIcons) << c.name;
        n = 0;
        status.bombStock.buildIcons(vertices, n);
        EXPECT_EQ(n, 6 * c.bombIcons) << c.name;
    }
    status.lives.count = 0xFFFFFFFFu, status.bombStock.count = 0xFFFFFFFFu;
    draw();
    // Nine fixed quads and two full rows of 16: 246 vertices, still in one draw.
    EXPECT_EQ(drawsWith(info->texture)[0]->vertexCount, 6u * (9 + 32));
}

// The glyph of a digit quad: 0-9, 10 blank, 11 point, 12 times.
int glyphOf(const ScreenVertex* q) {
    // The exact float comparisons work because the blank and the signs have texture corners of
    // their own, outside the digit rows. They must be sorted out before the digit formula, which
    // would give them a number too.
    if (q[0].u == 0.3f && q[0].v == 0.85f) return 10;
    if (q[0].v == 0.8f) return q[0].u == 0.0f ? 11 : 12;
    // Digits lie five to a row, 0.2 apart in u and 0.4 in v; the added 0.5 rounds away float
    // error. A corner at (0.4, 0.4) gives 2 + 5 * 1 = 7.
    return static_cast<int>(q[0].u / 0.2f + 0.5f) + 5 * static_cast<int>(q[0].v / 0.4f + 0.5f);
}

TEST_F(HudTest, StageTimeDigits) {
    struct Case {
        uint32_t frames;
        int glyphs[6];
    };
    // Sixty frames are a second and the hundredths are cut, not rounded: 59 * 100 / 60 gives 98.
    // Leading places are blank only while the whole time is too short for them, so 1005 s shows
    // 005 with real zeros.
    const Case cases[] = {
        {330, {10, 10, 5, 11, 5, 0}},     // 5.50 s
        {0, {10, 10, 0, 11, 0, 0}},       // the units digit is always there
        {60 * 123 + 59, {1, 2, 3, 11, 9, 8}},
        {60 * 1005, {0, 0, 5, 11, 0, 0}}, // hundreds wrap past 999
    };
    ScreenVertex q[36];
    for (const Case& c : cases) {
        hud::buildStageTime(c.frames, q);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(glyphOf(q + 6 * i), c.glyphs[i]) << c.frames << " quad " << i;
    }
    hud::buildStageTime(330, q);
    // Slots are 18 pixels apart from x 472, and the digits after the point move 4 left: slot 4 is
    // at 540, while the point in slot 3 stays at 526.
    EXPECT_FLOAT_EQ(q[6 * 4].x, 472 + 18 * 4 - 4);
    EXPECT_FLOAT_EQ(q[6 * 3].x, 526);
    EXPECT_EQ(q[0].diffuse, 0xff107030u);
}

TEST_F(HudTest, MultiplierSlots) {
    struct Case {
        uint32_t multiplier;
        int timesSlot;
        int glyphs[6];
    };
    // The number is right-aligned in six slots and the times sign takes the slot before its first
    // digit, 5 minus the number of digits. That slot is also the return value, where the first
    // visible quad begins: 4 for one digit, 0 for five.
    const Case cases[] = {
        {1, 4, {10, 10, 10, 10, 12, 1}},
        {12345, 0, {12, 1, 2, 3, 4, 5}},
        {100000, 0, {12, 9, 9, 9, 9, 9}}, // six digits do not fit: the largest that does
    };
    ScreenVertex q[36];
    for (const Case& c : cases) {
        EXPECT_EQ(hud::buildMultiplier(c.multiplier, q), c.timesSlot) << c.multiplier;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(glyphOf(q + 6 * i), c.glyphs[i]) << c.multiplier << " slot " << i;
        EXPECT_FLOAT_EQ(q[6 * c.timesSlot].y, 291) << c.multiplier;
    }
}

TEST_F(HudTest, TheMultiplierPopsInTheColourOfItsChange) {
    struct Case {
        int32_t delta;
        uint32_t colour;
    };
    const Case cases[] = {{-1, 0x70ff0000}, {1, 0x70107030}, {3, 0x702050ff}};
    frame.popScale = 2.0f;
    for (const Case& c : cases) {
        frame.popDelta = c.delta;
        draw();
        const auto d = drawsWith(digits->texture);
        // The time, the multiplier and then its enlarged copy. At scale 1 the copy is left out,
        // which the end of the test checks.
        ASSERT_EQ(d.size(), 3u) << c.delta;
        ASSERT_EQ(d[2]->vertexCount, 12u) << c.delta; // the times sign and one digit
        EXPECT_EQ(vertex(*d[2], 0).diffuse, c.colour) << c.delta;
        // Enlarged about the right edge of the last slot: top moves up 0.7 x 46.
        EXPECT_FLOAT_EQ(vertex(*d[2], 0).x, (454 + 24 * 4 - 604) * 2.0f + 604) << c.delta;
        // At scale 2 the quad gains 46 pixels of height, 0.7 of it above and 0.3 below: 291
        // becomes 258.8 and 327 becomes 340.8.
        EXPECT_FLOAT_EQ(vertex(*d[2], 0).y, 291 - 0.7f * 46) << c.delta;
        EXPECT_FLOAT_EQ(vertex(*d[2], 2).y, 327 + 0.3f * 46) << c.delta;
    }
    frame.popScale = 1.0f;
    draw();
    EXPECT_EQ(drawsWith(digits->texture).size(), 2u);
}

TEST_F(HudTest, LostTimeColoursAndNoDebugCounters) {
    draw();
    EXPECT_EQ(textDraws().size(), 2u); // "Score" and the score: nothing else without DEBUGMODE
    struct Case {
        const char* name;
        uint16_t enemyLimit;
        uint32_t stageFrames, timer;
        uint32_t colour;
    };
    // The first pair differs only in stageFrames and the second only in the timer, so each shows
    // which clock drives the blinking: the stage's during the wait, the timer's after it.
    const Case cases[] = {
        {"waiting, lit", 10, 4, 120, 0xc0ff0000},
        {"waiting, dark", 10, 3, 120, 0xc0000000},
        {"wait over, deep blue", 128, 0, 2, 0xff0000d0},
        {"wait over, light blue", 128, 0, 1, 0xff6060f0},
    };
    // 330 frames read 5.50. A lost time to show adds two text draws after the score's two: the
    // label at index 2 and the value at 3.
    frame.shownLostTime = 330;
    for (const Case& c : cases) {
        frame.enemyLimit = c.enemyLimit, frame.stageFrames = c.stageFrames, frame.lostTimeTimer = c.timer;
        draw();
        const auto text = textDraws();
        ASSERT_EQ(text.size(), 4u) << c.name;
        EXPECT_EQ(vertex(*text[2], 0).diffuse, c.colour) << c.name;
        EXPECT_FLOAT_EQ(vertex(*text[2], 0).y, 65) << c.name;
        EXPECT_EQ(text[3]->vertexCount, 6u * 7) << c.name; // "   5.50"
    }
}

TEST_F(HudTest, DebugModeCountsTheLiveRecords) {
    StageStatistics statistics(1200);
    frame.statistics = &statistics;
    frame.debug = true;
    for (uint32_t i = 0; i < 8; ++i) frame.counts[i] = 10 * i + 1;
    draw();
    const auto text = textDraws();
    // Score, then a label and a count for each of the eight pools, then the statistics.
    ASSERT_GT(text.size(), 2u + 16u);
    for (int i = 0; i < 8; ++i) {
        const ScreenVertex label = vertex(*text[2 + 2 * i], 0);
        EXPECT_FLOAT_EQ(label.x, 10) << i;
        EXPECT_FLOAT_EQ(label.y, 100 + 20 * i) << i;
        EXPECT_EQ(label.diffuse, 0xc0202050u) << i;
        // The last but one vertex is corner 4 of the final glyph, on its right edge.
        const ScreenVertex& last = vertex(*text[3 + 2 * i], text[3 + 2 * i]->vertexCount - 2);
        EXPECT_LE(last.x, 132.0f) << i; // right-aligned at x 130 (the font ends a number at x - spacing)
        EXPECT_GT(last.x, 110.0f) << i;
    }
    EXPECT_EQ(vertex(*text[18], 0).diffuse, 0xc0502030u); // the statistics' colour
    EXPECT_FLOAT_EQ(vertex(*text[18], 0).y, 260);
}

} // namespace
