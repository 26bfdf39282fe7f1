// A small fixed-function graphics device, shaped after what the game's drawing code asks of one.
// Numbers of states, operations and formats keep the values that code was written against, so a
// drawing routine reads the same here as it did on its original device.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Vertex formats (flexible vertex format bits).
namespace fvf {
constexpr uint32_t Xyz = 0x002;
constexpr uint32_t XyzRhw = 0x004;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Tex1 = 0x100;
constexpr uint32_t Screen = XyzRhw | Diffuse | Tex1; // 0x144, 28 bytes
constexpr uint32_t World = Xyz | Diffuse | Tex1;     // 0x142, 24 bytes
} // namespace fvf

namespace rs { // render states
constexpr uint32_t ZEnable = 7;
constexpr uint32_t FillMode = 8;
constexpr uint32_t ShadeMode = 9;
constexpr uint32_t ZWriteEnable = 14;
constexpr uint32_t AlphaTestEnable = 15;
constexpr uint32_t SrcBlend = 19;
constexpr uint32_t DestBlend = 20;
constexpr uint32_t CullMode = 22;
constexpr uint32_t ZFunc = 23;
constexpr uint32_t AlphaRef = 24;
constexpr uint32_t AlphaFunc = 25;
constexpr uint32_t DitherEnable = 26;
constexpr uint32_t AlphaBlendEnable = 27;
constexpr uint32_t FogEnable = 28;
constexpr uint32_t SpecularEnable = 29;
constexpr uint32_t FogColor = 34;
constexpr uint32_t FogTableMode = 35;
constexpr uint32_t FogStart = 36; // float bits
constexpr uint32_t FogEnd = 37;   // float bits
constexpr uint32_t FogDensity = 38;
constexpr uint32_t RangeFogEnable = 48;
constexpr uint32_t TextureFactor = 60;
constexpr uint32_t Lighting = 137;
constexpr uint32_t Ambient = 139;
constexpr uint32_t FogVertexMode = 140;
constexpr uint32_t ColorVertex = 141;
constexpr uint32_t PointSpriteEnable = 156;
constexpr uint32_t PointScaleEnable = 157;
constexpr uint32_t Count = 256;
} // namespace rs

namespace tss { // texture stage states
constexpr uint32_t ColorOp = 1;
constexpr uint32_t ColorArg1 = 2;
constexpr uint32_t ColorArg2 = 3;
constexpr uint32_t AlphaOp = 4;
constexpr uint32_t AlphaArg1 = 5;
constexpr uint32_t AlphaArg2 = 6;
constexpr uint32_t AddressU = 13;
constexpr uint32_t AddressV = 14;
constexpr uint32_t BorderColor = 15;
constexpr uint32_t MagFilter = 16;
constexpr uint32_t MinFilter = 17;
constexpr uint32_t MipFilter = 18;
constexpr uint32_t Count = 32;
} // namespace tss

namespace top { // texture operations
constexpr uint32_t Disable = 1;
constexpr uint32_t SelectArg1 = 2;
constexpr uint32_t SelectArg2 = 3;
constexpr uint32_t Modulate = 4;
constexpr uint32_t Modulate2x = 5;
constexpr uint32_t Modulate4x = 6;
constexpr uint32_t Add = 7;
} // namespace top

namespace ta { // texture arguments
constexpr uint32_t Diffuse = 0;
constexpr uint32_t Current = 1;
constexpr uint32_t Texture = 2;
constexpr uint32_t TFactor = 3;
} // namespace ta

namespace blend {
constexpr uint32_t Zero = 1;
constexpr uint32_t One = 2;
constexpr uint32_t SrcColor = 3;
constexpr uint32_t InvSrcColor = 4;
constexpr uint32_t SrcAlpha = 5;
constexpr uint32_t InvSrcAlpha = 6;
constexpr uint32_t DestAlpha = 7;
constexpr uint32_t InvDestAlpha = 8;
constexpr uint32_t DestColor = 9;
constexpr uint32_t InvDestColor = 10;
} // namespace blend

namespace address {
constexpr uint32_t Wrap = 1;
constexpr uint32_t Mirror = 2;
constexpr uint32_t Clamp = 3;
constexpr uint32_t Border = 4;
} // namespace address

namespace filter {
constexpr uint32_t None = 0;
constexpr uint32_t Point = 1;
constexpr uint32_t Linear = 2;
} // namespace filter

namespace cull {
constexpr uint32_t None = 1;
constexpr uint32_t Clockwise = 2;
constexpr uint32_t CounterClockwise = 3;
} // namespace cull

namespace cmp {
constexpr uint32_t Never = 1;
constexpr uint32_t Less = 2;
constexpr uint32_t Equal = 3;
constexpr uint32_t LessEqual = 4;
constexpr uint32_t Greater = 5;
constexpr uint32_t NotEqual = 6;
constexpr uint32_t GreaterEqual = 7;
constexpr uint32_t Always = 8;
} // namespace cmp

namespace fog {
constexpr uint32_t None = 0;
constexpr uint32_t Exp = 1;
constexpr uint32_t Exp2 = 2;
constexpr uint32_t Linear = 3;
} // namespace fog

namespace shade {
constexpr uint32_t Flat = 1;
constexpr uint32_t Gouraud = 2;
} // namespace shade

