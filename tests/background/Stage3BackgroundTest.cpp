// The layered surface of stage 3 on the recording device: its three or four layers with their
// states, the camera rig, the fades of phase 2 and the particles' opacity and size.
#include <cmath>

#include "FlatBackgroundFixture.h"
#include "stage/background/BackField03.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

using flatbg::draws;
using host::Primitive;
namespace rs = host::rs;
namespace tss = host::tss;

class Stage3Test : public flatbg::FlatTest {};

TEST_F(Stage3Test, TheFirstFrameDrawsBandSurfaceAndParticlesInPaintersOrder) {
    Fog fog(true);
    BackField03 bg(&fog, false);
    MatrixStack stack;
    // One update comes before the draw, so the positions checked below are one step away from
    // their starting values.
    bg.update(0);
    bg.draw(stack);

    ASSERT_EQ(draws().size(), 3u) << "no overlay while its alpha is 0";
    const auto& band = draws()[0];
    EXPECT_EQ(band.type, Primitive::TriangleStrip);
    EXPECT_EQ(band.vertexCount, 6u);
    EXPECT_EQ(band.renderState(rs::FogEnable), 0u);
    EXPECT_EQ(band.renderState(rs::ZEnable), 0u);
    EXPECT_EQ(band.stageState(tss::ColorOp), host::top::Modulate);
    EXPECT_NE(band.texture, nullptr);
    EXPECT_EQ(band.vertex<WorldVertex>(0).diffuse, 0xFFFFFFFFu);
    // The strip runs from opaque white at its first vertex to transparent white at its last, so
    // the band melts into the clear colour.
    EXPECT_EQ(band.vertex<WorldVertex>(5).diffuse, 0x00FFFFFFu);
    // In this phase the band stays in the upper half of its texture; phase 3 moves it to 0.51 and
    // beyond.
    EXPECT_FLOAT_EQ(band.vertex<WorldVertex>(4).v, 0.49f);
    // The rotation is the left factor and the translation the right one, so the layers are pitched
    // first and then moved. Swapping them would turn the offset of 87 as well.
    const host::Matrix rig = matrix::multiply(matrix::rotationYawPitchRoll(0, 1.2f, 0), matrix::translation(0.12f, 87, 0));
    flatbg::expectMatrixNear(band.state.world, rig, "camera rig");

    const auto& surface = draws()[1];
    EXPECT_EQ(surface.type, Primitive::TriangleList);
    // Two copies of a six-vertex sheet go out in one call: vertices 0 to 5 are copy 1, 6 to 11 are
    // copy 2.
    EXPECT_EQ(surface.vertexCount, 12u);
    EXPECT_EQ(surface.renderState(rs::FogEnable), 1u);
    EXPECT_EQ(surface.stageState(tss::AddressU), host::address::Wrap);
    EXPECT_EQ(surface.stageState(tss::AddressV), host::address::Wrap);
    // Copy 1 drifted right by one step, copy 2 left (wrapping below 0); both streamed by the speed.
    const WorldVertex farLeft1 = surface.vertex<WorldVertex>(0), nearRight1 = surface.vertex<WorldVertex>(4);
    // The left edge lies one texture width below the drift: 0.002 - 1 = -0.998, and the right edge
    // is at 1.002. Coordinates outside 0 to 1 are why this layer needs wrap addressing.
    EXPECT_NEAR(farLeft1.u, 0.002f - 1, 1e-6);
    EXPECT_NEAR(nearRight1.u, 1.002f, 1e-6);
    EXPECT_NEAR(farLeft1.v, 1.0f - 0.012f, 1e-6);
    EXPECT_NEAR(nearRight1.v, 1.0f - 0.012f + 2.05f, 1e-6);
    // Copy 2 went from 0 to -0.002, was wrapped to 0.998 and then had the same 1 taken off, which
    // ends at -0.002.
    EXPECT_NEAR(surface.vertex<WorldVertex>(6).u, 0.998f - 1, 1e-6);
    EXPECT_EQ(farLeft1.diffuse, 0xFFFFFFFFu);
    // The near edge of copy 2 is half transparent, which lets copy 1 show through it.
    EXPECT_EQ(surface.vertex<WorldVertex>(8).diffuse, 0x80FFFFFFu);

    const auto& motes = draws()[2];
    EXPECT_EQ(motes.fvf, kScreenVertexFVF);
    EXPECT_EQ(motes.stride, 28u);
    EXPECT_EQ(motes.primitiveCount, 128u);
    EXPECT_EQ(motes.stageState(tss::ColorOp), host::top::Add);
    EXPECT_EQ(motes.stageState(tss::AddressU), host::address::Clamp);

    // From here on the values come from the device itself, not from a recorded draw. They show
    // what is left behind for whatever is drawn next: the band had switched the depth test off,
    // and it is on again.
    EXPECT_EQ(flatbg::renderState(rs::ZEnable), 1u);
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFFFFFFFFu);
    EXPECT_EQ(flatbg::renderState(rs::FogColor), 0xFFFFFFFFu);
    // Direct3D takes the fog distances as floats whose bits are passed in an integer render state,
    // so they are turned back before comparing.
    EXPECT_FLOAT_EQ(flatbg::asFloat(flatbg::renderState(rs::FogStart)), 20.0f);
    EXPECT_FLOAT_EQ(flatbg::asFloat(flatbg::renderState(rs::FogEnd)), 40.0f);
}

