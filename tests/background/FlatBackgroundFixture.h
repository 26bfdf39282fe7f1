// Shared by the tests of the flat backgrounds: a recording device with the game's pictures under
// ./img, the play field's viewport and view as the game scene sets them, and the backgrounds'
// generator started afresh.
#pragma once
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Matrix.h"

namespace flatbg {

inline host::HeadlessGpu& gpu() { return static_cast<host::HeadlessGpu&>(host::gpu()); }

inline float asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void expectMatrixNear(const host::Matrix& a, const host::Matrix& b, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-4) << what << " [" << r << "][" << c << "]";
}

inline const std::vector<host::HeadlessGpu::Draw>& draws() { return gpu().draws; }
// The device's state now.
inline uint32_t renderState(uint32_t s) { return gpu().state.render[s]; }
inline uint32_t stageState(uint32_t t) { return gpu().state.stage[0][t]; }

class FlatTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"test", 640, 480, false});
        std::error_code ignored;
        std::filesystem::create_symlink(std::filesystem::path(QS_GAME_DIR) / "img", "img", ignored);
        DeviceSettings settings;
        settings.fullscreen = 0;
        singleton<CDG>::replace(new CDG(settings));
        CDG& dg = *singleton<CDG>::get();
        dg.setViewport(20, 0, 390, 480, 200);
        dg.device->setTransform(host::transform::View, matrix::lookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
        dg.setFVF(kWorldVertexFVF);
        CRandom::reseedAllForTests(0);
        gpu().clearRecord();
    }
    void TearDown() override { singleton<CDG>::release(); }
};

} // namespace flatbg
