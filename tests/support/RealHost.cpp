/*
 * Swaps the headless host for the SDL and OpenGL one and saves its frames as PNG files.
 * installRealHost tries the window, the video and the context in turn, and goes back to the
 * headless host if one of them fails. On success the window stays, but the device is closed again
 * for the caller to open.
 */
#include "support/RealHost.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "support/Png.h"

namespace testsupport {
void pinGraphicsLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find("dri") == std::string::npos && path.find("mesa") == std::string::npos &&
            path.find("gallium") == std::string::npos && path.find("LLVM") == std::string::npos &&
            path.find("libGL") == std::string::npos && path.find("libEGL") == std::string::npos)
            continue;
        // RTLD_NOLOAD finds only a library that is already loaded, and RTLD_NODELETE keeps it
        // mapped after its last close. A path that cannot be opened is passed over.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

bool installRealHost(std::string* why) {
    // The final 0 leaves a driver already chosen in the environment as it is.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    host::install(host::Mode::Real);
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        restoreHeadlessHost();
        return false;
    };
    if (!host::window().create(host::WindowDesc{"quillstar test", 640, 480, false}))
        return fail("no SDL window can be made");
    host::Gpu& gpu = host::gpu();
    if (!gpu.probe()) return fail("no SDL video");
    if (!gpu.open(host::window().nativeHandle(), host::DeviceDesc{})) return fail("no OpenGL 3.3 context");
    // Done while the device is open, when the driver's libraries are in the process's memory map.
    pinGraphicsLibraries();
    gpu.close();
    return true;
}

void restoreHeadlessHost() { host::install(host::Mode::Headless); }

bool saveScreenshot(const std::string& name) {
    std::vector<uint8_t> rgba;
    return host::gpu().readFrame(rgba) && writeScreenshot(name, rgba);
}

bool writeScreenshot(const std::string& name, const std::vector<uint8_t>& rgba) {
    const std::filesystem::path dir = std::filesystem::path(QS_BINARY_DIR) / "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    // A frame of fewer than 640 * 480 * 4 = 1228800 bytes is refused by writePng and gives false.
    return writePng((dir / (name + ".png")).string(), 640, 480, rgba);
}

} // namespace testsupport
