// FOGENABLE off: the fog object sets no fog, but the surface and the tunnel still switch the fog
// render state directly around their unfogged layers, and the tunnel leaves it on for the rest of
// the frame; the panels never touch it.
#include "FlatBackgroundFixture.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

namespace rs = host::rs;

class FlatFogTest : public flatbg::FlatTest {};

TEST_F(FlatFogTest, WithoutFogEnableOnlyTheDirectSwitchesReachTheDevice) {
    struct Case {
        uint16_t stage;
        uint32_t fogAfterDraw;
        bool switchesDirectly;
    } cases[] = {{3, 1, true}, {4, 0, false}, {6, 1, true}};
    for (const Case& c : cases) {
        {
            BackFieldCtrl ctrl(c.stage, false);
            ctrl.update();
            flatbg::gpu().clearRecord();
            ctrl.draw();
            size_t offs = 0;
            for (const auto& r : flatbg::gpu().callsOf(host::HeadlessGpu::Call::RenderState))
                if (r.a == rs::FogEnable && r.b == 0) ++offs;
            EXPECT_EQ(offs > 0, c.switchesDirectly) << "stage " << c.stage;
            EXPECT_EQ(flatbg::renderState(rs::FogEnable), c.fogAfterDraw) << "stage " << c.stage;
            EXPECT_EQ(flatbg::renderState(rs::FogTableMode), 0u) << "stage " << c.stage;
        }
        // The stage ends: fog off and a transparent black clear.
        EXPECT_EQ(flatbg::renderState(rs::FogEnable), 0u) << "stage " << c.stage;
        EXPECT_EQ(singleton<CDG>::get()->clearColour, 0u) << "stage " << c.stage;
    }
}

} // namespace
