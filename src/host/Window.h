// The one top-level window, its messages, the cursor, message boxes and the single-instance lock.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace host {

// Message numbers keep the values the game's listeners were written against.
namespace msg {
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t SetFocus = 0x0007;
constexpr uint32_t KillFocus = 0x0008;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t NcDestroy = 0x0082;
} // namespace msg

struct Message {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct WindowDesc {
    std::string titleUtf8;
    int width = 640;
    int height = 480;
    bool fullscreen = false;
};

class Window {
public:
    virtual ~Window() = default;
    virtual bool create(const WindowDesc& desc) = 0;
    virtual void destroy() = 0;
    virtual bool exists() const = 0;
    // Takes the next pending message, pumping the platform's events first; false when none is left.
    virtual bool peekMessage(Message& out) = 0;
    virtual void showCursor(bool show) = 0;
    virtual bool hasFocus() const = 0;
    virtual void desktopSize(int& width, int& height) const = 0;
    // Top-left corner of the window on the desktop, as placed at creation.
    virtual void position(int& x, int& y) const = 0;
    virtual void messageBox(const std::string& textUtf8, const std::string& captionUtf8) = 0;
    // The platform window (an SDL_Window*) for the graphics backend; null when headless.
    virtual void* nativeHandle() const = 0;
};

// Headless: messages are posted by the test; message boxes are recorded.
class HeadlessWindow : public Window {
public:
    bool create(const WindowDesc& desc) override;
    void destroy() override { created = false; }
    bool exists() const override { return created; }
    bool peekMessage(Message& out) override;
    void showCursor(bool show) override {
        cursorVisible = show;
        ++cursorCalls;
    }
    bool hasFocus() const override { return focus; }
    void desktopSize(int& width, int& height) const override {
        width = desktopWidth;
        height = desktopHeight;
    }
    void position(int& x, int& y) const override {
        x = left;
        y = top;
    }
    void messageBox(const std::string& textUtf8, const std::string& captionUtf8) override {
        messageBoxes.push_back({textUtf8, captionUtf8});
    }
    void* nativeHandle() const override { return nullptr; }

    void post(const Message& m) { queue.push_back(m); }

    WindowDesc desc;
    bool created = false;
    bool focus = true;
    bool cursorVisible = true;
    int cursorCalls = 0;
    int desktopWidth = 1024;
    int desktopHeight = 768;
    int left = 0;
    int top = 0;
    bool failCreate = false;
    std::deque<Message> queue;
    std::vector<std::pair<std::string, std::string>> messageBoxes;
};

// A lock that only one process holds at a time (flock on a file in the user's runtime directory).
class InstanceLock {
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // True when this process now holds the lock; false when another one does.
    bool tryAcquire();

private:
    std::string path;
    int fd = -1;
};

} // namespace host
