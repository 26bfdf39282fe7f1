// The street, the hill and the mountains on the recording device: motion and wrap rules, the
// phases, the draws of each layer and the states each background leaves behind.
#include <cmath>

#include "FlatBackgroundFixture.h"
#include "core/Random.h"
#include "stage/background/BackField01.h"
#include "stage/background/BackField02.h"
#include "stage/background/BackField05.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

using flatbg::draws;
using host::Primitive;
namespace rs = host::rs;
namespace tss = host::tss;

// The backgrounds are stepped and drawn on a recording device, and the tests compare their public
// fields, the recorded draws and the device state left afterwards. Many tests write positions or
// speeds directly to put an object just before a limit, then run one update to see it cross.
// nextPhase changes targets, update moves the current values toward them, and draw is checked
// through the record, which is cleared first wherever earlier draws would spoil the counts. The
// fixture reseeds the random generators, so the runs repeat.
class MeshBackgroundTest : public flatbg::FlatTest {};

TEST_F(MeshBackgroundTest, StreetPropsStreamWrapAndAreRespacedOnceInPhaseThree) {
    BackField01 bg;
    bg.update(0);
    // Props move 19 times as far as the ground scrolls: at the starting speed of 0.011 one update
    // takes this one from -7 to -7.209.
    EXPECT_NEAR(bg.props[0].z, -7.0f - 0.011f * 19.0f, 1e-5);
    EXPECT_NEAR(bg.groundScroll, 1.0f - 0.011f, 1e-6);
    // Phase 3 with the speed held: each prop that wraps now is moved out once.
    for (int i = 0; i < 3; ++i) bg.nextPhase();
    // Set after the phase calls, which change the target. With both values equal the easing has
    // nothing to do, and each prop moves 0.5 * 19 = 9.5 a frame.
    bg.targetSpeed = bg.speed = 0.5f;
    bg.props[1].x = 0; // the centre counts as the left side
    struct Case {
        int prop;
        float x;
    };
    const Case cases[] = {{0, -4.2f}, {1, 3.6f}, {9, 4.2f}, {11, 2.8f}};
    // Six frames carry a prop 57 units, enough for the four listed ones to wrap.
    for (int f = 0; f < 6; ++f) bg.update(0);
    for (const Case& c : cases) {
        EXPECT_NEAR(bg.props[c.prop].x, c.x, 1e-5) << "prop " << c.prop;
        // The mark left by the move equals the phase it happened in, and it is what the second
        // round below depends on to leave x alone.
        EXPECT_EQ(bg.props[c.prop].shifted, 3u) << "prop " << c.prop;
    }
    // Wrapping again in phase 3 moves nobody a second time.
    for (int f = 0; f < 200; ++f) bg.update(0);
    EXPECT_NEAR(bg.props[0].x, -4.2f, 1e-5);
    // A prop that falls behind the limit must be wrapped within the same update, so none may be
    // seen below -9.
    for (const BackField01::Prop& p : bg.props) EXPECT_GE(p.z, -9.0f);
}

