// The tunnel of stage 6 on the recording device: the rings' ring buffer, the layers and their
// states, the glows with and without LIMITEDEFFECT, the phase changes reaching the tunnel ring by ring.
#include <cmath>

#include "FlatBackgroundFixture.h"
#include "core/FixedPoint.h"
#include "stage/background/BackField06.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

using flatbg::draws;
using host::Primitive;
namespace rs = host::rs;
namespace tss = host::tss;

class Stage6Test : public flatbg::FlatTest {};

// Distance from the ring's own centre, since points do not include centreX and centreY. The depth
// is left out because its offset of 1 either way would distort the result.
float radius(const BackField06::Ring& r, int k) { return std::hypot(r.points[k][0], r.points[k][1]); }

TEST_F(Stage6Test, TheNearestRingWrapsOnTheFirstFrameAndComesBackBent) {
    BackField06 bg(false);
    for (int r = 0; r < BackField06::kRings; ++r) {
        EXPECT_FLOAT_EQ(bg.rings[r].z, 3.0f * r - 16) << r;
        for (int k = 0; k < BackField06::kSides; ++k) {
            const float jz = bg.rings[r].basePoints[k][2];
            EXPECT_TRUE(jz == 1.0f || jz == -1.0f) << r << "/" << k;
            // The corners are scattered by up to 0.75 around a radius of 3, so they lie between
            // 2.25 and 3.75.
            EXPECT_NEAR(radius(bg.rings[r], k), 3.0f, 0.75f) << r << "/" << k;
        }
    }
    bg.update(0);
    // Ring 0 moved from -16 to -16.25, fell behind the limit and was sent back by 60. It lands 3
    // beyond the last ring, so the spacing holds.
    EXPECT_FLOAT_EQ(bg.rings[0].z, 43.75f);
    // The bend is given to a ring when it comes back, while the others ease towards the axis: ring
    // 1 keeps 97 percent of its centre height in this frame.
    EXPECT_FLOAT_EQ(bg.rings[0].centreX, 8.0f);
    EXPECT_FLOAT_EQ(bg.rings[0].centreY, -3.0f);
    EXPECT_FLOAT_EQ(bg.rings[1].centreY, 2.2f * 0.97f);
    // The buffer is not shifted. The index of the nearest ring moves on instead, and drawing
    // starts from there.
    EXPECT_EQ(bg.firstRing, 1u);
}

