// The game's own start-up path on the real OpenGL device (SDL's offscreen driver, Mesa): the logo at a
// fixed frame, written as a PNG and checked for what the screen must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Exception.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "support/RealHost.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {
constexpr uint64_t kShotFrame = 100;

struct Frame : testsupport::ScreenPicture {
    bool black(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 16 && p[1] < 16 && p[2] < 16;
    }
    bool pink(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] > 150 && p[1] > 90 && p[2] > 100 && p[0] > p[1];
    }
};
} // namespace

TEST(LogoScreenshot, TheLogoAtItsFrame) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the game makes its own window
    // The game runs from its directory of data.
    testsupport::linkGameData();
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");

    Frame frame;
    setFrameObserver([&](uint64_t n) {
        if (n != kShotFrame) return;
        host::gpu().readFrame(frame.rgba);
        throw VKT::CException("screenshot taken");
    });
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    setFrameObserver(nullptr);
    testsupport::restoreHeadlessHost();
    ASSERT_EQ(frame.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("logo", frame.rgba));

    auto black = [&](int x, int y) { return frame.black(x, y); };
    auto pink = [&](int x, int y) { return frame.pink(x, y); };
    // Outside the bands the screen is black (the fade-in is over by frame 60).
    EXPECT_GT(frame.share(0, 0, 640, 140, black), 0.99);
    EXPECT_GT(frame.share(0, 340, 560, 450, black), 0.99);
    EXPECT_GT(frame.share(0, 140, 100, 340, black), 0.99);
    // The emblem at rest (200..440 x 192..288) and the first word sliding in (120..270 x 155..205).
    EXPECT_GT(frame.share(200, 192, 440, 288, pink), 0.03);
    EXPECT_GT(frame.share(120, 155, 270, 205, pink), 0.01);
    // The second word is half faded in (alpha 100): present but dimmer than pink.
    EXPECT_GT(frame.share(400, 275, 550, 325, [&](int x, int y) { return !frame.black(x, y); }), 0.03);
    // "FPS" and the rate in the bottom right.
    EXPECT_GT(frame.share(560, 456, 640, 480, [&](int x, int y) { return !frame.black(x, y); }), 0.02);
}