TEST_F(MeshBackgroundTest, StreetDrawsHousesRoadAndTreesBackToFront) {
    BackField01 bg;
    bg.props[19].z = bg.props[22].z = 12.5f; // equal depths: index order
    MatrixStack stack;
    bg.draw(stack);
    // Eighteen indexed meshes, the road and six trees. The trees come last because they are
    // blended over what is already drawn.
    ASSERT_EQ(draws().size(), 18u + 1u + 6u);
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(draws()[i].indexed) << i;
    const auto& road = draws()[18];
    EXPECT_EQ(road.type, Primitive::TriangleStrip);
    EXPECT_EQ(road.primitiveCount, 2u);
    EXPECT_EQ(road.stageState(tss::AddressU), host::address::Wrap);
    EXPECT_EQ(road.renderState(rs::CullMode), host::cull::CounterClockwise);
    EXPECT_EQ(road.stageState(tss::ColorOp), host::top::Modulate);
    // No update has run, so the scroll is still 1 and the far edge of the road lies 2.05 texture
    // lengths further.
    EXPECT_FLOAT_EQ(road.vertex<WorldVertex>(2).v, 1.0f + 2.05f);
    // Trees: z 33, 22, 12.5 (19), 12.5 (22), 6, -6; drawn with blending.
    const float order[6] = {33, 22, 12.5f, 12.5f, 6, -6};
    const float xs[6] = {-3.1f, 3.0f, -3.0f, 2.8f, -2.8f, 3.1f};
    for (int t = 0; t < 6; ++t) {
        const auto& d = draws()[19 + t];
        EXPECT_EQ(d.renderState(rs::AlphaBlendEnable), 1u) << t;
        EXPECT_EQ(d.stageState(tss::AddressU), host::address::Border) << t;
        // The placement's translation, seen through the camera: compare with the camera's own.
        host::Matrix expected = matrix::multiply(
            matrix::multiply(matrix::rotationY(t == 0 ? 1.5707964f : 0), matrix::translation(xs[t], -0.1f, order[t])),
            matrix::multiply(matrix::rotationYawPitchRoll(0, 1.1f, 0), matrix::translation(0.12f, 94.0f, 0)));
        // The recorded world matrix already contains the background's own camera, so the expected
        // one is rotation, then placement, then the camera's pitch and offset.
        flatbg::expectMatrixNear(d.state.world, expected, "tree");
    }
    EXPECT_EQ(flatbg::stageState(tss::AddressU), host::address::Border);
    EXPECT_EQ(flatbg::stageState(tss::AddressV), host::address::Border);
    EXPECT_EQ(flatbg::stageState(tss::ColorOp), host::top::Add);
    EXPECT_EQ(flatbg::renderState(rs::CullMode), host::cull::None);
    // Depth 1 is the untouched stack: each push made while drawing has been popped.
    EXPECT_EQ(stack.depth(), 1u);
}

TEST_F(MeshBackgroundTest, PhasesSetTargetsAndAfterTheLastOnlyCount) {
    BackField01 street;
    // Eight calls reach the last phase; the ninth below raises the counter and must leave the
    // targets as they are.
    for (int i = 0; i < 8; ++i) street.nextPhase();
    EXPECT_FLOAT_EQ(street.targetHeight, 90);
    EXPECT_FLOAT_EQ(street.targetPitch, 0.9f);
    EXPECT_FLOAT_EQ(street.targetSpeed, 0.014f);
    street.nextPhase();
    EXPECT_EQ(street.phase, 9u);
    EXPECT_FLOAT_EQ(street.targetHeight, 90);
    // Easing: one step of each rig value toward its target.
    street.update(0);
    // The phases moved only the target, so the height still starts at 94 and one step of 0.025 of
    // the distance brings it to 93.9.
    EXPECT_NEAR(street.height, 94.0f + (90.0f - 94.0f) * 0.025f, 1e-4);
    EXPECT_NEAR(street.speed, 0.011f + (0.014f - 0.011f) * 0.05f, 1e-6);

    BackField02 hill;
    for (int i = 0; i < 5; ++i) hill.nextPhase();
    EXPECT_FLOAT_EQ(hill.sky[0].z, 47);
    EXPECT_FLOAT_EQ(hill.sky[3].z, -43);
    EXPECT_FLOAT_EQ(hill.targetDepth, 0);

    BackField05 mountains;
    for (int i = 0; i < 4; ++i) mountains.nextPhase();
    // Only the alpha is low, 4 of 255; the colour channels stay white.
    EXPECT_EQ(mountains.targetGroundColour, 0x04FFFFFFu);
    EXPECT_FLOAT_EQ(mountains.targetRightWallX, 2.0f);
}