TEST_F(Stage3Test, ParticlesStartOnTheirSideAndStartOverWhenTheyLeave) {
    // The background also works without a fog object, in the constructor and in update.
    BackField03 bg(nullptr, false);
    for (int i = 0; i < BackField03::kParticles; ++i) {
        const auto& p = bg.particleData[i];
        // The two halves meet without a gap or an overlap: side 0 covers x from 20 to 214, the
        // other side 215 to 409.
        if (bg.particleSide[i] == 0) EXPECT_TRUE(p.x >= 20 && p.x <= 214) << i << " x " << p.x;
        else EXPECT_TRUE(p.x >= 215 && p.x <= 409) << i << " x " << p.x;
        EXPECT_LT(p.y, 480) << i;
        EXPECT_LE(p.age, 255) << i;
    }
    bg.particleData[0] = {443, 10, 4};   // off the right edge
    // A frame adds 2 to the age, so 254 becomes 256, passes the limit of 255 and starts over at 0.
    bg.particleData[1] = {100, 100, 254}; // too old after this frame
    bg.particleData[2] = {100, 100, 10};
    bg.update(0);
    EXPECT_EQ(bg.particleData[0].age, 0);
    EXPECT_EQ(bg.particleData[1].age, 0);
    EXPECT_EQ(bg.particleData[2].age, 12);
    // Moved by the age before this frame's increase.
    EXPECT_FLOAT_EQ(bg.particleData[2].y, 100 + 10.0f / 48);
}

// Opacity is the distance from the nearer end of life times the factor, cut to a whole number. Age
// 127 gives 127 * 1.5 = 190.5, so 190; age 128 gives (255 - 128) * 1.5, the same; after dusk 127 *
// 0.4 = 50.8 gives 50. Both ends of life come to 0, so a particle starts over unseen.
TEST_F(Stage3Test, ParticleOpacityPeaksInMidLifeAndGrowsWithAge) {
    struct Case {
        const char* name;
        float age, factor;
        uint32_t alpha;
    } cases[] = {
        {"newborn", 0, 1.5f, 0},      {"rising peak", 127, 1.5f, 190}, {"falling peak", 128, 1.5f, 190},
        {"last frame", 255, 1.5f, 0}, {"after the dusk", 127, 0.4f, 50},
    };
    Fog fog(true);
    for (const Case& c : cases) {
        BackField03 bg(&fog, true);
        MatrixStack stack;
        // The values are set by hand and drawn without an update, which would move the particle
        // and raise its age.
        bg.particleData[0] = {200, 240, c.age};
        bg.particleAlpha = c.factor;
        flatbg::gpu().clearRecord();
        bg.draw(stack);
        // The particles are the last layer, so back() finds them whatever was drawn before.
        const auto& motes = draws().back();
        const ScreenVertex a = motes.vertex<ScreenVertex>(0), d = motes.vertex<ScreenVertex>(4);
        EXPECT_EQ(a.diffuse, c.alpha << 24) << c.name;
        // Each side reaches age / 14 from the middle: at age 255 the square is 510 / 14 = 36.4
        // pixels wide, just under the bound two lines down.
        EXPECT_NEAR(d.x - a.x, 2 * c.age / 14, 1e-4) << c.name;
        EXPECT_LE(d.x - a.x, 36.5f) << c.name;
        EXPECT_EQ(motes.vertex<ScreenVertex>(5).y, d.y) << c.name;
    }
}

