// The streaming panels of stage 4 on the recording device: the ring of panels drawn from the
// farthest, the overlay under the tilt alone, the phases answered one change late, LIMITEDEFFECT.
#include "FlatBackgroundFixture.h"
#include "stage/background/BackField04.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

using flatbg::draws;
using host::Primitive;
namespace rs = host::rs;
namespace tss = host::tss;

class Stage4Test : public flatbg::FlatTest {};

// The pitch shared by the row and the overlay, kept apart so that the tests can expect it alone or
// as the first factor of the row's matrix.
host::Matrix tilt() { return matrix::rotationX(0.8f); }

TEST_F(Stage4Test, PanelsStartInARowAndTheLastWrapsFirst) {
    BackField04 bg(false);
    // The gaps are 5 or 6 units. Together with the gap across the wrap they add up to 95, the
    // distance a panel is sent back.
    const float expected[BackField04::kPanels] = {19, 14, 9, 3, -2, -7, -12, -18, -23, -28, -34, -39, -44, -49, -55, -60, -65, -70};
    for (int i = 0; i < BackField04::kPanels; ++i) EXPECT_FLOAT_EQ(bg.panelZ[i], expected[i]) << "panel " << i;
    // Atlas cells column by column: panel 5 shows column 1, row 1.
    EXPECT_FLOAT_EQ(bg.panels[5 * 6 + 0].u, 0.5f);
    // The atlas has two columns of four cells. Panel 5 is in column 5 / 4 = 1 and row 5 % 4 = 1,
    // so u runs from 0.5 to 1 and v from 0.26 to 0.51.
    EXPECT_FLOAT_EQ(bg.panels[5 * 6 + 4].u, 1.0f);
    EXPECT_FLOAT_EQ(bg.panels[5 * 6 + 0].v, 0.26f);
    EXPECT_FLOAT_EQ(bg.panels[5 * 6 + 4].v, 0.51f);
    EXPECT_FLOAT_EQ(bg.panels[9 * 6 + 1].u, 0.5f) << "every eight panels again";

    MatrixStack stack;
    bg.draw(stack);
    // Before any wrap the ring starts at panel 0, so all 18 panels fit in one call and the overlay
    // is the second.
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].primitiveCount, 36u);
    // A panel reaches 9 units beyond its panelZ: 19 + 9 = 28. That is more than the gap between
    // panels, so neighbours overlap and their drawing order matters.
    EXPECT_FLOAT_EQ(draws()[0].vertex<WorldVertex>(0).z, 28.0f);

    bg.update(0);
    EXPECT_EQ(bg.firstPanel, 17u);
    // Panel 17 went from -70 to -70.5, passed the limit and was sent back by 95.
    EXPECT_FLOAT_EQ(bg.panelZ[17], 24.5f);
    EXPECT_FLOAT_EQ(bg.panels[17 * 6 + 3].z, 33.5f);
    EXPECT_FLOAT_EQ(bg.panels[17 * 6 + 5].z, 24.5f);
    flatbg::gpu().clearRecord();
    bg.draw(stack);
    // The farthest panel is now the last in the buffer, so the ring is drawn in two pieces, 17 to
    // the end and then 0 to 16, with the overlay after them.
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].primitiveCount, 2u);
    EXPECT_FLOAT_EQ(draws()[0].vertex<WorldVertex>(2).z, 24.5f) << "panel 17 first";
    EXPECT_EQ(draws()[1].primitiveCount, 34u);
    EXPECT_FLOAT_EQ(draws()[1].vertex<WorldVertex>(2).z, 18.5f) << "then panel 0";
    EXPECT_EQ(stack.depth(), 1u);
}

TEST_F(Stage4Test, APanelExactlyAtTheLimitStays) {
    BackField04 bg(true);
    // One frame moves a panel by 0.5, which puts this one exactly on -70. The wrap needs a value
    // below that.
    bg.panelZ[0] = -69.5f;
    bg.update(0);
    EXPECT_FLOAT_EQ(bg.panelZ[0], -70.0f);
    EXPECT_FLOAT_EQ(bg.panelZ[17], 24.5f);
    EXPECT_EQ(bg.firstPanel, 17u) << "only panel 17 wrapped";
}