TEST_F(MeshBackgroundTest, HillTreesWrapPastFortyDegreesAndTheSunAlwaysDraws) {
    BackField02 bg;
    // 0.6981317 is 40 degrees in radians. Starting one step below makes the update land on the
    // limit itself, which must not wrap because the comparison is strict.
    bg.trees[0].angle = 0.6981317f - bg.hillSpeed; // reaches exactly 40 degrees: stays one frame
    bg.update(0);
    // Subtracting and adding the speed again repeats the rounding of the real computation.
    EXPECT_FLOAT_EQ(bg.trees[0].angle, 0.6981317f - bg.hillSpeed + bg.hillSpeed);
    bg.trees[0].angle = 0.6981317f;
    bg.update(0);
    // One step past the limit puts the tree back by 0.34906584, which is 20 degrees, and keeps the
    // overshoot so that the spacing is preserved.
    EXPECT_NEAR(bg.trees[0].angle, 0.6981317f + bg.hillSpeed - 0.34906584f, 1e-6);

    MatrixStack stack;
    flatbg::gpu().clearRecord();
    bg.draw(stack);
    // Sky, hill, five trees, and the sun alone: with the first camera it is above the field.
    ASSERT_EQ(draws().size(), 1u + 1u + 5u + 1u);
    EXPECT_EQ(draws()[0].renderState(rs::FogEnable), 0u);
    EXPECT_EQ(draws()[0].renderState(rs::AlphaBlendEnable), 0u);
    EXPECT_EQ(draws()[1].primitiveCount, 8u);
    EXPECT_EQ(draws()[1].stageState(tss::AddressV), host::address::Wrap);
    // Render states hold 32-bit integers, so the fog distance is stored as the bits of a float and
    // has to be converted back. The hill and the trees use different distances, 80 and 85.
    EXPECT_FLOAT_EQ(flatbg::asFloat(draws()[1].renderState(rs::FogEnd)), 80.0f);
    EXPECT_FLOAT_EQ(flatbg::asFloat(draws()[2].renderState(rs::FogEnd)), 85.0f);
    const auto& sun = draws()[7];
    EXPECT_EQ(sun.fvf, kScreenVertexFVF);
    EXPECT_EQ(sun.renderState(rs::ZEnable), 0u);
    EXPECT_LT(sun.vertex<ScreenVertex>(2).y, -10.0f + 40.0f);
    // The sun is drawn without depth testing, which must be on again for whatever follows.
    EXPECT_EQ(flatbg::renderState(rs::ZEnable), 1u);
    EXPECT_EQ(flatbg::stageState(tss::AddressU), host::address::Clamp) << "the saved mode back";
}

TEST_F(MeshBackgroundTest, HillGhostsFollowTheBitsOfOneRandomValue) {
    BackField02 bg;
    bg.nextPhase(), bg.nextPhase(), bg.nextPhase(), bg.nextPhase(), bg.nextPhase(); // level camera
    // Time for the camera to ease to its level position, where the sun's ghosts can appear.
    for (int f = 0; f < 600; ++f) bg.update(0);
    // Done after the 600 updates, so values they may have taken do not matter: the background's
    // generator and the local copy start level.
    CRandom::reseedAllForTests(0);
    CRandom same(0);
    const uint32_t masks[4] = {0x0F, 0x17, 0x33, 0x71};
    MatrixStack stack;
    for (int frame = 0; frame < 24; ++frame) {
        flatbg::gpu().clearRecord();
        bg.draw(stack);
        // One value is taken per draw. If draw took a second one, the two generators would drift
        // apart and later frames would fail.
        const uint32_t r = same.next();
        size_t ghosts = 0;
        // A ghost shows when the value shares at least one bit with its mask: 0x01 meets all four
        // masks and gives 12 draws, 0x08 meets only the first and gives 9, 0x80 meets none and
        // leaves 8.
        for (uint32_t m : masks) ghosts += (r & m) ? 1 : 0;
        ASSERT_EQ(draws().size(), 8u + ghosts) << "frame " << frame;
    }
}

TEST_F(MeshBackgroundTest, MountainsHideOnlyWhenTheyWrapAfterPhaseThree) {
    BackField05 bg;
    for (int i = 0; i < 3; ++i) bg.nextPhase();
    // Just short of the wrap limit, so the next update carries the mountain across it.
    bg.mountains[0].z = -18.99f;
    bg.update(0);
    EXPECT_EQ(bg.mountains[0].hidden, 0u);
    bg.nextPhase();
    bg.mountains[1].z = -18.99f;
    bg.update(0);
    EXPECT_EQ(bg.mountains[1].hidden, 1u);
    // Hiding does not replace the wrap: the mountain is still sent back to the far end.
    EXPECT_GT(bg.mountains[1].z, 28.0f);
}

