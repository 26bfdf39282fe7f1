// Shared by the draw tests: a headless device with the game's pictures under ./img, the bitmap font,
// and helpers to read what was drawn.
#pragma once
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/ViewText.h"

namespace drawtest {

inline host::HeadlessGpu& gpu() { return static_cast<host::HeadlessGpu&>(host::gpu()); }

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"test", 640, 480, false});
        // The pictures the build painted, where the game looks for them.
        std::error_code ignored;
        std::filesystem::create_symlink(std::filesystem::path(QS_GAME_DIR) / "img", "img", ignored);
        DeviceSettings settings;
        settings.fullscreen = 0;
        singleton<CDG>::replace(new CDG(settings));
        singleton<CViewText>::replace(new CViewText);
        gpu().clearRecord();
    }
    void TearDown() override {
        singleton<CViewText>::release();
        singleton<CDG>::release();
    }

    // The draws of the triangle lists in the order they were made.
    static const std::vector<host::HeadlessGpu::Draw>& draws() { return gpu().draws; }
    static ScreenVertex vertex(const host::HeadlessGpu::Draw& d, size_t i) { return d.vertex<ScreenVertex>(i); }
};

} // namespace drawtest
