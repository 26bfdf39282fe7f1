// Passes of the frame loop over the logo scene: which frames are drawn and the rate printed after "FPS".
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "app/FramePacer.h"
#include "core/Timer.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "scene/SceneManager.h"
#include "support/Engine.h"

namespace {
host::HeadlessGpu& gpu() { return static_cast<host::HeadlessGpu&>(host::gpu()); }

// The number printed by the last draw of a frame, read back from the glyph cells of its quads
// (digit d sits in column d of the second row; the units come first).
std::string lastNumberDrawn() {
    if (gpu().draws.empty()) return "";
    const host::HeadlessGpu::Draw& d = gpu().draws.back();
    std::string digits;
    for (uint32_t quad = 0; quad < d.primitiveCount / 2; ++quad) {
        const ScreenVertex v = d.vertex<ScreenVertex>(quad * 6);
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v.u / 0.0625f + 0.5f)));
    }
    return digits;
}
} // namespace

TEST(FrameLoop, HalfSkipDrawsOddFramesAndShowsHalfTheRate) {
    struct Case {
        const char* name;
        bool halfSkip;
        const char* drawn; // frames 61 to 64: 'd' drawn, '-' skipped
        const char* shown;
    } cases[] = {
        {"every frame", false, "dddd", "60"},
        {"odd frames only", true, "d-d-", "30"},
    };
    for (const Case& c : cases) {
        testsupport::EngineServices engine;
        CTimer timer;
        SceneManager manager;
        FramePacer pacer(timer, host::clock());
        pacer.restart();
        for (int frame = 1; frame <= 60; ++frame) ASSERT_TRUE(runFrame(manager, pacer, c.halfSkip)) << c.name;
        std::string drawn;
        std::string shown;
        for (int frame = 61; frame <= 64; ++frame) {
            gpu().clearRecord();
            const int before = gpu().presents;
            ASSERT_TRUE(runFrame(manager, pacer, c.halfSkip)) << c.name;
            const bool presented = gpu().presents != before;
            drawn += presented ? 'd' : '-';
            if (presented) shown = lastNumberDrawn();
        }
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(FrameLoop, AnAppliedRequestSkipsTheDrawAndRestartsThePacing) {
    testsupport::EngineServices engine;
    CTimer timer;
    SceneManager manager;
    FramePacer pacer(timer, host::clock());
    pacer.restart();
    for (int frame = 1; frame <= 5; ++frame) runFrame(manager, pacer, false);
    engine.window().post({host::msg::Close, 0, 0});
    const int before = gpu().presents;
    ASSERT_TRUE(runFrame(manager, pacer, false));
    EXPECT_EQ(gpu().presents, before) << "the frame of the change is not drawn";
    EXPECT_EQ(pacer.frameNumber(), 0u);
    EXPECT_EQ(manager.getSceneStack().back().id, 12) << "the close called the exit scene";
    ASSERT_TRUE(runFrame(manager, pacer, false)) << "the exit scene asks to leave";
    EXPECT_EQ(gpu().presents, before) << "and that frame is not drawn either";
    EXPECT_FALSE(runFrame(manager, pacer, false)) << "the loop ends with the empty stack";
}
