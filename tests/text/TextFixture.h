// A fresh headless host with a windowed graphics device for the text tests.
#pragma once
#include <cstdio>
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"

namespace texttest {

// The cast is unchecked, so this may be called only while the headless host is installed.
inline host::HeadlessGpu& headlessGpu() { return static_cast<host::HeadlessGpu&>(host::gpu()); }

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override { makeDevice(host::format::A8R8G8B8); }
    void TearDown() override { singleton<CDG>::release(); }

    // May be called again within a test to change the format. The old device goes before its host
    // is replaced, and the log is removed before the new device can write to it.
    void makeDevice(uint32_t textureFormat) {
        singleton<CDG>::release();
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"test", 640, 480, false});
        std::remove("log.txt");
        DeviceSettings s;
        s.fullscreen = 0;
        s.textureFormat = textureFormat;
        singleton<CDG>::replace(new CDG(s));
        gpu = &headlessGpu();
        gpu->clearRecord();
    }

    // Set anew by each makeDevice(), so a copy taken earlier must not be used afterwards.
    host::HeadlessGpu* gpu = nullptr;
};

} // namespace texttest
