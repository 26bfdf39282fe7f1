// The real graphics device on OpenGL 3.3 core (through libepoxy) on the SDL window's GL context. One
// shader stands in for the fixed-function pipeline the game was written for; the 640x480 frame is drawn
// into an off-screen framebuffer and scaled to the window when presented.
#pragma once
#include <memory>

#include "host/Gpu.h"

namespace host {

// Where the 640x480 frame lands in a window of the given size: scaled to fit with its aspect kept and
// centred, the rest left black.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};
FrameRect fitFrame(int windowWidth, int windowHeight);

class GlGpu : public Gpu {
public:
    GlGpu();
    ~GlGpu() override;
    GlGpu(const GlGpu&) = delete;
    GlGpu& operator=(const GlGpu&) = delete;

    bool probe() override;
    bool open(void* nativeWindow, const DeviceDesc& desc) override;
    void close() override;
    std::vector<AdapterInfo> adapters() const override;
    bool displayMode(DisplayMode& mode) const override;
    bool supportsFormat(uint32_t displayFormat, bool fullscreen) const override;
    bool hardwareVertexProcessing() const override { return true; }
    uint32_t presentationIntervals() const override { return present::Immediate | present::One; }

    void clear(uint32_t colour, float z, bool target, bool depth) override;
    void beginScene() override {}
    void endScene() override {}
    Result present() override;
    // A GL context is never lost.
    Result testCooperativeLevel() override { return Result::Ok; }
    bool reset() override;

    void setRenderState(uint32_t state, uint32_t value) override;
    uint32_t getRenderState(uint32_t state) const override;
    void setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    uint32_t getTextureStageState(uint32_t stage, uint32_t type) const override;
    void setTransform(uint32_t which, const Matrix& m) override;
    Matrix getTransform(uint32_t which) const override;
    void setViewport(const Viewport& v) override;
    Viewport getViewport() const override;
    void setTexture(uint32_t stage, Texture* texture) override;
    void setFVF(uint32_t fvf) override;
    void showCursor(bool show) override;

    std::unique_ptr<Texture> createTexture(uint32_t width, uint32_t height, uint32_t format) override;
    std::unique_ptr<VertexBuffer> createVertexBuffer(uint32_t bytes) override;

    void drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
    void drawIndexedPrimitiveUP(Primitive type, uint32_t vertexCount, uint32_t primitiveCount,
                                const uint16_t* indices, const void* vertices, uint32_t stride) override;
    void setStreamSource(VertexBuffer* buffer, uint32_t stride) override;
    void drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount) override;

    bool readFrame(std::vector<uint8_t>& rgba) override;

    // The GL renderer's name once open ("" before).
    std::string renderer() const;
    // Waits until every command issued so far has finished (benchmarks).
    void finish();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace host
