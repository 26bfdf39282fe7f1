// The one top-level window and the listeners its messages are offered to, in order, under one lock.
#pragma once
#include <cstdint>
#include <list>

#include "core/Lock.h"
#include "host/Window.h"

// A window handle: the platform window stands behind it; null when there is none.
using WindowHandle = host::Window*;

class MessageListener {
public:
    // Non-zero means handled; that value is the window procedure's result.
    virtual int32_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual ~MessageListener() = default;
};

class IMessageListenerList {
public:
    virtual void add(MessageListener* listener) = 0;
    virtual void remove(MessageListener* listener) = 0;
    virtual void clear() = 0;
    virtual int32_t dispatch(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual ~IMessageListenerList() = default;
};

class CMessageListenerList : public IMessageListenerList {
public:
    void add(MessageListener* listener) override;
    void remove(MessageListener* listener) override;
    void clear() override;
    int32_t dispatch(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    size_t size() const { return listeners.size(); }

private:
    std::list<MessageListener*> listeners;
};

class CWindow : public MessageListener {
public:
    // instance and showCommand are the entry point's arguments; this platform needs neither.
    CWindow(void* instance, int showCommand);
    ~CWindow() override;

    int32_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // The window procedure: offers the message to the listeners, else the default processing.
    static intptr_t windowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Drains the pending messages through windowProc; the main loop's message pump.
    static void pumpMessages();

    void showCursor(bool show);
    void setCursorSuppressed(bool suppressed);
    WindowHandle getHandle() const { return handle; }
    CMessageListenerList& getListeners() { return listenerList; }

private:
    WindowHandle handle = nullptr;
    CMessageListenerList listenerList;
    bool cursorVisible = true;
    bool cursorSuppressed = false;
};

// The lock shared by every listener list operation.
CLock& listenerLock();
