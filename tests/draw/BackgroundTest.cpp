// The background controller and its fog: what reaches the device's fog states, with FOGENABLE on
// and off, after a lost device and when the stage ends.
#include <cstring>

#include "DrawFixture.h"
#include "stage/background/BackField01.h"
#include "stage/background/BackFieldCtrl.h"

namespace {

using host::HeadlessGpu;
namespace rs = host::rs;

// Render states are 32-bit integers, and the fog distances and density travel in them as the bits
// of a float. Copying the bytes reads them back without converting the number.
float asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class BackgroundTest : public drawtest::DeviceTest {
protected:
    // Counts the recorded calls that set this state, whatever the value. The state array shows
    // just the last value, so repeated sets are visible here alone.
    static size_t stateSets(uint32_t state) {
        size_t n = 0;
        for (const auto& r : drawtest::gpu().callsOf(HeadlessGpu::Call::RenderState))
            if (r.a == state) ++n;
        return n;
    }
};

TEST_F(BackgroundTest, FogWithFogEnableOnSetsItsLinearTableFog) {
    Fog fog(true);
    const auto& state = drawtest::gpu().state;
    EXPECT_EQ(state.render[rs::FogEnable], 1u);
    EXPECT_EQ(state.render[rs::FogColor], 0u);
    EXPECT_EQ(state.render[rs::FogVertexMode], host::fog::None);
    EXPECT_EQ(state.render[rs::FogTableMode], host::fog::Linear);
    EXPECT_FLOAT_EQ(asFloat(state.render[rs::FogStart]), 40.0f);
    EXPECT_FLOAT_EQ(asFloat(state.render[rs::FogEnd]), 100.0f);
    EXPECT_FLOAT_EQ(asFloat(state.render[rs::FogDensity]), 1.0f);

    fog.setEnable(0);
    EXPECT_EQ(state.render[rs::FogEnable], 0u);
    // Clears the earlier calls, so the count below belongs to the repeated setEnable alone.
    drawtest::gpu().clearRecord();
    fog.setEnable(0); // unchanged: no device call
    EXPECT_EQ(stateSets(rs::FogEnable), 0u);
}

TEST_F(BackgroundTest, FogEnableOffLeavesOnlyColourAndRange) {
    {
        // The inner scope ends the fog's life before the last check. Until then nothing has
        // touched FogEnable, so the one call counted there comes from the destructor.
        Fog fog(false);
        EXPECT_EQ(drawtest::gpu().countOf(HeadlessGpu::Call::RenderState), 0u);
        // Without FOGENABLE both the switch and restore are ignored and enabled stays 0, while
        // colour and range below still reach the device.
        fog.setEnable(1);
        fog.restore();
        EXPECT_EQ(drawtest::gpu().countOf(HeadlessGpu::Call::RenderState), 0u);
        EXPECT_EQ(fog.enabled, 0u);
        fog.setColor(0xFFD8E8FF);
        fog.setRange(30, 80, 1);
        const auto& state = drawtest::gpu().state;
        EXPECT_EQ(state.render[rs::FogColor], 0xFFD8E8FFu);
        EXPECT_FLOAT_EQ(asFloat(state.render[rs::FogStart]), 30.0f);
        EXPECT_FLOAT_EQ(asFloat(state.render[rs::FogEnd]), 80.0f);
        EXPECT_EQ(stateSets(rs::FogTableMode), 0u);
    }
    // Destroying it still switches the fog off.
    EXPECT_EQ(stateSets(rs::FogEnable), 1u);
}

TEST_F(BackgroundTest, ALostDeviceGetsTheLastFogBack) {
    Fog fog(true);
    fog.setColor(0xFFA0A0B0);
    // Differs from the 40 and 100 the constructor sets, so the checks after the reset can tell the
    // last range from the initial one.
    fog.setRange(2, 13, 1);
    fog.setEnable(1);
    HeadlessGpu& gpu = drawtest::gpu();
    gpu.loseDevice();
    CDG& dg = *singleton<CDG>::get();
    // Two calls are needed: the first finds the device lost and the second resets it and puts the
    // states back.
    dg.endScene(); // lost at present
    dg.endScene(); // reset and restore
    ASSERT_GE(gpu.resets, 1);
    EXPECT_EQ(gpu.state.render[rs::FogEnable], 1u);
    EXPECT_EQ(gpu.state.render[rs::FogColor], 0xFFA0A0B0u);
    EXPECT_FLOAT_EQ(asFloat(gpu.state.render[rs::FogStart]), 2.0f);
    EXPECT_FLOAT_EQ(asFloat(gpu.state.render[rs::FogEnd]), 13.0f);
}

TEST_F(BackgroundTest, StagesOutsideOneToSixTakeTheStreetAndTheEndIsClear) {
    CDG& dg = *singleton<CDG>::get();
    for (uint16_t stage : {uint16_t{0}, uint16_t{1}, uint16_t{7}}) {
        {
            // The controller lives in this inner scope so that its destructor has run before the
            // checks on clear colour, fog and resources.
            BackFieldCtrl ctrl(stage, true);
            EXPECT_NE(dynamic_cast<BackField01*>(ctrl.background.get()), nullptr) << stage;
            EXPECT_EQ(dg.clearColour, 0xFFF8FFFFu) << stage;
            ctrl.update();
            ctrl.draw();
            EXPECT_FALSE(drawtest::gpu().draws.empty()) << stage;
            // Depth 1 after drawing means that each matrix pushed by the background was popped
            // again.
            EXPECT_EQ(ctrl.stack->depth(), 1u);
        }
        // The stage ends: a transparent black clear and no fog.
        EXPECT_EQ(dg.clearColour, 0u) << stage;
        EXPECT_EQ(drawtest::gpu().state.render[rs::FogEnable], 0u) << stage;
        EXPECT_TRUE(dg.resources.empty()) << stage;
    }
}

// A background that records how the controller drives it.
class Probe : public BackFieldBase {
public:
    // Keeps a reference, so the vector has to outlive the probe; the test declares it before the
    // controller that owns the probe.
    explicit Probe(std::vector<std::string>& log) : log(log) {}
    void update(int frame) override { log.push_back("update " + std::to_string(frame)); }
    void draw(MatrixStack& stack) override {
        // Records the device's fog state at the moment of drawing, which cannot be seen from
        // outside once draw has returned.
        log.push_back("draw fog " + std::to_string(drawtest::gpu().state.render[host::rs::FogEnable]));
        stack.push();
        stack.translateLocal(1, 2, 3);
        stack.pop();
    }
    std::vector<std::string>& log;
};

TEST_F(BackgroundTest, TheFogIsOnOnlyWhileTheBackgroundDraws) {
    std::vector<std::string> log;
    BackFieldCtrl ctrl(1, true);
    ctrl.background = std::make_unique<Probe>(log);
    // The replacement has not been through the controller's own construction, so it is given the
    // fog here. The clear colour is then opaque black instead of the street's 0xFFF8FFFF.
    ctrl.background->setup(&ctrl.fog);
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFF000000u);
    // Starting with the fog off makes the logged "draw fog 1" proof that the controller switched
    // it on for the drawing; the last check shows it off again.
    ctrl.fog.setEnable(0);
    ctrl.update();
    ctrl.draw();
    ctrl.nextPhase();
    EXPECT_EQ(ctrl.background->phase, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"update 0", "draw fog 1"}));
    EXPECT_EQ(drawtest::gpu().state.render[rs::FogEnable], 0u);
}

} // namespace