TEST_F(Stage6Test, TheLayersAndTheirStates) {
    struct Case {
        const char* name;
        bool limited;
        // LIMITEDEFFECT takes away the inner glow and nothing else, hence one draw fewer.
        size_t draws;
    } cases[] = {{"full", false, 5}, {"limited", true, 4}};
    for (const Case& c : cases) {
        BackField06 bg(c.limited);
        MatrixStack stack;
        bg.update(0);
        flatbg::gpu().clearRecord();
        bg.draw(stack);
        ASSERT_EQ(draws().size(), c.draws) << c.name;

        const auto& tube = draws()[0];
        EXPECT_EQ(tube.type, Primitive::TriangleList) << c.name;
        // Twenty rings have 19 gaps, each with 12 sides of two triangles: 19 * 12 * 2 = 456. The
        // far end is not joined to the near one.
        EXPECT_EQ(tube.primitiveCount, 456u) << c.name;
        EXPECT_EQ(tube.renderState(rs::AlphaBlendEnable), 0u) << c.name;
        EXPECT_EQ(tube.stageState(tss::AddressU), host::address::Wrap) << c.name;
        const host::Matrix rig =
            matrix::multiply(matrix::rotationYawPitchRoll(0, 1.05f, 0), matrix::translation(0.12f, 97.5f, -1.0f));
        flatbg::expectMatrixNear(tube.state.world, rig, c.name);
        // Nearest gap first: ring 1 (now the nearest) to ring 2, side 0.
        const auto& a = bg.rings[1];
        const auto& b = bg.rings[2];
        // Vertex 0 is a corner of the nearer ring, vertex 5 the next corner on the ring behind it,
        // so together they span one side of the gap.
        const WorldVertex v0 = tube.vertex<WorldVertex>(0), v5 = tube.vertex<WorldVertex>(5);
        EXPECT_FLOAT_EQ(v0.x, a.centreX + a.points[0][0]) << c.name;
        EXPECT_FLOAT_EQ(v0.z, a.z + a.points[0][2]) << c.name;
        EXPECT_FLOAT_EQ(v5.y, b.centreY + b.points[1][1]) << c.name;
        EXPECT_EQ(v0.diffuse, 0xFF000000u) << c.name;
        EXPECT_EQ(v0.u, 1.0f);
        EXPECT_EQ(v5.u, 0.0f);
        // The last gap ends on ring 0, which came back to the far end.
        const WorldVertex last = tube.vertex<WorldVertex>(BackField06::kTubeVertices - 1);
        // Had the gaps been taken in buffer order, the tube would end on another ring and one gap
        // would stretch along its whole length.
        EXPECT_NEAR(last.z, 43.75f + bg.rings[0].points[1][2], 1e-4) << c.name;

        const auto& floor = draws()[1];
        EXPECT_EQ(floor.type, Primitive::TriangleStrip) << c.name;
        EXPECT_EQ(floor.renderState(rs::AlphaBlendEnable), 1u) << c.name;
        // The floor is blended over the tube: it is tested against the depth already there but
        // writes none, so it cannot hide what is drawn after it.
        EXPECT_EQ(floor.renderState(rs::ZWriteEnable), 0u) << c.name;
        EXPECT_EQ(floor.renderState(rs::ZEnable), 1u) << c.name;
        EXPECT_FLOAT_EQ(floor.vertex<WorldVertex>(0).y, -4.0f) << c.name;
        // One frame of scrolling takes 0.05 off, and the texture repeats five times along the
        // floor: 1 - 0.05 + 5 = 5.95.
        EXPECT_FLOAT_EQ(floor.vertex<WorldVertex>(3).v, 1.0f - 0.05f + 5) << c.name;

        // The glows sit between the floor and the square: draws 2 and 3 in the full version, draw
        // 2 alone in the limited one.
        for (size_t g = 2; g < c.draws - 1; ++g) {
            EXPECT_EQ(draws()[g].type, Primitive::TriangleFan) << c.name;
            EXPECT_EQ(draws()[g].renderState(rs::FogEnable), 0u) << c.name;
            EXPECT_EQ(draws()[g].renderState(rs::ZEnable), 0u) << c.name;
        }
        // The outer glow, always last before the square: X = 18 + sin(pulse2) / 100.
        static const SinTable sines;
        const auto& outer = draws()[c.draws - 2];
        // One update advances the two pulses to 5 and 8. The table's sines reach 256, so a glow
        // swings by at most 2.56 around its size of 18.
        EXPECT_NEAR(outer.vertex<WorldVertex>(1).x, 18 + 0.01f * sines.sine(5), 1e-5) << c.name;
        EXPECT_NEAR(outer.vertex<WorldVertex>(1).y, 0.01f * sines.sine(8) - 18, 1e-5) << c.name;
        EXPECT_FLOAT_EQ(outer.vertex<WorldVertex>(3).x, -outer.vertex<WorldVertex>(1).x) << c.name;
        if (!c.limited) {
            EXPECT_NEAR(draws()[2].vertex<WorldVertex>(1).x, 12 + 0.01f * sines.sine(8), 1e-5);
        }

        const auto& square = draws().back();
        // Colour 0 has alpha 0 as well. The square is submitted all the same and is therefore
        // counted in the expected draws.
        EXPECT_EQ(square.vertex<WorldVertex>(0).diffuse, 0u) << "invisible before phase 4, " << c.name;
        // The square has its own tumble after one frame, then its place in the tunnel, and the
        // camera rig comes last, as for the tube.
        host::Matrix local = matrix::multiply(matrix::rotationYawPitchRoll(0.03f, 0.025f, 0.02f),
                                              matrix::translation(0, -8, 38));
        flatbg::expectMatrixNear(square.state.world, matrix::multiply(local, rig), c.name);

        // The glows and the floor changed these states, so the device is asked whether the draw
        // put them back.
        EXPECT_EQ(flatbg::renderState(rs::ZEnable), 1u) << c.name;
        EXPECT_EQ(flatbg::renderState(rs::FogEnable), 1u) << c.name;
        EXPECT_EQ(flatbg::renderState(rs::ZWriteEnable), 1u) << c.name;
        EXPECT_EQ(flatbg::stageState(tss::AddressU), host::address::Clamp) << c.name;
        EXPECT_EQ(flatbg::stageState(tss::ColorOp), host::top::Add) << c.name;
    }
}