TEST_F(Stage4Test, TheOverlayDriftsUnderTheTiltAloneAndPutsAddressingBack) {
    BackField04 bg(false);
    MatrixStack stack;
    // The first change sets no turn; the second gives the targets 0.2 and -0.15 and a shift of 5.
    for (int i = 0; i < 2; ++i) bg.nextPhase(); // turns the row
    for (int f = 0; f < 150; ++f) bg.update(0);
    // Without a visible turn the two matrix checks below could not tell the row from the overlay.
    ASSERT_GT(bg.turnY, 0.1f);
    bg.draw(stack);
    ASSERT_EQ(draws().size(), 3u);
    const auto& panels = draws()[0];
    const host::Matrix row = matrix::multiply(
        matrix::multiply(matrix::multiply(tilt(), matrix::rotationY(bg.turnY)), matrix::rotationZ(bg.turnZ)),
        matrix::translation(0, 0, bg.shift));
    flatbg::expectMatrixNear(panels.state.world, row, "row");
    EXPECT_EQ(panels.stageState(tss::ColorOp), host::top::Add);
    EXPECT_EQ(panels.renderState(rs::ZEnable), 1u);

    const auto& overlay = draws()[2];
    // The row's turns and shift are off the stack again by now; left on, they would swing the
    // overlay too.
    flatbg::expectMatrixNear(overlay.state.world, tilt(), "overlay");
    EXPECT_EQ(overlay.stageState(tss::AddressU), host::address::Wrap);
    EXPECT_EQ(overlay.stageState(tss::AddressV), host::address::Wrap);
    EXPECT_EQ(overlay.vertex<WorldVertex>(0).diffuse, 0x60000000u);
    // The two overlay planes scroll at different speeds. After 150 frames the first is at 0.75,
    // the second at 0.9 - 0.5 + 1 = 1.4. The tolerance covers the rounding of 150 additions.
    EXPECT_NEAR(overlay.vertex<WorldVertex>(0).v, 150 * 0.005f, 1e-3);
    EXPECT_NEAR(overlay.vertex<WorldVertex>(8).v, 150 * 0.006f - 0.5f + 1, 1e-3);
    // Read from the device after the draw: the overlay's wrap addressing must not leak into what
    // is drawn next.
    EXPECT_EQ(flatbg::stageState(tss::AddressU), host::address::Clamp);
    EXPECT_EQ(flatbg::stageState(tss::AddressV), host::address::Clamp);
}

TEST_F(Stage4Test, PhasesAreAnsweredOneChangeLate) {
    struct Case {
        int calls;
        float turnY, turnZ, shift;
    } cases[] = {
        {1, 0, 0, 0}, {2, 0.2f, -0.15f, 5}, {3, -0.1f, 0.1f, 0}, {5, 0, 0, 3}, {7, 0.1f, 0.1f, 2}, {8, 0, 0, 0}, {12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BackField04 bg(false);
        for (int i = 0; i < c.calls; ++i) bg.nextPhase();
        // The counter moves at once while the targets lag: after two calls it says 2, but the
        // targets are the ones kept for phase 1. From eight calls on the cases expect the row to
        // return to rest.
        EXPECT_EQ(bg.phase, c.calls);
        EXPECT_FLOAT_EQ(bg.targetTurnY, c.turnY) << c.calls << " calls";
        EXPECT_FLOAT_EQ(bg.targetTurnZ, c.turnZ) << c.calls << " calls";
        EXPECT_FLOAT_EQ(bg.targetShift, c.shift) << c.calls << " calls";
    }
}

TEST_F(Stage4Test, LimitedEffectFreezesTheRowAndDropsTheOverlay) {
    BackField04 bg(true);
    MatrixStack stack;
    EXPECT_EQ(bg.overlayTexture, nullptr);
    for (int i = 0; i < 6; ++i) bg.nextPhase();
    for (int f = 0; f < 300; ++f) bg.update(0);
    EXPECT_EQ(bg.turnY, 0.0f);
    EXPECT_EQ(bg.turnZ, 0.0f);
    EXPECT_EQ(bg.shift, 0.0f);
    EXPECT_EQ(bg.overlayV1, 0.0f);
    bg.draw(stack);
    for (const auto& d : draws()) {
        // The row may be drawn in one piece or two, depending on where the ring starts, so the
        // loop checks whole panels instead of a fixed number of draws.
        EXPECT_EQ(d.vertexCount % 6, 0u);
        EXPECT_NE(d.vertex<WorldVertex>(0).y, 56.0f) << "no overlay plane";
        flatbg::expectMatrixNear(d.state.world, tilt(), "frozen row");
    }
    EXPECT_EQ(stack.depth(), 1u);
}

TEST_F(Stage4Test, SetupGivesTheGreySkyAndItsFog) {
    BackFieldCtrl ctrl(4, true);
    ASSERT_NE(dynamic_cast<BackField04*>(ctrl.background.get()), nullptr);
    // Unlike stage 3, this background sets its sky and fog as soon as the controller is built,
    // before any update.
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFF7C9080u);
    EXPECT_EQ(flatbg::renderState(rs::FogColor), 0xFF7C9080u);
    EXPECT_FLOAT_EQ(flatbg::asFloat(flatbg::renderState(rs::FogStart)), 30.0f);
    EXPECT_FLOAT_EQ(flatbg::asFloat(flatbg::renderState(rs::FogEnd)), 80.0f);
    ctrl.draw();
    EXPECT_EQ(flatbg::renderState(rs::FogEnable), 0u);
}

} // namespace
