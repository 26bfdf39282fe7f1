/*
 * Tests the paper sheet of the stage intro: its vertex table is compared directly, and its folding
 * is judged by calling update() a set number of times and then reading the angles or the drawn
 * geometry. For geometry, a test clears the headless GPU's record, draws once and reduces the
 * recorded vertices to one box in world space. One update() counts as one frame, so reset() comes
 * before a sequence whose frames are counted from the start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Matrix.h"
#include "PlayFixture.h"
#include "stage/background/BackField.h"

namespace {
using playtest::Playground;
using Gpu = host::HeadlessGpu;

// The limits start inverted, so the first point added sets both ends of each axis.
struct Box {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void add(const Vec3& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
};

// Every corner the intro drew, placed by its draw's world transform.
Box drawnSheet(const Gpu& gpu, size_t* drawCount) {
    Box box;
    *drawCount = 0;
    for (const Gpu::Draw& d : gpu.draws) {
        // Draws that did not come from a vertex buffer are left out of both the count and the box.
        if (!d.fromBuffer) continue;
        ++*drawCount;
        for (uint32_t i = 0; i < d.vertexCount; ++i) {
            const WorldVertex v = d.vertex<WorldVertex>(i);
            box.add(matrix::transformCoord(Vec3{v.x, v.y, v.z}, d.state.world));
        }
    }
    return box;
}
} // namespace

TEST(BackFieldTest, TheRightHalfMirrorsTheLeft) {
    WorldVertex v[BackField::kVertexCount];
    BackField::buildVertices(v);
    // Vertex i pairs with 41 - i, so 21 steps cover indices 0 to 41 and end with the pair 20 and
    // 21.
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(v[41 - i].x, -v[i].x) << "vertex " << i;
        EXPECT_EQ(v[41 - i].z, v[i].z) << "vertex " << i;
        EXPECT_FLOAT_EQ(v[41 - i].u, 1.0f - v[i].u) << "vertex " << i;
        EXPECT_EQ(v[41 - i].v, v[i].v) << "vertex " << i;
        EXPECT_EQ(v[i].diffuse, 0xff000000u);
    }
    EXPECT_FLOAT_EQ(v[2].v, 0.116797f);
    EXPECT_FLOAT_EQ(v[3].v, 0.146797f) << "two vertices at one point, with different v";
}

TEST(BackFieldTest, AfterAResetTheSheetLiesFlatBelowTheCamera) {
    Playground play("backfield-flat");
    BackField field;
    // Folds the sheet first, so that reset() has moved angles and a changed position to undo.
    for (int i = 0; i < 50; ++i) field.update();
    field.reset();
    play.gpu().clearRecord();
    field.draw();

    size_t draws = 0;
    const Box box = drawnSheet(play.gpu(), &draws);
    EXPECT_EQ(draws, 10u) << "ten pieces, ten draws";
    EXPECT_NEAR(box.minY, 88.15f, 1e-4f);
    EXPECT_NEAR(box.maxY, 88.15f, 1e-4f);
    // The strip and flaps add up to 3 + 2 + 3 = 8, which spans -4.01 to 3.99 because the sheet
    // sits 0.01 left of centre.
    EXPECT_NEAR(box.minX, -4.01f, 1e-4f) << "a centre strip of 2 and two flaps of 3";
    EXPECT_NEAR(box.maxX, 3.99f, 1e-4f);
    EXPECT_NEAR(box.minZ, -4.923077f, 1e-4f) << "the length centred on z = 0";
    EXPECT_NEAR(box.maxZ, 4.923077f, 1e-4f);

    // The sheet is drawn opaque; blending comes back on afterwards.
    for (const Gpu::Draw& d : play.gpu().draws) EXPECT_EQ(d.renderState(host::rs::AlphaBlendEnable), 0u);
    EXPECT_EQ(play.gpu().state.render[host::rs::AlphaBlendEnable], 1u);
}

TEST(BackFieldTest, FoldsRampUntilTheirLimitsAndTheDartFliesOff) {
    Playground play("backfield-ramps");
    BackField field;
    // Frames are counted from reset(). For angle 1, 24 steps of 0.12 give 2.88, still short of
    // 2.95, so a 25th step is taken and the angle rests at 3.0.
    struct Case {
        const char* name;
        uint32_t frames;
        int angle;
        float expected;
    } cases[] = {
        {"angle 1 is still folding after 24 steps", 24, 1, 24 * 0.12f},
        {"angle 1 stops at 3.0 (the last step passes 2.95)", 100, 1, 25 * 0.12f},
        {"angle 0 waits for frame 19", 18, 0, 0.0f},
        {"angle 0 stops at -3.12", 100, 0, -24 * 0.13f},
        {"angle 8 starts at frame 14", 14, 8, -0.12f},
    };
    for (const Case& c : cases) {
        field.reset();
        for (uint32_t i = 0; i < c.frames; ++i) field.update();
        EXPECT_NEAR(field.angles[c.angle], c.expected, 1e-4f) << c.name;
    }
    field.reset();
    for (int i = 0; i < 100; ++i) field.update();
    EXPECT_EQ(field.angles[6], field.angles[3]) << "the right flap follows the left flap";
    EXPECT_EQ(field.angles[5], -field.angles[4]) << "the right centre mirrors the left centre";
    EXPECT_GT(field.angles[3], 1.5f);
    EXPECT_LT(field.angles[4], -1.4f);

    field.reset();
    for (int i = 0; i < 40; ++i) field.update();
    // 39 x 0.05 + 0.02 = 1.97.
    EXPECT_NEAR(field.flightY, -1.97f, 1e-4f) << "frames 1 to 39 sink by 0.05, frame 40 by 0.02";
    for (int i = 0; i < 160; ++i) field.update();
    play.gpu().clearRecord();
    field.draw();
    size_t draws = 0;
    const Box box = drawnSheet(play.gpu(), &draws);
    EXPECT_LT(box.maxY, 50.0f) << "after 200 frames the dart is far below the camera";
    EXPECT_GT(box.minX, 20.0f) << "and off to the right";
}
