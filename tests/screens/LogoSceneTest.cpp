/*
 * Checks the logo scene's timing, skipping and drawing, along with the fade's cover, the frame
 * rate text and the exit scene. The fixture's frame() runs poll, update and applyRequest in that
 * order, so a scene's request takes effect at the end of the frame that made it. Drawing tests
 * clear the headless GPU's record first and then read back the recorded draws, whose vertices
 * carry position and colour.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "scene/SceneManager.h"
#include "screens/ExitScene.h"
#include "screens/LogoScene.h"
#include "screens/SceneId.h"
#include "support/Engine.h"

namespace {
constexpr uint8_t kShotKey = 33; // F, the default SHOT binding

host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }

class LogoSceneTest : public ::testing::Test {
protected:
    // One frame of the manager, as the main loop runs it; true when a request was applied.
    bool frame() {
        manager.poll();
        manager.update();
        return manager.applyRequest();
    }
    // Counts frames from 1, so the result is the number of the update that made the request, or -1
    // if none came within the limit.
    int framesUntilRequest(int limit) {
        for (int i = 1; i <= limit; ++i)
            if (frame()) return i;
        return -1;
    }

    // Must stay above the manager: members die in reverse order, and the manager's destructor
    // unregisters from the window while the services still exist.
    testsupport::EngineServices engine;
    SceneManager manager;
};
} // namespace

TEST_F(LogoSceneTest, WithoutInputTheTitleIsRequestedOnThe240thUpdate) {
    EXPECT_EQ(framesUntilRequest(300), 240);
    // Stops the test here on a wrong size, since back() and front() on an empty stack would be
    // undefined.
    ASSERT_EQ(manager.getSceneStack().size(), 2u);
    EXPECT_EQ(manager.getSceneStack().back().id, SceneTitle);
    EXPECT_TRUE(manager.getSceneStack().front().scene.isNull()) << "the logo entry stays, released";
}

TEST_F(LogoSceneTest, APressSkipsButAHeldKeyDoesNot) {
    engine.input().press(kShotKey);
    EXPECT_TRUE(frame()) << "a press during the fade-in changes at once";

    // A new manager starts at the logo again while the key is still down. It is stepped by hand
    // because frame() drives only the fixture's manager.
    SceneManager second;
    for (int i = 0; i < 5; ++i) {
        second.poll();
        second.update();
        EXPECT_FALSE(second.applyRequest()) << "held since before: no new press, frame " << i;
    }
    // One frame has to run with the key up, or the next press would look like the same hold.
    engine.input().releaseKey(kShotKey);
    second.poll();
    second.update();
    EXPECT_FALSE(second.applyRequest());
    engine.input().press(kShotKey);
    second.poll();
    second.update();
    EXPECT_TRUE(second.applyRequest());
}

TEST_F(LogoSceneTest, BandsSlideGrowAndSettle) {
    LogoScene logo;
    struct Quad {
        float x0, y0;
        uint32_t alpha;
    };
    // The left edges follow the frame number: 70 + frame / 2 for the band at y 155, 450 - frame /
    // 2 for the one at y 275, and 260 - frame for the growing quad, whose top is 216 - 0.4 *
    // frame. Frame 64 gives 102, 418, 196 and 190.4. Quads not yet shown are not drawn at all, so
    // the same index can mean another quad in another row.
    struct Case {
        uint32_t frame;
        std::vector<Quad> quads; // in drawing order, fade excluded
    } cases[] = {
        {0, {{260, 216, 0}}},
        {11, {{75.5f, 155, 2}, {249, 211.6f, 44}}},
        {64, {{102, 155, 108}, {418, 275, 28}, {196, 190.4f, 128}, {200, 192, 255}}},
        {200, {{170, 155, 255}, {350, 275, 255}, {60, 136, 0}, {200, 192, 255}}},
    };
    for (const Case& c : cases) {
        logo.frame = c.frame;
        // A fade in of length 0 has alpha 0 and draws nothing, which keeps the cover out of the
        // draw count.
        logo.fade.fadeIn(0, 1); // no cover
        gpu().clearRecord();
        logo.draw();
        ASSERT_EQ(gpu().draws.size(), c.quads.size()) << "frame " << c.frame;
        for (size_t i = 0; i < c.quads.size(); ++i) {
            const auto& d = gpu().draws[i];
            EXPECT_EQ(d.type, host::Primitive::TriangleStrip);
            EXPECT_EQ(d.renderState(host::rs::ZEnable), 0u);
            EXPECT_EQ(d.renderState(host::rs::ZWriteEnable), 0u);
            EXPECT_EQ(d.fvf, host::fvf::Screen);
            ScreenVertex topLeft = d.vertex<ScreenVertex>(0);
            EXPECT_FLOAT_EQ(topLeft.x, c.quads[i].x0) << "frame " << c.frame << " quad " << i;
            EXPECT_FLOAT_EQ(topLeft.y, c.quads[i].y0) << "frame " << c.frame << " quad " << i;
            // The top byte of the diffuse colour is its alpha.
            EXPECT_EQ(topLeft.diffuse >> 24, c.quads[i].alpha) << "frame " << c.frame << " quad " << i;
        }
    }
}

TEST_F(LogoSceneTest, FadeCoversInBlackThenWhite) {
    // Halfway, the fade in reads 0x7f (127) and the fade out 0x80 (128). The last row is a fade
    // out before its first step: alpha 0, so no quad is submitted.
    struct Case {
        bool out;
        uint32_t mode;
        int steps;
        uint32_t colour; // 0 = nothing drawn
    } cases[] = {
        {false, 1, 0, 0xff000000u}, {false, 0, 30, 0x7f000000u}, {true, 3, 30, 0x80ffffffu}, {true, 2, 0, 0u},
    };
    for (const Case& c : cases) {
        CFade fade;
        if (c.out) fade.fadeOut(60, c.mode);
        else fade.fadeIn(60, c.mode);
        for (int i = 0; i < c.steps; ++i) fade.step();
        gpu().clearRecord();
        fade.draw();
        if (c.colour == 0) {
            EXPECT_TRUE(gpu().draws.empty());
            continue;
        }
        ASSERT_EQ(gpu().draws.size(), 1u);
        EXPECT_EQ(gpu().draws[0].texture, nullptr) << "the cover is untextured";
        for (int v = 0; v < 4; ++v) EXPECT_EQ(gpu().draws[0].vertex<ScreenVertex>(v).diffuse, c.colour);
    }
}

TEST_F(LogoSceneTest, RenderDrawsTheSceneThenTheRate) {
    gpu().clearRecord();
    manager.render(60);
    // At least one draw from the scene plus the two texts; this also keeps the size() - 2 below in
    // range.
    ASSERT_GE(gpu().draws.size(), 3u);
    const auto& fps = gpu().draws[gpu().draws.size() - 2];
    const auto& rate = gpu().draws.back();
    // Each character is a quad made of two triangles, hence six vertices.
    EXPECT_EQ(fps.vertexCount, 3u * 6u) << "\"FPS\" is three characters";
    EXPECT_FLOAT_EQ(fps.vertex<ScreenVertex>(0).x, 568.0f);
    EXPECT_FLOAT_EQ(fps.vertex<ScreenVertex>(0).y, 456.0f);
    EXPECT_EQ(fps.vertex<ScreenVertex>(0).diffuse, 0xa0222222u);
    EXPECT_EQ(rate.vertexCount, 2u * 6u) << "60 is two digits";
    EXPECT_EQ(gpu().countOf(host::HeadlessGpu::Call::Present), 1u);
}

TEST_F(LogoSceneTest, TheExitSceneAsksForEverySceneToGo) {
    // This scene is built outside any stack and is handed no manager, yet its request must arrive
    // at the fixture's one.
    ExitScene exitScene;
    manager.poll();
    exitScene.update();
    EXPECT_EQ(manager.pendingRequest(), RequestExitAll);
    gpu().clearRecord();
    exitScene.draw();
    EXPECT_TRUE(gpu().draws.empty());
}
