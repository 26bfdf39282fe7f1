// The real window on SDL's video (the offscreen driver when there is no display).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "host/Window.h"
#include "host/sdl/SdlWindow.h"
#include "support/RealHost.h"

namespace {
bool useOffscreenWithoutDisplay() {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}
} // namespace

TEST(SdlWindow, CentredAndTurnsQuitSignalsIntoClose) {
    const bool headless = useOffscreenWithoutDisplay();
    host::SdlWindow window;
    if (!window.create(host::WindowDesc{"quillstar", 640, 480, false})) GTEST_SKIP() << "no SDL video";
    testsupport::pinGraphicsLibraries();
    EXPECT_TRUE(window.exists());
    EXPECT_NE(window.nativeHandle(), nullptr);
    int dw = 0, dh = 0, x = -1, y = -1;
    window.desktopSize(dw, dh);
    window.position(x, y);
    EXPECT_EQ(x, (dw - 640) / 2);
    EXPECT_EQ(y, (dh - 480) / 2);

    host::Message m;
    while (window.peekMessage(m)) {
    }
    if (headless) {
        // SIGTERM (and SIGINT) reach the game as SDL's quit event, so the close path ends it.
        std::raise(SIGTERM);
        bool closed = false;
        while (window.peekMessage(m)) closed = closed || m.id == host::msg::Close;
        EXPECT_TRUE(closed);

        testing::internal::CaptureStderr();
        window.messageBox("application is already launched.", "error");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("error: application is already launched."),
                  std::string::npos);
    }
    window.destroy();
    EXPECT_FALSE(window.exists());
    EXPECT_EQ(window.nativeHandle(), nullptr);
}
