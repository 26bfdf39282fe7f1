// The real window on SDL's video (the offscreen driver when there is no display).
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "host/Window.h"
#include "host/sdl/SdlWindow.h"
#include "support/RealHost.h"

namespace {
// Has to run before the window is created, because SDL reads the variable when its video starts.
// The last argument 0 keeps a driver that is already named in the environment, and the result is
// still true then.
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

    // Empties the queue of whatever creating the window put there, so a Close found later comes
    // from the signal.
    host::Message m;
    while (window.peekMessage(m)) {
    }
    if (headless) {
        // SIGTERM (and SIGINT) reach the game as SDL's quit event, so the close path ends it.
        std::raise(SIGTERM);
        // Collects over the whole queue, since other messages may come before or after the Close.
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

TEST(SdlWindow, WithoutADisplayMakesNoWindowUnlessADriverIsNamed) {
    // The flag tells an unset variable from one set to an empty string, so that the restore
    // recreates exactly what was there.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
    for (Saved& s : saved) {
        // The value is copied into a string before unsetenv, because the pointer from getenv need
        // not stay valid afterwards.
        if (const char* v = std::getenv(s.name)) s = {s.name, v, true};
        unsetenv(s.name);
    }
    host::SdlWindow window;
    testing::internal::CaptureStderr();
    const bool made = window.create(host::WindowDesc{"quillstar", 640, 480, false});
    const std::string errors = testing::internal::GetCapturedStderr();
    // Restored before the checks below, as ASSERT_NE and GTEST_SKIP leave the test at once and
    // would otherwise hand the stripped environment to later tests in this process.
    for (const Saved& s : saved)
        if (s.set) setenv(s.name, s.value.c_str(), 1);
    // With all three variables gone SDL may still find a real display by itself. That is a skip,
    // while landing on a driver without visible output is a failure.
    if (made) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        ASSERT_NE(driver, "offscreen") << "a window nobody can see";
        ASSERT_NE(driver, "dummy") << "a window nobody can see";
        GTEST_SKIP() << "this machine has a display SDL reaches without DISPLAY or WAYLAND_DISPLAY: " << driver;
    }
    EXPECT_FALSE(window.exists());
    EXPECT_EQ(window.nativeHandle(), nullptr);
    EXPECT_NE(errors.find("no display found"), std::string::npos) << errors;

    // Asked for by name, the offscreen driver still serves (as the tests and benchmarks use it).
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool named = window.create(host::WindowDesc{"quillstar", 640, 480, false});
    // DISPLAY and WAYLAND_DISPLAY were put back earlier, so the driver name is the one variable
    // left to restore.
    for (const Saved& s : saved)
        if (s.name == std::string("SDL_VIDEODRIVER")) s.set ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
    if (!named) GTEST_SKIP() << "no SDL offscreen video";
    testsupport::pinGraphicsLibraries();
    EXPECT_TRUE(window.exists());
    window.destroy();
}
