// The engine's services created as the application creates them, on the headless host, for tests of
// scenes and of the frame loop; deleted again in the shutdown order.
#pragma once

#include "host/Clock.h"
#include "host/Gpu.h"
#include "host/Input.h"
#include "host/Window.h"

namespace testsupport {

class EngineServices {
public:
    EngineServices();
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    host::HeadlessWindow& window();
    host::HeadlessInput& input();
    host::ManualClock& clock();
};

} // namespace testsupport
