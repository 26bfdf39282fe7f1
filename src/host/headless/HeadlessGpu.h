// The headless graphics device: draws nothing, records everything. Tests reach it with
// static_cast<host::HeadlessGpu&>(host::gpu()) and read what was set and drawn, with the full state
// at every draw; a lost device can be staged to drive the restore path.
#pragma once
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "host/Gpu.h"

namespace host {

class HeadlessTexture : public Texture {
public:
    HeadlessTexture(uint32_t width, uint32_t height, uint32_t format);
    ~HeadlessTexture() override;
    uint32_t width() const override { return w; }
    uint32_t height() const override { return h; }
    uint32_t format() const override { return fmt; }
    void* lock(uint32_t* pitch) override;
    void unlock() override;

    uint32_t bytesPerTexel() const { return fmt == format::A4R4G4B4 ? 2 : 4; }
    // Texel (x, y) as stored: 0xAARRGGBB for A8R8G8B8, the 16-bit value for A4R4G4B4.
    uint32_t texel(uint32_t x, uint32_t y) const;

    std::vector<uint8_t> pixels;
    bool locked = false;
    int lockCount = 0;
    int unlockCount = 0;
    // The count of live textures of the device that made this one (shared, so it may outlive it).
    std::shared_ptr<int> liveCount;

private:
    uint32_t w, h, fmt;
};

class HeadlessVertexBuffer : public VertexBuffer {
public:
    explicit HeadlessVertexBuffer(uint32_t bytes) : data(bytes) {}
    uint32_t size() const override { return static_cast<uint32_t>(data.size()); }
    void* lock() override { return data.data(); }
    void unlock() override {}
    std::vector<uint8_t> data;
};

class HeadlessGpu : public Gpu {
public:
    // One device call as recorded; a, b, c hold its arguments (see each kind).
    enum class Call {
        Open,          // a = fullscreen, b = back-buffer format, c = hardware vertex processing
        Close,
        Clear,         // a = colour, b = target, c = depth
        BeginScene,
        EndScene,
        Present,
        Reset,
        RenderState,   // a = state, b = value
        StageState,    // a = stage, b = type, c = value
        Transform,     // a = which
        Viewport,      // a = x, b = y, c = width
        SetTexture,    // a = stage, texture = the texture
        SetFVF,        // a = fvf
        Cursor,        // a = show
        StreamSource,  // a = stride
        Draw,          // a = index into draws
    };
    struct Record {
        Call call;
        uint32_t a = 0, b = 0, c = 0;
        const Texture* texture = nullptr;
    };
    struct Draw {
        Primitive type = Primitive::TriangleList;
        uint32_t primitiveCount = 0;
        uint32_t vertexCount = 0;
        uint32_t stride = 0;
        uint32_t fvf = 0;
        bool indexed = false;
        bool fromBuffer = false;
        std::vector<uint8_t> vertices; // a copy of the vertices the draw read
        std::vector<uint16_t> indices;
        const Texture* texture = nullptr; // stage 0
        StateBlock state;
        bool insideScene = false;

        // Vertex i read as V (ScreenVertex, WorldVertex, ...); V must have the draw's stride.
        template <class V>
        V vertex(size_t i) const {
            V v;
            std::memcpy(&v, vertices.data() + i * sizeof(V), sizeof(V));
            return v;
        }
        uint32_t renderState(uint32_t s) const { return state.render[s]; }
        uint32_t stageState(uint32_t type) const { return state.stage[0][type]; }
    };

    HeadlessGpu();

    bool probe() override { return !failProbe; }
    bool open(void* nativeWindow, const DeviceDesc& desc) override;
    void close() override;
    std::vector<AdapterInfo> adapters() const override { return adapterList; }
    bool displayMode(DisplayMode& mode) const override;
    bool supportsFormat(uint32_t displayFormat, bool fullscreen) const override;
    bool hardwareVertexProcessing() const override { return hardwareVertex; }
    uint32_t presentationIntervals() const override { return intervals; }

    void clear(uint32_t colour, float z, bool target, bool depth) override;
    void beginScene() override;
    void endScene() override;
    Result present() override;
    Result testCooperativeLevel() override;
    bool reset() override;

    void setRenderState(uint32_t state, uint32_t value) override;
    uint32_t getRenderState(uint32_t state) const override;
    void setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    uint32_t getTextureStageState(uint32_t stage, uint32_t type) const override;
    void setTransform(uint32_t which, const Matrix& m) override;
    Matrix getTransform(uint32_t which) const override;
    void setViewport(const Viewport& v) override;
    Viewport getViewport() const override { return state.viewport; }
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

    // A black frame: nothing is rasterised here.
    bool readFrame(std::vector<uint8_t>& rgba) override;

    // Stages a lost device: the next presents report DeviceLost; testCooperativeLevel reports
    // DeviceLost for `stillLostPolls` more polls, then DeviceNotReset until a reset.
    void loseDevice(int stillLostPolls = 0);
    // Forgets every record and draw (the state stays).
    void clearRecord();
    // Records of one kind, in order.
    std::vector<Record> callsOf(Call kind) const;
    size_t countOf(Call kind) const;

    // What the device reports; tests set these before a CDG is built.
    std::vector<AdapterInfo> adapterList{{"headless", "Recording device"}};
    DisplayMode desktop{1024, 768, 60, format::X8R8G8B8};
    bool failProbe = false;
    bool failDisplayMode = false;
    bool failOpen = false;
    bool failReset = false;
    bool hardwareVertex = true;
    uint32_t intervals = present::Immediate | present::One;
    std::set<uint32_t> fullscreenFormats{format::X8R8G8B8, format::R5G6B5, format::X1R5G5B5};
    // Largest texture side the device creates; larger requests fail.
    uint32_t maxTextureSize = 4096;
    // A device out of memory: creating a texture throws std::bad_alloc.
    bool failTextureAllocation = false;
    // A long run (a whole game driven headless) would keep every frame's vertices: once the record
    // holds more than this many bytes of vertices or this many calls, what came before the last
    // present is dropped when the next frame starts (its clear or beginScene), so the frame being drawn
    // is always complete.
    size_t maxRecordedBytes = size_t(64) << 20;
    size_t maxRecords = 1000000;

    // What happened.
    bool opened = false;
    DeviceDesc openedWith;
    bool cursorVisible = true;
    bool lost = false;
    bool inScene = false;
    int resets = 0;
    int presents = 0;
    // Textures this device made that are still alive, and how many were at the last close: a real
    // device cannot free a texture once it is closed.
    std::shared_ptr<int> liveTextures = std::make_shared<int>(0);
    int texturesAliveAtClose = 0;
    StateBlock state;
    Texture* boundTexture[kTextureStages] = {};
    uint32_t currentFVF = 0;
    std::vector<Record> records;
    std::vector<Draw> draws;

private:
    void trimAtFrameStart();
    void recordDraw(Primitive type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t count,
                    uint32_t stride, const uint16_t* indices, uint32_t indexCount, bool fromBuffer);
    int lostPolls = 0;
    size_t recordedBytes = 0;
    HeadlessVertexBuffer* stream = nullptr;
    uint32_t streamStride = 0;
};

} // namespace host
