// One full stage pass on the GL device: 2,048 textured quads (12,288 vertices) drawn from memory in one
// frame, under whatever GL the machine has (Mesa's software rasteriser on SDL's offscreen driver in CI).
// Goal: under 2 ms a frame. The argument is the sprites' side in pixels (the stage's bullets and
// items are mostly 8 to 16).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/Gpu.h"
#include "host/Window.h"
#include "host/gl/GlGpu.h"
#include "host/sdl/SdlWindow.h"
#include "platform/DG.h"
#include "Guarded.h"

namespace {

struct GlRig {
    GlRig() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!window.create(host::WindowDesc{"quillstar bench", 640, 480, false})) return;
        if (!gpu.probe() || !gpu.open(window.nativeHandle(), host::DeviceDesc{})) return;
        ready = true;
    }
    ~GlRig() {
        texture.reset();
        gpu.close();
    }
    host::SdlWindow window;
    host::GlGpu gpu;
    std::unique_ptr<host::Texture> texture;
    bool ready = false;
};

void BM_GlStagePass(benchmark::State& state) {
    GlRig rig;
    if (!rig.ready) {
        state.SkipWithError("no GL context");
        return;
    }
    host::GlGpu& gpu = rig.gpu;
    // A 256 x 256 sprite sheet of 16 x 16 cells, as the stage's sheets are.
    rig.texture = gpu.createTexture(256, 256, host::format::A8R8G8B8);
    uint32_t pitch = 0;
    auto* texels = static_cast<uint32_t*>(rig.texture->lock(&pitch));
    for (uint32_t i = 0; i < 256 * 256; ++i) texels[i] = (i & 15) < 2 ? 0 : 0xc0000000u | (i * 2654435761u >> 8);
    rig.texture->unlock();

    // The device's standing states: add colour, modulate alpha, alpha blending, linear filtering.
    gpu.setRenderState(host::rs::ZEnable, 0);
    gpu.setRenderState(host::rs::AlphaBlendEnable, 1);
    gpu.setRenderState(host::rs::SrcBlend, host::blend::SrcAlpha);
    gpu.setRenderState(host::rs::DestBlend, host::blend::InvSrcAlpha);
    gpu.setRenderState(host::rs::CullMode, host::cull::None);
    gpu.setTextureStageState(0, host::tss::ColorOp, host::top::Add);
    gpu.setTextureStageState(0, host::tss::AlphaOp, host::top::Modulate);
    gpu.setTextureStageState(0, host::tss::MagFilter, host::filter::Linear);
    gpu.setTextureStageState(0, host::tss::MinFilter, host::filter::Linear);
    gpu.setFVF(host::fvf::Screen);
    gpu.setTexture(0, rig.texture.get());

    constexpr int kQuads = 2048;
    const float side = float(state.range(0)); // sprite size in pixels
    std::vector<ScreenVertex> vertices(kQuads * 6);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int q = 0; q < kQuads; ++q) {
        const float x = float(next() % 380) + 20, y = float(next() % 470);
        const float u = float(next() % 16) / 16, v = float(next() % 16) / 16, s = 1.0f / 16;
        const uint32_t c = 0xff000000u | (next() & 0x3f3f3f);
        const ScreenVertex tl{x, y, 0, 1, c, u, v}, tr{x + side, y, 0, 1, c, u + s, v}, bl{x, y + side, 0, 1, c, u, v + s},
            br{x + side, y + side, 0, 1, c, u + s, v + s};
        ScreenVertex* o = &vertices[size_t(q) * 6];
        o[0] = tl, o[1] = tr, o[2] = bl, o[3] = tr, o[4] = br, o[5] = bl;
    }

    for (auto _ : state) {
        gpu.clear(0xff000000, 1.0f, true, true);
        gpu.beginScene();
        gpu.drawPrimitiveUP(host::Primitive::TriangleList, kQuads * 2, vertices.data(), sizeof(ScreenVertex));
        gpu.endScene();
        gpu.finish(); // count the rasterising, not only the queuing
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.SetLabel(gpu.renderer());
}
QS_BENCHMARK(BM_GlStagePass)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
