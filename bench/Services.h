// The host and the game's services for one benchmark: the host is installed on construction, and
// whatever was created is deleted in the shutdown order however the benchmark ends, also when a
// start-up throws halfway, so that the next benchmark starts clean.
#pragma once
#include "app/App.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"

namespace bench {

class Services {
public:
    explicit Services(host::Mode mode = host::Mode::Headless) { host::install(mode); }
    ~Services() {
        deleteServices();
        host::uninstall();
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Every service, as the game creates them.
    void createAll() { createServices(AppArguments{}); }
    // Only a window and the graphics device on it.
    void createDevice() {
        host::window().create(host::WindowDesc{"bench", 640, 480, false});
        DeviceSettings settings;
        settings.fullscreen = 0;
        singleton<CDG>::replace(new CDG(settings));
    }
};

} // namespace bench
