// The stage-clear result: the zooming window and the lines that appear frame by frame.

#include "DrawFixture.h"
#include "platform/Texture.h"
#include "stage/draw/ResultDisplay.h"

namespace {

using Draw = host::HeadlessGpu::Draw;

class ResultDisplayTest : public drawtest::DeviceTest {
protected:
    // The y of every text line drawn, in order.
    std::vector<float> lines(const result::Frame& f) {
        drawtest::gpu().clearRecord();
        result::draw(f);
        std::vector<float> ys;
        const host::Texture* font = singleton<CViewText>::get()->font.raw()->texture;
        for (const Draw& d : drawtest::gpu().draws)
            if (d.texture == font) ys.push_back(vertex(d, 0).y);
        return ys;
    }
    std::vector<uint32_t> bossTimes;
};

TEST_F(ResultDisplayTest, LinesAppearOneAfterAnother) {
    struct Case {
        const char* name;
        uint32_t clearFrames;
        size_t bosses;
        uint32_t titles;
        std::vector<float> ys;
    };
    const Case cases[] = {
        {"only the window at first", 48, 0, 0, {}},
        {"heading", 49, 0, 0, {60}},
        {"clear time", 57, 0, 0, {60, 100, 100}},
        {"no bonus yet at 84", 84, 0, 0, {60, 100, 100, 125, 125}},
        {"time bonus after 84", 85, 0, 0, {60, 100, 100, 125, 125, 160, 160}},
        {"multiplier after 124", 125, 0, 0, {60, 100, 100, 125, 125, 160, 160, 198}},
        {"total bonus after 148", 149, 0, 0, {60, 100, 100, 125, 125, 160, 160, 198, 210, 225}},
        {"two boss times", 101, 2, 0, {60, 100, 100, 125, 125, 150, 150, 170, 200, 200}},
        {"one title, then the next 8 frames on", 105, 0, 0x1 | 0x10, {60, 100, 100, 125, 125, 160, 160, 190, 190, 210, 210}},
        {"a title not won takes no time", 97, 0, 0x4000, {60, 100, 100, 125, 125, 160, 160, 190, 190}},
        // Six boss times and five titles (0x8 is no title): the total's line just makes it, at c 237.
        {"eleven lines show the total by the last frame", 240, 6, 0x3f,
         {60, 100, 100, 125, 125, 150, 150, 170, 190, 210, 230, 250, 280, 280, 310, 310, 330, 330, 350, 350, 370, 370,
          390, 390, 418, 430, 445}},
        // Six boss times and six titles: the total would need c 245, after the countdown's end.
        {"with twelve lines the total never shows", 240, 6, 0x7f,
         {60, 100, 100, 125, 125, 150, 150, 170, 190, 210, 230, 250, 280, 280, 310, 310, 330, 330, 350, 350, 370, 370,
          390, 390, 410, 410, 438}},
        // Six boss times and nine titles: the multiplier would need c 245 as well.
        {"with fifteen lines the multiplier never shows either", 240, 6, 0x3f7,
         {60, 100, 100, 125, 125, 150, 150, 170, 190, 210, 230, 250, 280, 280, 310, 310, 330, 330, 350, 350, 370, 370,
          390, 390, 410, 410, 430, 430, 450, 450, 470, 470}},
    };
    for (const Case& c : cases) {
        bossTimes.assign(c.bosses, 90);
        result::Frame f;
        f.clearFrames = c.clearFrames;
        f.bossTimes = &bossTimes;
        f.titleBits = c.titles;
        EXPECT_EQ(lines(f), c.ys) << c.name;
    }
}

TEST_F(ResultDisplayTest, ARankedClearBlinksAndNamesItsRank) {
    result::Frame f;
    f.clearFrames = 60;
    f.rankSlot = 0;
    struct Case {
        uint32_t drawFrames;
        uint32_t colour;
    };
    for (const Case& c : {Case{0, 0xff808030}, Case{2, 0xff003000}}) {
        f.drawFrames = c.drawFrames;
        const std::vector<float> ys = lines(f);
        ASSERT_EQ(ys.size(), 4u); // heading, label, time, rank
        const host::Texture* font = singleton<CViewText>::get()->font.raw()->texture;
        std::vector<const Draw*> text;
        for (const Draw& d : drawtest::gpu().draws)
            if (d.texture == font) text.push_back(&d);
        EXPECT_EQ(vertex(*text[1], 0).diffuse, c.colour) << c.drawFrames;
        EXPECT_EQ(text[3]->vertexCount, 6u * 5) << "Rank1";
        EXPECT_FLOAT_EQ(vertex(*text[3], 0).x, 330);
    }
}

TEST_F(ResultDisplayTest, TheHitRateTheMultiplierAndTheBonusTimesIt) {
    result::Frame f;
    f.clearFrames = 240;
    f.titleBits = 0x50000000; // the hit-rate title with a nibble of 5
    f.multiplier = 3;
    f.totalBonus = 4000;
    drawtest::gpu().clearRecord();
    result::draw(f);
    const host::Texture* font = singleton<CViewText>::get()->font.raw()->texture;
    std::vector<const Draw*> text;
    for (const Draw& d : drawtest::gpu().draws)
        if (d.texture == font) text.push_back(&d);
    // Heading, time, loss and bonus lines (7), the mark, its points, the rate, "x3", the total.
    ASSERT_EQ(text.size(), 13u);
    struct Case {
        const char* name;
        size_t line;
        uint32_t glyphs;
        float x, y;
    };
    const Case cases[] = {
        {"the hit rate 95%", 9, 3, 118, 190},
        {"x3 ends at 322", 10, 2, (23 - 2) * 14, 218},
        {"TotalBonus", 11, 10, 98, 230},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text[c.line]->vertexCount, 6 * c.glyphs) << c.name;
        EXPECT_FLOAT_EQ(vertex(*text[c.line], 0).x, c.x) << c.name;
        EXPECT_FLOAT_EQ(vertex(*text[c.line], 0).y, c.y) << c.name;
    }
    // The total is the bonus times the multiplier: 12000, five digits (the bonus alone has four).
    EXPECT_EQ(text[12]->vertexCount, 6u * 5);
    EXPECT_FLOAT_EQ(vertex(*text[12], 0).y, 245);
}