TEST_F(Stage6Test, PhaseFourWidensOnlyTheRingsThatComeBackAndFadesTheSquareIn) {
    BackField06 bg(true);
    for (int i = 0; i < 4; ++i) bg.nextPhase();
    EXPECT_FLOAT_EQ(bg.ringScale, 2.2f);
    // These are goals so far: the square's colour moves towards its target in update, and the
    // scale reaches a ring when it comes back.
    EXPECT_EQ(bg.targetSquareColour, 0x60000000u);
    bg.speed = 0.25f; // keep the rings moving while the speed eases down
    const float before = radius(bg.rings[5], 0);
    bg.update(0); // ring 0 comes back
    // The scale is applied to basePoints, not to the current points, so a ring that comes back
    // several times is not widened again and again.
    EXPECT_NEAR(radius(bg.rings[0], 0), 2.2f * std::hypot(bg.rings[0].basePoints[0][0], bg.rings[0].basePoints[0][1]), 1e-4);
    // A ring that has not come back keeps its shape, which makes the change travel along the
    // tunnel.
    EXPECT_FLOAT_EQ(radius(bg.rings[5], 0), before);
    // With the update above this makes 24 frames, and 24 * 4 = 96 = 0x60, exactly the target
    // alpha.
    for (int f = 1; f < 24; ++f) bg.update(0);
    EXPECT_EQ(bg.squareColour, 0x60000000u) << "four alpha steps a frame";
    // A long run shows that angles and scrolling are brought back into range instead of growing
    // until floats lose precision, and that the square's alpha stops at its target.
    for (int f = 0; f < 2000; ++f) {
        bg.update(0);
        for (float a : {bg.tumbleYaw, bg.tumblePitch, bg.tumbleRoll}) ASSERT_TRUE(a >= 0 && a <= 6.2831855f) << f;
        ASSERT_LT(bg.floorScroll, 1.0f);
        ASSERT_GE(bg.floorScroll, 0.0f);
    }
    EXPECT_EQ(bg.squareColour, 0x60000000u);
    // The speed approaches 0.015 by easing, so it is compared with a tolerance.
    EXPECT_NEAR(bg.speed, 0.015f, 1e-4);
}

TEST_F(Stage6Test, SetupGivesABlackSkyAndANearFog) {
    BackFieldCtrl ctrl(6, true);
    ASSERT_NE(dynamic_cast<BackField06*>(ctrl.background.get()), nullptr);
    // Sky and fog distances are read before the first update, so they come from building the
    // controller.
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFF000000u);
    EXPECT_FLOAT_EQ(flatbg::asFloat(flatbg::renderState(rs::FogStart)), 0.0f);
    EXPECT_FLOAT_EQ(flatbg::asFloat(flatbg::renderState(rs::FogEnd)), 40.0f);
    ctrl.update();
    ctrl.draw();
    EXPECT_EQ(flatbg::renderState(rs::FogEnable), 0u) << "the fog turns it off after the draw";
}

} // namespace