TEST_F(MeshBackgroundTest, MountainLayersByPhase) {
    BackField05 bg;
    MatrixStack stack;
    struct Case {
        int phases;
        size_t draws;
    };
    // Phase 0: fourteen mountains, the ground, the puffs; 4: with the walls; 5: walls and puffs.
    const Case cases[] = {{0, 16}, {4, 17}, {1, 2}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.phases; ++i) bg.nextPhase();
        flatbg::gpu().clearRecord();
        bg.draw(stack);
        ASSERT_EQ(draws().size(), c.draws) << "phase " << bg.phase;
        // The puffs are blended over the rest and so come last; from phase 4 the walls are the
        // draw just before them.
        const auto& puffs = draws().back();
        EXPECT_EQ(puffs.primitiveCount, 32u) << "phase " << bg.phase;
        EXPECT_EQ(puffs.renderState(rs::ZEnable), 0u);
        EXPECT_EQ(puffs.renderState(rs::FogEnable), 0u);
        EXPECT_EQ(puffs.stageState(tss::AddressU), host::address::Border);
        if (bg.phase >= 4) {
            EXPECT_EQ(draws()[draws().size() - 2].primitiveCount, 378u) << "the canyon walls";
        }
        EXPECT_EQ(flatbg::stageState(tss::ColorOp), host::top::Add);
        EXPECT_EQ(stack.depth(), 1u) << "the camera's second level is popped for the puffs";
    }
}

TEST_F(MeshBackgroundTest, PuffAlphaFadesInNearAndOutFar) {
    BackField05 bg;
    struct Case {
        float z;
        uint32_t alpha;
    };
    // Alpha is 0 up to z -6 and climbs to 248 just below 10. At exactly 10 the far rule takes over
    // with 200, and at 99 only 2 is left.
    const Case cases[] = {{-7, 0}, {-6, 0}, {0, 93}, {9.9f, 248}, {10, 200}, {30, 175}, {99, 2}};
    MatrixStack stack;
    for (const Case& c : cases) {
        // All puffs get the same depth, so the first vertex gives the answer whichever puff is
        // drawn first.
        for (auto& p : bg.puffData) p.z = c.z;
        flatbg::gpu().clearRecord();
        bg.draw(stack);
        EXPECT_EQ(draws().back().vertex<WorldVertex>(0).diffuse >> 24, c.alpha) << "z " << c.z;
    }
}

TEST_F(MeshBackgroundTest, GroundColourStepsFourAlphaStepsAFrame) {
    BackField05 bg;
    bg.nextPhase(), bg.nextPhase(), bg.nextPhase();
    bg.update(0);
    // One step takes the alpha from 0xFF to 0xFB and leaves the other channels alone.
    EXPECT_EQ(bg.groundColour, 0xFBFFFFFFu);
    // The alpha needs 47 steps to get from 255 to 67 (0x43) and one more to reach 0x3F, so it is
    // swinging well before these frames are over.
    for (int f = 0; f < 60; ++f) bg.update(0);
    // It overshoots the target by less than a step and swings across it.
    const uint32_t a = bg.groundColour >> 24;
    bg.update(0);
    const uint32_t b = bg.groundColour >> 24;
    // Which side it is on depends on the number of frames, so both orders are accepted; two equal
    // readings would fail.
    EXPECT_TRUE((a == 0x43 && b == 0x3F) || (a == 0x3F && b == 0x43)) << a << " " << b;
}

TEST_F(MeshBackgroundTest, TheControllerBuildsTheseForTheirStages) {
    struct Case {
        uint16_t stage;
        uint32_t clear;
    };
    // Stage 9 is expected to show the clear colour of stage 1.
    const Case cases[] = {{1, 0xFFF8FFFF}, {2, 0xFFD8E8FF}, {5, 0xFFA0A0B0}, {9, 0xFFF8FFFF}};
    for (const Case& c : cases) {
        BackFieldCtrl ctrl(c.stage, true);
        EXPECT_EQ(singleton<CDG>::get()->clearColour, c.clear) << c.stage;
        // Fog takes the clear colour, so distant geometry fades into the backdrop without a
        // visible edge.
        EXPECT_EQ(flatbg::renderState(rs::FogColor), c.clear) << c.stage;
        ctrl.update();
        ctrl.draw();
        EXPECT_EQ(flatbg::renderState(rs::FogEnable), 0u) << c.stage;
    }
}

} // namespace
