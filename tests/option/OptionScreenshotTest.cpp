// The option menu on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and checked
// for what the menu must show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "screens/OptionScene.h"
#include "support/Png.h"
#include "support/Screen.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

using Picture = testsupport::ScreenPicture;

TEST(OptionScreenshot, TheMenu) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    const fs::path dir = testsupport::freshDir("option-shot");
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    testsupport::linkGameData({"img", "snd", "bgm"});
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});

    Picture picture;
    {
        OptionScene scene;
        CDG& dg = *singleton<CDG>::get();
        for (int frame = 0; frame < 70; ++frame) {
            scene.update();
            if (dg.beginScene()) scene.draw();
            dg.endScene();
        }
        host::gpu().readFrame(picture.rgba);
    }
    deleteServices();
    testsupport::restoreHeadlessHost();
    ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    const fs::path out = fs::path(QS_BINARY_DIR) / "screenshots";
    fs::create_directories(out);
    EXPECT_TRUE(testsupport::writePng((out / "option.png").string(), 640, 480, picture.rgba));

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