TEST_F(ResultDisplayTest, TheWindowZoomsIn) {
    struct Case {
        uint32_t clearFrames;
        bool window;
        uint32_t zoomAlpha; // 0x100: no zoom quad
        float halfWidth;
    };
    const Case cases[] = {
        {0, false, 0, 0},
        {10, false, 80, 10 * 390.0f / 64},
        {32, true, 0, 32 * 390.0f / 64},
        {40, true, 128, 40 * 390.0f / 64},
        {48, true, 0x100, 0},
    };
    for (const Case& c : cases) {
        drawtest::gpu().clearRecord();
        result::Frame f;
        f.clearFrames = c.clearFrames;
        result::draw(f);
        const Draw& d = drawtest::gpu().draws.front();
        ASSERT_EQ(d.primitiveCount, 4u);
        EXPECT_EQ(vertex(d, 0).x, c.window ? 20.0f : 0.0f) << c.clearFrames;
        if (c.window) {
            EXPECT_FLOAT_EQ(vertex(d, 0).u, 0.1953125f);
        }
        const ScreenVertex zoom = vertex(d, 6);
        if (c.zoomAlpha == 0x100) {
            EXPECT_EQ(zoom.x, 0.0f);
            EXPECT_EQ(vertex(d, 10).x, 0.0f);
        } else {
            EXPECT_EQ(zoom.diffuse, c.zoomAlpha << 24) << c.clearFrames;
            EXPECT_FLOAT_EQ(zoom.x, 215 - c.halfWidth) << c.clearFrames;
        }
    }
}

} // namespace
