// Shared by the gpu tests: a fresh headless host with a window, and the log as lines.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "support/TestSupport.h"

namespace gputest {

inline host::HeadlessGpu& headlessGpu() { return static_cast<host::HeadlessGpu&>(host::gpu()); }

// Reinstalls the headless host, opens its window and empties the log.
inline host::HeadlessGpu& freshHost(bool withWindow = true) {
    host::install(host::Mode::Headless);
    if (withWindow) host::window().create(host::WindowDesc{"test", 640, 480, false});
    std::remove("log.txt");
    return headlessGpu();
}

using testsupport::logLines;

} // namespace gputest
