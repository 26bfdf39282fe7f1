/*
 * Installs the headless host before it creates the services that run on it, and hands out that
 * host's window, input and clock to tests.
 */
#include "support/Engine.h"

#include "app/App.h"
#include "host/Host.h"

namespace testsupport {

EngineServices::EngineServices() {
    host::install(host::Mode::Headless);
    createServices(AppArguments{});
}

EngineServices::~EngineServices() { deleteServices(); }

// A dynamic_cast to a reference throws std::bad_cast if another host has been installed since.
host::HeadlessWindow& EngineServices::window() { return dynamic_cast<host::HeadlessWindow&>(host::window()); }
host::HeadlessInput& EngineServices::input() { return dynamic_cast<host::HeadlessInput&>(host::input()); }
host::ManualClock& EngineServices::clock() { return dynamic_cast<host::ManualClock&>(host::clock()); }

} // namespace testsupport
