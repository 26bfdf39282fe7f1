// The real window: one borderless SDL window with an OpenGL surface, centred on the desktop. SDL's
// quit event (also raised by SIGINT and SIGTERM) and the window's close button both become msg::Close.
#pragma once
#include <deque>

#include "host/Window.h"

struct SDL_Window;

namespace host {

class SdlWindow : public Window {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool create(const WindowDesc& desc) override;
    void destroy() override;
    bool exists() const override { return window != nullptr; }
    bool peekMessage(Message& out) override;
    void showCursor(bool show) override;
    bool hasFocus() const override;
    void desktopSize(int& width, int& height) const override;
    void position(int& x, int& y) const override;
    void messageBox(const std::string& textUtf8, const std::string& captionUtf8) override;
    void* nativeHandle() const override { return window; }

private:
    bool initVideo();
    void pump();

    SDL_Window* window = nullptr;
    bool videoUp = false;
    int left = 0;
    int top = 0;
    std::deque<Message> pending;
};

} // namespace host
