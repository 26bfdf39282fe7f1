/*
 * Simulates a window in memory: creation centres it on the desktop, and messages leave the queue
 * in first-in, first-out order.
 */
#include "host/Window.h"

namespace host {

bool HeadlessWindow::create(const WindowDesc& d) {
    if (failCreate) return false;
    desc = d;
    created = true;
    left = (desktopWidth - d.width) / 2;
    top = (desktopHeight - d.height) / 2;
    return true;
}

bool HeadlessWindow::peekMessage(Message& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

} // namespace host
