/*
 * Owns the platform window and offers its messages to a chain of listeners. pumpMessages() hands
 * each pending message to windowProc(), which finds the window object through a file-level pointer
 * and lets its list dispatch the message until a listener answers non-zero. The window registers
 * itself during construction, so it comes before listeners added later.
 */
#include "platform/Window.h"

#include "core/Exception.h"
#include "core/TextCodec.h"
#include "host/Host.h"

namespace {
// The window's user-data slot: the object that owns the platform window.
CWindow* userData = nullptr;

constexpr const char* kTitle = "星降りのリゼ";
} // namespace

CLock& listenerLock() {
    static CCriticalSection section;
    return section;
}

void CMessageListenerList::add(MessageListener* listener) {
    ScopedLock guard(listenerLock());
    listeners.push_back(listener);
}

void CMessageListenerList::remove(MessageListener* listener) {
    listenerLock().lock();
    listeners.remove(listener);
    listenerLock().unlock();
}

void CMessageListenerList::clear() {
    listenerLock().lock();
    listeners.clear();
    listenerLock().unlock();
}

int32_t CMessageListenerList::dispatch(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The lock is held while the handlers run. A handler that changes the list takes it again on
    // the same thread, so it has to be re-entrant.
    ScopedLock guard(listenerLock());
    // A listener may add or remove listeners while it handles a message: walk a copy.
    const std::list<MessageListener*> snapshot = listeners;
    for (MessageListener* l : snapshot) {
        int32_t r = l->handleMessage(window, message, wParam, lParam);
        if (r != 0) return r;
    }
    return 0;
}

CWindow::CWindow(void*, int) {
    host::Window& w = host::window();
    host::WindowDesc desc;
    desc.titleUtf8 = textcodec::cp932ToUtf8(kTitle);
    desc.width = 640;
    desc.height = 480;
    // Throwing before userData is set keeps windowProc() from reaching an object that was never
    // completed.
    if (!w.create(desc)) throw VKT::CException("error@Window  ウィンドウ生成失敗・・・なんでやねん(;´д`)");
    handle = &w;
    userData = this;
    listenerList.add(this);
}

CWindow::~CWindow() {
    listenerList.clear();
    // The slot is cleared only if it still points here, so another window's entry survives.
    if (userData == this) userData = nullptr;
    if (handle) handle->destroy();
    // The suppression must be lifted first, or showCursor(true) would be turned into a request to
    // hide.
    cursorSuppressed = false;
    showCursor(true);
    handle = nullptr;
}

// The non-zero answer also ends the dispatch, so listeners further down do not see these two
// messages.
int32_t CWindow::handleMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    // Destruction stays quiet: no quit message, the program ends through the scene stack.
    return (message == host::msg::Destroy || message == host::msg::NcDestroy) ? 1 : 0;
}

intptr_t CWindow::windowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    CWindow* self = userData;
    if (self) {
        int32_t r = self->listenerList.dispatch(window, message, wParam, lParam);
        if (r != 0) return r;
    }
    return 0; // the default processing has nothing to do here
}

void CWindow::pumpMessages() {
    if (!host::installed()) return;
    host::Window& w = host::window();
    host::Message m;
    while (w.peekMessage(m)) windowProc(&w, m.id, m.wParam, m.lParam);
}

void CWindow::showCursor(bool show) {
    // While suppressed, a request to show counts as a request to hide and is not remembered.
    if (cursorSuppressed) show = false;
    if (show == cursorVisible) return;
    cursorVisible = show;
    if (handle) handle->showCursor(show);
}

void CWindow::setCursorSuppressed(bool suppressed) {
    if (suppressed == cursorSuppressed) return;
    cursorSuppressed = suppressed;
    // showCursor() reads the flag, so it is set before this call. Lifting the suppression shows
    // the cursor even if it was hidden before.
    showCursor(!suppressed);
}
