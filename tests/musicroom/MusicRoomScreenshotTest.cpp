// The music room on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and checked
// for what it must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "scene/SceneManager.h"
#include "screens/MusicRoomScene.h"
#include "screens/SceneId.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;

TEST(MusicRoomScreenshot, TheList) {
    std::string why;
    if (!testsupport::openRealGame("musicroom-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

    Picture picture;
    {
        singleton<CDG>::get()->clearColour = 0xFFFFFFFF; // as the title leaves it
        // Drawn by the scene manager, as every frame is, so the frame rate is printed over it.
        SceneManager manager;
        manager.poll();
        manager.changeScene(SceneMusicRoom);
        manager.applyRequest();
        dynamic_cast<MusicRoomScene&>(*manager.getSceneStack().back().scene.raw()).trackCursor = 3;
        manager.render(60);
        host::gpu().readFrame(picture.rgba);
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("musicroom", picture.rgba));

    auto ink = [&](int x, int y) { return picture.brightness(x, y) < 110; };
    auto white = [&](int x, int y) { return picture.brightness(x, y) > 240; };
    // The white clear colour left of the backdrop, its pale top on the right.
    EXPECT_GT(picture.share(0, 100, 40, 400, white), 0.95);
    EXPECT_GT(picture.share(300, 0, 640, 40, [&](int x, int y) { return picture.brightness(x, y) > 170; }), 0.9);
    // "Music Room" in dark ink.
    EXPECT_GT(picture.share(48, 32, 250, 66, ink), 0.05);
    // The cursor bar on piece 3 tints its row cyan: more green and blue than red.
    const uint8_t* bar = picture.at(250, 162);
    EXPECT_GT(bar[1], bar[0]) << int(bar[0]) << "," << int(bar[1]) << "," << int(bar[2]);
    // Titles and help lines: white letters with an outline, also where they cross onto the backdrop.
    auto letter = [&](int x, int y) { return picture.brightness(x, y) > 140; };
    EXPECT_GT(picture.share(160, 90, 300, 400, letter), 0.02);
    EXPECT_GT(picture.share(160, 159, 230, 179, letter), 0.05) << "the title under the cursor bar";
    EXPECT_GT(picture.share(178, 426, 480, 470, letter), 0.02);
    // The frame rate in dark grey at the lower right, on the backdrop's pale corner.
    EXPECT_GT(picture.textContrast(568, 456, 640, 480, 0.1), 3.0) << "FPS 60";
}
} // namespace
