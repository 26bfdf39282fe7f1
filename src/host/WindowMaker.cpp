/*
 * Picks the SDL window for Mode::Real and the headless one for any other mode.
 */
#include <memory>

#include "host/Host.h"
#include "host/Window.h"
#include "host/sdl/SdlWindow.h"

namespace host {
std::unique_ptr<Window> makeWindow(Mode mode) {
    if (mode == Mode::Real) return std::make_unique<SdlWindow>();
    return std::make_unique<HeadlessWindow>();
}
}
