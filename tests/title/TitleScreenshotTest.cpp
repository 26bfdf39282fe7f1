// The title menu on the real OpenGL device (SDL's offscreen driver, Mesa) once its menu has slid in,
// written as a PNG and checked for what the screen must show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "scene/SceneManager.h"
#include "screens/SceneId.h"
#include "support/Png.h"
#include "support/Screen.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

struct Picture : testsupport::ScreenPicture {
    bool white(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
    bool night(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 120 && p[1] < 120 && p[2] > p[1];
    }
    // Strongly coloured: far from grey.
    bool coloured(int x, int y) const {
        const uint8_t* p = at(x, y);
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        return hi - lo > 60;
    }
};
} // namespace

TEST(TitleScreenshot, TheMenuAfterItsSlideIn) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    const fs::path dir = testsupport::freshDir("title-screenshot");
    fs::current_path(dir);
    testsupport::linkGameData({"img", "snd", "bgm"});
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});

    Picture picture;
    {
        SceneManager manager;
        manager.poll();
        manager.changeScene(SceneTitle);
        manager.applyRequest();
        // The fade-in ends at 60 frames; by 400 the bars and the logo have all but reached their places.
        for (int frame = 0; frame < 400; ++frame) {
            manager.poll();
            manager.update();
            ASSERT_FALSE(manager.applyRequest()) << "no request without input, frame " << frame;
        }
        manager.render(60);
        host::gpu().readFrame(picture.rgba);
    }
    deleteServices();
    testsupport::restoreHeadlessHost();
    fs::current_path(testsupport::runDir());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    const fs::path out = fs::path(QS_BINARY_DIR) / "screenshots";
    fs::create_directories(out);
    EXPECT_TRUE(testsupport::writePng((out / "title.png").string(), 640, 480, picture.rgba));

    auto white = [&](int x, int y) { return picture.white(x, y); };
    auto night = [&](int x, int y) { return picture.night(x, y); };
    auto coloured = [&](int x, int y) { return picture.coloured(x, y); };
    auto marked = [&](int x, int y) { return !picture.white(x, y); };
    // The strip left of the picture shows the white clear colour, below the logo and left of the bars.
    EXPECT_GT(picture.share(0, 270, 34, 450, white), 0.99);
    // The night picture fills the right of the screen.
    EXPECT_GT(picture.share(420, 0, 640, 200, night), 0.8);
    // The chosen bar is drawn opaque in its colours; the others let the white through.
    EXPECT_GT(picture.share(250, 212, 300, 232, coloured), 0.9);
    EXPECT_LT(picture.share(130, 412, 158, 432, coloured), 0.5);
    EXPECT_LT(picture.share(130, 412, 158, 432, white), 0.1) << "yet the last bar is there";
    // The title logo in its colours over the white strip.
    EXPECT_GT(picture.share(20, 40, 160, 170, coloured), 0.1);
    // The version line in grey at the bottom left.
    EXPECT_GT(picture.share(10, 460, 80, 478, marked), 0.05);
    EXPECT_LT(picture.share(10, 460, 80, 478, coloured), 0.01);
}
