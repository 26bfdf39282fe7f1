/*
 * Keeps one SDL window and turns SDL's event stream into a small queue of host messages. The video
 * subsystem comes up before the window and goes down after it, with videoUp recording whether this
 * object holds a reference to it. Callers drive everything through peekMessage, which pumps SDL
 * when the queue is empty; that pumping also refreshes the keyboard state SDL keeps, so key reads
 * go stale if messages are not polled.
 */
#include "host/sdl/SdlWindow.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace host {

namespace {
// Drivers that draw nowhere: SDL falls back to them when it finds no display, and a game in them runs
// unseen until it is killed. They serve only when asked for by name (tests, benchmarks).
bool drawsNowhere(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
} // namespace

SdlWindow::~SdlWindow() { destroy(); }

bool SdlWindow::initVideo() {
    if (videoUp) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The driver's name is known only once video is up, so the check follows the init and has to
    // undo it. A driver named through the hint is accepted even if it draws nowhere.
    if ((!asked || !*asked) && drawsNowhere(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "SDL video: no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one)\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    videoUp = true;
    return true;
}

bool SdlWindow::create(const WindowDesc& desc) {
    // With a window already open the new description is ignored and the call succeeds.
    if (window) return true;
    if (!initVideo()) return false;
    // Seeded with the window's own size, so if the desktop can't be read the window lands at 0, 0.
    // A 640x480 window on a 1920x1080 desktop gets left 640 and top 300.
    int desktopWidth = desc.width, desktopHeight = desc.height;
    desktopSize(desktopWidth, desktopHeight);
    // Integer division toward zero, as the window was always placed.
    left = (desktopWidth - desc.width) / 2;
    top = (desktopHeight - desc.height) / 2;
    window = SDL_CreateWindow(desc.titleUtf8.c_str(), left, top, desc.width, desc.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp = false;
        return false;
    }
    return true;
}

void SdlWindow::destroy() {
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    // Messages still queued belong to the window just destroyed and must not reach the next one.
    pending.clear();
    if (videoUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp = false;
    }
}

void SdlWindow::pump() {
    if (!videoUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Closing the last window can make SDL raise both its close event and SDL_QUIT, so one
        // click may queue msg::Close twice.
        if (e.type == SDL_QUIT) {
            pending.push_back({msg::Close});
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: pending.push_back({msg::Close}); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: pending.push_back({msg::SetFocus}); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: pending.push_back({msg::KillFocus}); break;
            default: break;
            }
        }
    }
}

bool SdlWindow::peekMessage(Message& out) {
    if (pending.empty()) pump();
    if (pending.empty()) return false;
    out = pending.front();
    pending.pop_front();
    return true;
}

void SdlWindow::showCursor(bool show) {
    if (videoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::hasFocus() const { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

// Leaves both arguments untouched when the size can't be read, so callers should fill in a
// fallback first.
void SdlWindow::desktopSize(int& width, int& height) const {
    SDL_DisplayMode mode;
    if (videoUp && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

// Reports the place computed in create; SDL is not asked.
void SdlWindow::position(int& x, int& y) const {
    x = left;
    y = top;
}

void SdlWindow::messageBox(const std::string& textUtf8, const std::string& captionUtf8) {
    // Without a display (CI, a console) the text still reaches the user.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(), window) != 0)
        std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
}

} // namespace host
