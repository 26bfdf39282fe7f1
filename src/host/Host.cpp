/*
 * Keeps the one installed set of host backends and hands out references to them. install fills the
 * set for a mode, uninstall empties it, and the accessors throw std::logic_error while their area
 * is empty. References die with the set, so fetch them again after a reinstall.
 */
#include "host/Host.h"

#include <stdexcept>

#include "host/Audio.h"
#include "host/Clock.h"
#include "host/Glyphs.h"
#include "host/Gpu.h"
#include "host/Input.h"
#include "host/Window.h"

namespace host {
namespace {
struct Installed {
    Mode mode = Mode::Headless;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Window> window;
    std::unique_ptr<Input> input;
    std::unique_ptr<Gpu> gpu;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Glyphs> glyphs;
};
Installed& current() {
    static Installed installed;
    return installed;
}
template <class T>
T& need(const std::unique_ptr<T>& p) {
    if (!p) throw std::logic_error("host area used before host::install");
    return *p;
}
} // namespace

void install(Mode mode) {
    // The old set goes first, so the old and new backends held here do not overlap.
    uninstall();
    Installed& c = current();
    c.mode = mode;
    c.clock = makeClock(mode);
    c.window = makeWindow(mode);
    c.input = makeInput(mode);
    c.gpu = makeGpu(mode);
    c.audio = makeAudio(mode);
    c.glyphs = makeGlyphs(mode);
}

void uninstall() {
    Installed& c = current();
    // Released in the reverse of install's order, so the clock outlives the other areas.
    c.glyphs.reset();
    c.audio.reset();
    c.gpu.reset();
    c.input.reset();
    c.window.reset();
    c.clock.reset();
}

// The clock stands for the whole set, being made first and released last.
bool installed() { return current().clock != nullptr; }
Mode mode() { return current().mode; }
Window& window() { return need(current().window); }
Gpu& gpu() { return need(current().gpu); }
Input& input() { return need(current().input); }
Audio& audio() { return need(current().audio); }
Glyphs& glyphs() { return need(current().glyphs); }
Clock& clock() { return need(current().clock); }

} // namespace host
