// The name entry page on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and
// checked for what the page must show: dark letters on the pale background.
#include <gtest/gtest.h>

#include <cstring>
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
#include "records/RecordDatabase.h"
#include "screens/ResultScene.h"
#include "support/Png.h"
#include "support/Screen.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

using Picture = testsupport::ScreenPicture;

TEST(ResultScreenshot, TheRankingNameEntry) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    const fs::path dir = testsupport::freshDir("result-shot");
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    testsupport::linkGameData({"img", "snd", "bgm"});
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});
    TemporaryRecordData* game = new TemporaryRecordData();
    for (int i = 0; i < 6; ++i) {
        game->replays[i]->status.stage = static_cast<uint16_t>(i + 1);
        game->replays[i]->notSavable = 0;
        game->replays[i]->stageCleared = 1;
        game->stageTimes[i]->time = 3000 + 77 * static_cast<uint32_t>(i);
    }
    game->score->score = 98765432;
    singleton<TemporaryRecordData>::replace(game);

    Picture picture;
    {
        ResultScene scene;
        std::strcpy(scene.nameText, "Lize");
        scene.length = 4;
        scene.cursor = 30;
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
    EXPECT_TRUE(testsupport::writePng((out / "result.png").string(), 640, 480, picture.rgba));

    auto pale = [&](int x, int y) { return picture.brightness(x, y) > 170; };
    auto ink = [&](int x, int y) { return picture.brightness(x, y) < 110; };
    // The background shows between the blocks of text.
    EXPECT_GT(picture.share(20, 250, 620, 275, pale), 0.9);
    // The heading, the page lines, the typed name and the keyboard are dark letters.
    EXPECT_GT(picture.share(144, 30, 500, 70, ink), 0.05);
    EXPECT_GT(picture.share(96, 90, 560, 250, ink), 0.02);
    EXPECT_GT(picture.share(208, 280, 264, 304, ink), 0.05);
    EXPECT_GT(picture.share(86, 320, 554, 412, ink), 0.05);
    // Nothing is typed past the name.
    EXPECT_LT(picture.share(270, 282, 400, 302, ink), 0.01);
}
} // namespace
