// The option menu on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and checked
// for what the menu must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "screens/OptionScene.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;

TEST(OptionScreenshot, TheMenu) {
    std::string why;
    if (!testsupport::openRealGame("option-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

    Picture picture;
    {
        OptionScene scene;
        testsupport::runFrames(scene, 70);
        host::gpu().readFrame(picture.rgba);
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("option", picture.rgba));

    auto pale = [&](int x, int y) { return picture.brightness(x, y) > 170; };
    auto ink = [&](int x, int y) { return picture.brightness(x, y) < 110; };
    EXPECT_GT(picture.share(20, 100, 360, 135, pale), 0.9);
    // "Option", the highlighted "Life" and the key names are dark.
    EXPECT_GT(picture.share(256, 30, 400, 70, ink), 0.05);
    EXPECT_GT(picture.share(50, 140, 100, 160, ink), 0.05);
    EXPECT_GT(picture.share(500, 140, 600, 350, ink), 0.01);
    // The help lines, white letters with a black outline, stand out from the picture behind them.
    // The upper line lies where the result's last row of keys does: a middle tone serves both.
    EXPECT_GT(picture.textContrast(220, 400, 420, 416, 0.08), 2.3) << "the upper help line";
    EXPECT_GT(picture.textContrast(220, 419, 420, 435, 0.08), 4.5) << "the lower help line";
}
} // namespace
