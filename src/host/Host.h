// Our stand-in for the operating system and its multimedia interfaces. Each area is an interface with a
// real implementation (SDL2, OpenGL, FreeType, ...) and a headless one; one set is installed at start-up.
#pragma once
#include <memory>

namespace host {

class Window;
class Gpu;
class Input;
class Audio;
class Glyphs;
class Clock;

enum class Mode { Real, Headless };

// Installs every area's implementation for the mode; replaces what was installed before.
void install(Mode mode);
void uninstall();
bool installed();
Mode mode();

Window& window();
Gpu& gpu();
Input& input();
Audio& audio();
Glyphs& glyphs();
Clock& clock();

// Each area provides its own maker, chosen by mode.
std::unique_ptr<Window> makeWindow(Mode mode);
std::unique_ptr<Gpu> makeGpu(Mode mode);
std::unique_ptr<Input> makeInput(Mode mode);
std::unique_ptr<Audio> makeAudio(Mode mode);
std::unique_ptr<Glyphs> makeGlyphs(Mode mode);
std::unique_ptr<Clock> makeClock(Mode mode);

} // namespace host
