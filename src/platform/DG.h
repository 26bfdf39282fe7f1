// The one graphics device of the process: display mode and formats from ./Custom.ini, the fixed render
// states and projection, each frame's clear / begin / end / present, and the restore after a lost device.
#pragma once
#include <cstdint>
#include <list>

#include "core/SmartPtr.h"
#include "host/Gpu.h"

class CTexture;

// Pre-transformed vertex: screen pixels, pixel centres at integer coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex is 28 bytes");

// World vertex, transformed by WORLD x VIEW x PROJECTION.
struct WorldVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(WorldVertex) == 24, "WorldVertex is 24 bytes");

constexpr uint32_t kScreenVertexFVF = host::fvf::Screen; // 0x144
constexpr uint32_t kWorldVertexFVF = host::fvf::World;   // 0x142

// An object whose device state dies with the device: restore re-applies it after a reset. A derived
// constructor registers itself with the CDG singleton; this destructor unregisters it.
class DeviceResource {
public:
    // Throws the singleton error when the device is already gone.
    virtual ~DeviceResource() noexcept(false);
    virtual void restore() = 0;
};

// The device keys of section CUSTOM, read once per run at static initialisation.
struct DeviceSettings {
    uint32_t fullscreen = 1;
    uint32_t screenFormat = host::format::X8R8G8B8;
    uint32_t refreshRate = 0;
    uint32_t autoDepth = 1;
    uint32_t depthFormat = host::format::D16;
    uint32_t textureFormat = host::format::A8R8G8B8;
    uint32_t hardwareVertex = 1;

    // The keys as ./Custom.ini holds them now.
    static DeviceSettings fromFile();
};

class CDG {
public:
    // Builds the device with the settings this source file read at start-up.
    CDG();
    // Builds the device with the given settings (tests; the game uses the one above).
    explicit CDG(const DeviceSettings& settings);
    virtual ~CDG();
    CDG(const CDG&) = delete;
    CDG& operator=(const CDG&) = delete;

    // Clears and begins the frame; false while the device is lost (then nothing is drawn).
    virtual bool beginScene();
    // Ends and presents the frame; restores a lost device.
    virtual void endScene();

    void setTexture(host::Texture* texture);
    // An empty pointer throws; a texture that failed to load binds none.
    void setTexture(smart_ptr<CTexture> texture);
    void setFVF(uint32_t fvf);
    void setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float zFar);
    void showCursor(bool show);
    void registerResource(DeviceResource* r);
    void unregisterResource(DeviceResource* r);

    void setRenderStates();
    void restoreDevice();

    // Another window's placement kept around full-screen mode. Our window system has no such
    // placements to keep, so the list stays empty; it is kept so the device's shape is the same.
    struct SavedPlacement {
        void* window = nullptr;
    };

    // What the adapter reported before the device was created.
    struct AdapterCaps {
        uint32_t presentationIntervals = 0;
        bool hardwareVertexProcessing = false;
    };

    host::Gpu* direct3d = nullptr;
    host::Gpu* device = nullptr; // every drawing routine draws through this
    uint32_t deviceType = 1;     // always the hardware device
    uint32_t displayFormat = 0;
    uint32_t textureFormat = host::format::A8R8G8B8;
    host::DeviceDesc presentParameters;
    AdapterCaps adapterCaps;
    host::Texture* currentTexture = nullptr;
    uint32_t currentFVF = 0;
    uint32_t clearColour = 0xff000000;
    std::list<DeviceResource*> resources;
    bool deviceValid = false;
    std::list<SavedPlacement> savedPlacements;

private:
    void build();
    bool chooseFullscreenFormat();
    void releaseAll();

    DeviceSettings settings;
};
