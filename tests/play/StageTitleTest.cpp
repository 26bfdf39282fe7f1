/*
 * Steps the stage title card and the side frame and inspects what they hand to the headless GPU or
 * keep in their vertices. The card is driven by update() alone, one frame per call, so a test
 * reaches a given frame by counting its calls. The side frame needs no updates and is checked from
 * a single draw.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "screens/SideFrame.h"
#include "screens/StageTitle.h"

namespace {
using playtest::Playground;
using Gpu = host::HeadlessGpu;

// The card's draw this frame: the alpha of its vertices, or -1 when it draws nothing.
int drawnAlpha(Playground& play, CStageTitle& card) {
    // Drops earlier draws, so an empty list afterwards means that the card itself drew nothing.
    play.gpu().clearRecord();
    card.draw();
    if (play.gpu().draws.empty()) return -1;
    const Gpu::Draw& d = play.gpu().draws.back();
    // Two quads of two triangles each.
    EXPECT_EQ(d.primitiveCount, 4u);
    EXPECT_NE(d.texture, nullptr) << "sttl1.tex is bound";
    // Alpha is the top byte of the ARGB colour: 0xF8ffffff gives 248.
    return static_cast<int>(d.vertex<ScreenVertex>(0).diffuse >> 24);
}
} // namespace

TEST(StageTitleTest, TheCardShowsFromFrame80To250AndFadesInAndOut) {
    Playground play("title-card");
    CStageTitle card;
    card.load(1);
    // The fade in adds 4 a frame: frame 81 gives 4, frame 141 gives 4 * 61 = 244. It holds at 248
    // up to frame 218, then falls by 8.
    struct Case {
        uint32_t frame;
        int alpha; // -1: not drawn
    } cases[] = {
        {79, -1}, {80, 0}, {81, 4}, {141, 244}, {142, 248}, {200, 248},
        {217, 248}, {218, 248}, {219, 240}, {250, 0}, {251, -1},
    };
    // Carried from case to case because the card only moves forward, so the cases must stay in
    // rising frame order.
    uint32_t at = 0;
    for (const Case& c : cases) {
        while (at < c.frame) {
            card.update();
            ++at;
        }
        EXPECT_EQ(drawnAlpha(play, card), c.alpha) << "frame " << c.frame;
    }
}

TEST(StageTitleTest, TheStripsDriftApartThenStretchFlat) {
    Playground play("title-drift");
    CStageTitle card;
    card.load(2);
    EXPECT_EQ(card.vertices[0].x, 40.0f);
    EXPECT_EQ(card.vertices[5].x, 180.0f);
    EXPECT_EQ(card.vertices[6].y, 230.0f);
    EXPECT_EQ(card.vertices[11].y, 290.0f);
    for (int i = 0; i < 80; ++i) card.update();
    EXPECT_NEAR(card.vertices[0].x, 40.0f + 2.93f, 1e-4f) << "quad A moves right by the slowed speed";
    EXPECT_NEAR(card.vertices[6].x, 160.0f - 2.93f, 1e-4f) << "quad B moves left";
    // 80 + 170 updates reach frame 250, the last one drawn. Stretching covers frames 218 to 250,
    // which is 33 frames, and leaves quad A 40 - 39.6 = 0.4 high.
    for (int i = 0; i < 170; ++i) card.update();
    const float heightA = card.vertices[5].y - card.vertices[0].y;
    const float heightB = card.vertices[11].y - card.vertices[6].y;
    EXPECT_NEAR(heightA, 40.0f - 33 * 1.2f, 1e-3f) << "33 stretched frames, 0.6 from each side";
    EXPECT_NEAR(heightB, 60.0f - 33 * 1.5f, 1e-3f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_LE(card.vertices[i].v, 0.5f) << "quad A shows the upper half";
        EXPECT_GE(card.vertices[6 + i].v, 0.5f) << "quad B shows the lower half";
    }
}

TEST(SideFrameTest, TwoBlackPanelsBesideTheField) {
    Playground play("side-frame");
    CSideFrame frame;
    play.gpu().clearRecord();
    frame.draw();
    ASSERT_EQ(play.gpu().draws.size(), 2u);
    // The outer edges lie one unit outside a 640 by 480 area. Vertices 0 and 3 are opposite
    // corners of each strip, so they fix the whole panel.
    struct Case {
        float x0, x1;
    } cases[] = {{-1, 20}, {410, 641}};
    for (size_t i = 0; i < 2; ++i) {
        const Gpu::Draw& d = play.gpu().draws[i];
        EXPECT_EQ(d.type, host::Primitive::TriangleStrip);
        EXPECT_EQ(d.texture, nullptr);
        EXPECT_EQ(d.vertex<ScreenVertex>(0).x, cases[i].x0) << "panel " << i;
        EXPECT_EQ(d.vertex<ScreenVertex>(3).x, cases[i].x1) << "panel " << i;
        EXPECT_EQ(d.vertex<ScreenVertex>(0).y, -1.0f);
        EXPECT_EQ(d.vertex<ScreenVertex>(3).y, 481.0f);
        EXPECT_EQ(d.vertex<ScreenVertex>(3).diffuse, 0xff000000u);
    }
}