TEST_F(Stage3Test, PhaseTwoFadesTheSceneIntoDuskAndShowsTheOverlay) {
    for (bool limited : {false, true}) {
        Fog fog(true);
        BackField03 bg(&fog, limited);
        MatrixStack stack;
        bg.nextPhase();
        bg.nextPhase();
        EXPECT_EQ(bg.phase, 2);
        bg.update(0);
        // Colours move one step every second frame, starting with the first. From 255 to 0xA0,
        // which is 160, is 95 steps, hence the 190 frames checked further down.
        EXPECT_EQ(bg.fogRed, 254u) << limited;
        bg.update(0); // even frame: the colours hold
        EXPECT_EQ(bg.fogRed, 254u) << limited;
        EXPECT_EQ(bg.overlayAlpha, 1u) << limited;
        for (int f = 2; f < 190; ++f) bg.update(0);
        EXPECT_EQ(bg.fogRed, 0xA0u) << "95 steps in 190 frames, limited " << limited;
        // 255 steps at one every second frame need about 510 frames; 520 leaves a small margin.
        for (int f = 190; f < 520; ++f) bg.update(0); // the band's 255 steps are the longest fade
        flatbg::gpu().clearRecord();
        bg.draw(stack);

        EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFFA09098u) << limited;
        EXPECT_EQ(flatbg::renderState(rs::FogColor), 0xFFA09098u) << limited;
        // The fog start closes 1 percent of its distance to 7 in each frame. From 20, after 520
        // frames, 13 * 0.99^520 is about 0.07, so it stands near 7.07 and has not quite arrived.
        EXPECT_NEAR(flatbg::asFloat(flatbg::renderState(rs::FogStart)), 7 + 13 * std::pow(0.99f, 520), 0.05) << limited;
        // The band is still submitted at alpha 0 and counts as a draw; the overlay is the one that
        // LIMITEDEFFECT takes away.
        EXPECT_EQ(draws().size(), limited ? 3u : 4u) << limited;
        EXPECT_EQ(draws()[0].vertex<WorldVertex>(0).diffuse, 0x00FFFFFFu) << "the band faded out, limited " << limited;
        const auto& surface = draws()[1];
        EXPECT_EQ(surface.vertex<WorldVertex>(0).diffuse, 0xFF000000u) << limited;
        EXPECT_EQ(surface.vertex<WorldVertex>(2).diffuse, 0xFFFF80A0u) << limited;
        EXPECT_EQ(surface.vertex<WorldVertex>(10).diffuse, 0x80FF80A0u) << limited;
        // The checks after this block read the overlay from draw 2, which is the particle layer
        // when the effect is limited.
        if (limited) {
            EXPECT_EQ(bg.overlayTexture, nullptr);
            EXPECT_EQ(bg.overlayV1, 0.0f) << "no overlay scrolling";
            EXPECT_EQ(bg.overlayV2, -0.5f);
            continue;
        }
        const auto& overlay = draws()[2];
        EXPECT_EQ(overlay.vertexCount, 12u);
        EXPECT_NE(overlay.texture, nullptr);
        EXPECT_EQ(overlay.stageState(tss::ColorOp), host::top::Modulate);
        EXPECT_EQ(overlay.vertex<WorldVertex>(0).diffuse, 0x0CE0D0D8u); // far: alpha / 16
        EXPECT_EQ(overlay.vertex<WorldVertex>(2).diffuse, 0xC0E0D0D8u);
        EXPECT_FLOAT_EQ(overlay.vertex<WorldVertex>(6).y, 3.0f);
        EXPECT_FLOAT_EQ(overlay.vertex<WorldVertex>(7).u, 1.0f);
        EXPECT_FLOAT_EQ(overlay.vertex<WorldVertex>(2).v, bg.overlayV1 + 1.0f);
    }
}

TEST_F(Stage3Test, PhaseThreeBringsTheBandBackOnItsLowerHalf) {
    BackField03 bg(nullptr, true);
    // No update follows, so what changes here is the texture range, at once, and the targets that
    // later frames would ease towards.
    for (int i = 0; i < 3; ++i) bg.nextPhase();
    EXPECT_FLOAT_EQ(bg.backdrop[1].v, 0.51f);
    EXPECT_FLOAT_EQ(bg.backdrop[2].v, 0.75f);
    EXPECT_FLOAT_EQ(bg.backdrop[5].v, 0.99f);
    EXPECT_EQ(bg.targetBackdropAlpha, 255u);
    EXPECT_FLOAT_EQ(bg.targetHeight, 92.0f);
    for (int i = 3; i < 9; ++i) bg.nextPhase();
    EXPECT_EQ(bg.phase, 9);
    EXPECT_FLOAT_EQ(bg.targetHeight, 86.0f) << "phases past 7 change nothing";
    EXPECT_FLOAT_EQ(bg.targetSpeed, 0.006f);
}

TEST_F(Stage3Test, TheControllerLeavesTheSkyToTheBackgroundAndTheFogOffAfterward) {
    BackFieldCtrl ctrl(3, true);
    ASSERT_NE(dynamic_cast<BackField03*>(ctrl.background.get()), nullptr);
    // The controller is built but has not run a frame, so the clear colour is still black; the
    // white sky appears once update and draw have run.
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFF000000u) << "setup does nothing";
    ctrl.update();
    ctrl.draw();
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFFFFFFFFu);
    EXPECT_EQ(flatbg::renderState(rs::FogEnable), 0u);
    // A depth of 1 after the draw means that each matrix pushed during it was popped again.
    EXPECT_EQ(ctrl.stack->depth(), 1u);
}

} // namespace
