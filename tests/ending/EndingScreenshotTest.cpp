// The ending on the real OpenGL device (SDL's offscreen driver, Mesa) with the game's own ed.dat and
// pictures, once the first cover has cleared: written as a PNG and checked for the witch, the bell
// tower and the story line in its band.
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
#include "screens/EndingScene.h"
#include "screens/PlaySettings.h"
#include "support/Png.h"
#include "support/RealHost.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

struct Picture {
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * 640 + x) * 4]; }
    template <class Test>
    double share(int x0, int y0, int x1, int y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) hits += test(at(x, y)) ? 1 : 0;
        return static_cast<double>(hits) / all;
    }
};

TEST(EndingScreenshot, TheWitchAndTheTowerOverTheDawnTown) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    const fs::path dir = testsupport::freshDir("ending-shot");
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    for (const char* sub : {"img", "snd", "bgm", "dat"}) {
        std::error_code ignored;
        fs::create_directory_symlink(fs::path(QS_GAME_DIR) / sub, sub, ignored);
    }
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});
    PlaySettings::reset();

    Picture picture;
    {
        EndingScene scene;
        ASSERT_GT(scene.lines.size(), 3u);
        CDG& dg = *singleton<CDG>::get();
        // The fade, the first line under the cover, then the cover's 200 frames.
        for (int frame = 0; frame < 60 + 201 + 205; ++frame) scene.update();
        ASSERT_EQ(scene.coverAlpha, 0.0f);
        ASSERT_LT(scene.current, scene.lines.size());
        for (int frame = 0; frame < 2; ++frame) {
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
    EXPECT_TRUE(testsupport::writePng((out / "ending.png").string(), 640, 480, picture.rgba));

    auto skin = [](const uint8_t* p) { return p[0] > 230 && p[1] > 185 && p[2] > 140 && p[0] > p[2]; };
    auto blue = [](const uint8_t* p) { return p[2] > p[0] + 30; };
    auto white = [](const uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; };
    auto dark = [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    // The witch's face in the left piece, the tower's blue roof in the right one.
    EXPECT_GT(picture.share(205, 260, 245, 295, skin), 0.4);
    EXPECT_GT(picture.share(555, 270, 585, 305, blue), 0.3);
    // The sky above the pieces is neither of them.
    EXPECT_LT(picture.share(420, 20, 480, 60, skin), 0.05);
    // The story line: white letters with dark outlines inside the band, nothing lettered past its end.
    EXPECT_GT(picture.share(60, 392, 340, 412, white), 0.01);
    EXPECT_GT(picture.share(60, 392, 340, 412, dark), 0.02);
    EXPECT_LT(picture.share(420, 392, 500, 412, white), 0.002);
}

TEST(EndingScreenshot, TheFirstLineReadsUnderTheDawnCover) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    const fs::path dir = testsupport::freshDir("ending-cover-shot");
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    testsupport::linkGameData({"img", "snd", "bgm", "dat"});
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});
    PlaySettings::reset();

    testsupport::ScreenPicture picture;
    {
        EndingScene scene;
        CDG& dg = *singleton<CDG>::get();
        // Past the fade-in, the first line shows under the opaque cover.
        for (int frame = 0; frame < 100; ++frame) {
            scene.update();
            if (dg.beginScene()) scene.draw();
            dg.endScene();
        }
        EXPECT_EQ(scene.coverAlpha, 1.0f);
        host::gpu().readFrame(picture.rgba);
    }
    deleteServices();
    testsupport::restoreHeadlessHost();
    ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);
    const fs::path out = fs::path(QS_BINARY_DIR) / "screenshots";
    fs::create_directories(out);
    EXPECT_TRUE(testsupport::writePng((out / "ending-cover.png").string(), 640, 480, picture.rgba));

    // White letters at glyph scale 1.2 from (60, 390), against the cover behind the text band.
    EXPECT_GT(picture.textContrast(60, 392, 400, 414, 0.08), 4.5);
}
} // namespace