namespace format {
constexpr uint32_t A8R8G8B8 = 21;
constexpr uint32_t X8R8G8B8 = 22;
constexpr uint32_t R5G6B5 = 23;
constexpr uint32_t X1R5G5B5 = 24;
constexpr uint32_t A4R4G4B4 = 26;
constexpr uint32_t D16 = 80;
} // namespace format

namespace transform {
constexpr uint32_t View = 2;
constexpr uint32_t Projection = 3;
constexpr uint32_t World = 256;
} // namespace transform

enum class Primitive : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Vertices of a primitive count.
uint32_t vertexCount(Primitive type, uint32_t primitiveCount);

enum class Result { Ok, DeviceLost, DeviceNotReset, Failed };

// Presentation intervals, as flags of Gpu::presentationIntervals and as DeviceDesc's choice.
namespace present {
constexpr uint32_t Default = 0;
constexpr uint32_t One = 0x00000001;
constexpr uint32_t Two = 0x00000002;
constexpr uint32_t Three = 0x00000004;
constexpr uint32_t Four = 0x00000008;
constexpr uint32_t Immediate = 0x80000000;
} // namespace present

// Row-vector convention: v' = v * M, translation in the fourth row.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 640, height = 480;
    float minZ = 0.0f, maxZ = 1.0f;
};

constexpr uint32_t kTextureStages = 8;

// Every state a device holds, as a fresh or reset device has it: both backends start from this.
struct StateBlock {
    std::array<uint32_t, rs::Count> render{};
    std::array<std::array<uint32_t, tss::Count>, kTextureStages> stage{};
    Matrix world, view, projection;
    Viewport viewport;
    static StateBlock defaults(bool depthBuffer);
};

// Float render states (fog start, end, density) travel as the bits of the float.
uint32_t floatBits(float f);
float bitsFloat(uint32_t bits);

struct DeviceDesc {
    uint32_t width = 640;
    uint32_t height = 480;
    bool fullscreen = false;
    bool depthBuffer = true;
    uint32_t refreshRate = 0;
    uint32_t backBufferFormat = format::X8R8G8B8;
    uint32_t depthFormat = format::D16;
    bool hardwareVertexProcessing = false;
    uint32_t presentationInterval = present::Default;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = host::format::X8R8G8B8;
};

// A texture in the device's memory. lock gives a writable copy of the whole level 0 in the texture's
// format (4 bytes a texel for A8R8G8B8, 2 for A4R4G4B4); unlock uploads it.
class Texture {
public:
    virtual ~Texture() = default;
    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;
    virtual uint32_t format() const = 0;
    virtual void* lock(uint32_t* pitch) = 0;
    virtual void unlock() = 0;
};

class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual uint32_t size() const = 0;
    virtual void* lock() = 0;
    virtual void unlock() = 0;
};

struct AdapterInfo {
    std::string driver;
    std::string description;
};

class Gpu {
public:
    virtual ~Gpu() = default;

    // Connects to the graphics system before any device exists; false when there is none.
    virtual bool probe() = 0;
    // Opens the device on the window (null when headless); false when it cannot.
    virtual bool open(void* nativeWindow, const DeviceDesc& desc) = 0;
    virtual void close() = 0;
    virtual std::vector<AdapterInfo> adapters() const = 0;
    // The desktop's current mode; false when it cannot be read.
    virtual bool displayMode(DisplayMode& mode) const = 0;
    virtual bool supportsFormat(uint32_t displayFormat, bool fullscreen) const = 0;
    virtual bool hardwareVertexProcessing() const = 0;
    // The present:: flags the adapter can honour in full screen.
    virtual uint32_t presentationIntervals() const = 0;

    virtual void clear(uint32_t colour, float z, bool target, bool depth) = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    virtual Result present() = 0;
    virtual Result testCooperativeLevel() = 0;
    virtual bool reset() = 0;

    virtual void setRenderState(uint32_t state, uint32_t value) = 0;
    virtual uint32_t getRenderState(uint32_t state) const = 0;
    virtual void setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual uint32_t getTextureStageState(uint32_t stage, uint32_t type) const = 0;
    virtual void setTransform(uint32_t which, const Matrix& m) = 0;
    virtual Matrix getTransform(uint32_t which) const = 0;
    virtual void setViewport(const Viewport& v) = 0;
    virtual Viewport getViewport() const = 0;
    virtual void setTexture(uint32_t stage, Texture* texture) = 0;
    virtual void setFVF(uint32_t fvf) = 0;
    virtual void showCursor(bool show) = 0;

    virtual std::unique_ptr<Texture> createTexture(uint32_t width, uint32_t height, uint32_t format) = 0;
    virtual std::unique_ptr<VertexBuffer> createVertexBuffer(uint32_t bytes) = 0;

    // Draws from memory in the current vertex format; stride is the vertex size in bytes.
    virtual void drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) = 0;
    virtual void drawIndexedPrimitiveUP(Primitive type, uint32_t vertexCount, uint32_t primitiveCount,
                                        const uint16_t* indices, const void* vertices, uint32_t stride) = 0;
    virtual void setStreamSource(VertexBuffer* buffer, uint32_t stride) = 0;
    virtual void drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount) = 0;

    // The last presented frame as 640x480 RGBA bytes, top row first (screenshots and tests).
    virtual bool readFrame(std::vector<uint8_t>& rgba) = 0;
};

} // namespace host
