/*
 * Opens the graphics device on the main window, sets its fixed render states and carries it
 * through each frame and through device loss. Construction settles the display format and
 * presentation options, then tries hardware vertex processing before software. Each frame runs
 * beginScene, drawing, endScene; endScene notices a lost device and tries to restore it, and
 * beginScene reports false until that succeeds. The bound texture and vertex format are cached to
 * skip repeated calls, so code that changes them directly on the device must update the cache as
 * well.
 */
#include "platform/DG.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "core/TextCodec.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/Matrix.h"
#include "platform/Texture.h"

namespace {
// Read once at start-up, as every reader of section CUSTOM does.
const DeviceSettings customSettings = DeviceSettings::fromFile();

constexpr float kPi = 3.141592654f;
} // namespace

// The second arguments match the member defaults in the header; change both together.
DeviceSettings DeviceSettings::fromFile() {
    DeviceSettings s;
    s.fullscreen = settings::customInt("FULLSCREEN", 1);
    s.screenFormat = settings::customInt("SCREENFORMAT", host::format::X8R8G8B8);
    s.refreshRate = settings::customInt("REFRESHRATE", 0);
    s.autoDepth = settings::customInt("AUTODEPTH", 1);
    s.depthFormat = settings::customInt("DEPTHFORMAT", host::format::D16);
    s.textureFormat = settings::customInt("TEXTUREFORMAT", host::format::A8R8G8B8);
    s.hardwareVertex = settings::customInt("HARDWAREVERTEX", 1);
    return s;
}

// Destructors are noexcept by default, so without noexcept(false) an error thrown by the singleton
// lookup would end the program.
DeviceResource::~DeviceResource() noexcept(false) { singleton<CDG>::get()->unregisterResource(this); }

// Relies on customSettings being initialised already, so this must not run from another source
// file's static initialiser, whose order relative to this one is unspecified.
CDG::CDG() : settings(customSettings) { build(); }

CDG::CDG(const DeviceSettings& s) : settings(s) { build(); }

void CDG::build() {
    direct3d = &host::gpu();
    if (!direct3d->probe()) {
        direct3d = nullptr;
        throw VKT::CException("error@CDG  Direct3D 生成失敗…\nDirectXのバージョンを確認してください");
    }
    writeLog("Direct3Dを初期化します");
    writeLog("ディスプレイアダプタを列挙");
    for (const host::AdapterInfo& a : direct3d->adapters())
        writeLog("Driver: " + textcodec::utf8ToCp932(a.driver) + " / Description: " +
                 textcodec::utf8ToCp932(a.description));

    host::DisplayMode mode;
    if (!direct3d->displayMode(mode)) throw "ERROR : Get DisplayMode";

    presentParameters = host::DeviceDesc{};
    const bool fullscreen = settings.fullscreen != 0;
    if (fullscreen) {
        writeLog("フルスクリーンモードで起動します");
        presentParameters.fullscreen = true;
        // On success this has set displayFormat, which becomes the back buffer format below;
        // windowed mode takes the desktop's format instead.
        if (!chooseFullscreenFormat())
            throw VKT::CException(
                "error@CDG  指定したスクリーンモードは使用できません…\nCustom.exeの設定を確認してください");
    } else {
        writeLog("ウィンドウモードで起動します");
        presentParameters.fullscreen = false;
        deviceType = 1;
        displayFormat = mode.format;
    }

    adapterCaps.presentationIntervals = direct3d->presentationIntervals();
    adapterCaps.hardwareVertexProcessing = direct3d->hardwareVertexProcessing();

    presentParameters.width = 640;
    presentParameters.height = 480;
    presentParameters.backBufferFormat = displayFormat;
    presentParameters.depthBuffer = settings.autoDepth != 0;
    presentParameters.depthFormat = settings.depthFormat;
    presentParameters.refreshRate = 0;
    presentParameters.presentationInterval = host::present::Default;
    if (fullscreen) {
        presentParameters.refreshRate = settings.refreshRate;
        struct Interval {
            uint32_t flag;
            const char* line;
        };
        // Listed in order of preference: the first interval the adapter reports wins. If it offers
        // One and Two but not Immediate, One is chosen; if none match, Default stays.
        static const Interval intervals[] = {
            {host::present::Immediate, "スワップチェーンレート：D3DPRESENT_INTERVAL_IMMEDIATE"},
            {host::present::One, "スワップチェーンレート：D3DPRESENT_INTERVAL_ONE"},
            {host::present::Two, "スワップチェーンレート：D3DPRESENT_INTERVAL_TWO"},
            {host::present::Three, "スワップチェーンレート：D3DPRESENT_INTERVAL_THREE"},
            {host::present::Four, "スワップチェーンレート：D3DPRESENT_INTERVAL_FOUR"},
        };
        for (const Interval& i : intervals) {
            if (adapterCaps.presentationIntervals & i.flag) {
                presentParameters.presentationInterval = i.flag;
                writeLog(i.line);
                break;
            }
        }
        savedPlacements.clear(); // no other windows' placements to keep here
    }

    // The device opens on the main window; without one this is the singleton's own error.
    host::Window& window = host::window();
    if (!window.exists()) throw VKT::CException("error@singleton  Nullポインタから取得しようとした");
    bool created = false;
    // The setting and the attempt itself decide, not adapterCaps. A failed hardware open falls
    // through to the software one, which is also the direct route when the setting is 0.
    if (settings.hardwareVertex != 0) {
        presentParameters.hardwareVertexProcessing = true;
        created = direct3d->open(window.nativeHandle(), presentParameters);
        if (created) writeLog("HARDWARE_VERTEXでDirect3Dデバイスを作成します");
    }
    if (!created) {
        presentParameters.hardwareVertexProcessing = false;
        created = direct3d->open(window.nativeHandle(), presentParameters);
        if (!created)
            throw VKT::CException("error@CDG　Direct3D初期化失敗…\nCustom.exeの設定を確認してください\n"
                                  "Windowsを再起動してみてください");
        writeLog("SOFTWARE_VERTEXでDirect3Dデバイスを作成します・・・遅いよぅ");
    }
    device = direct3d;

    deviceValid = true;
    setRenderStates();
    // Cache and device are both set by hand, because setTexture would return early on a cache that
    // is already null.
    currentTexture = nullptr;
    device->setTexture(0, nullptr);
    writeLog("Direct3Dはすべて正常に初期化されました");
}

// Leaves the accepted format in displayFormat. The configured format goes first, then the fixed
// fallbacks: if R5G6B5 is configured but unsupported, X8R8G8B8 is tried next. A configured format
// that is also a fallback is simply asked about twice.
bool CDG::chooseFullscreenFormat() {
    deviceType = 1;
    const uint32_t candidates[] = {settings.screenFormat, host::format::X8R8G8B8, host::format::R5G6B5,
                                   host::format::X1R5G5B5};
    for (uint32_t f : candidates) {
        displayFormat = f;
        if (direct3d->supportsFormat(f, true)) return true;
    }
    return false;
}

CDG::~CDG() {
    if (device) {
        device->close();
        device = nullptr;
        writeLog("Direct3Dデバイスを解放しました");
    }
    if (direct3d) {
        direct3d = nullptr;
        writeLog("Direct3Dを解放しました");
    }
    savedPlacements.clear();
    // The list doesn't own its objects, so clearing it only forgets them.
    resources.clear();
}

// Run at creation and after every reset. It also puts the viewport, clear colour and texture
// format back to their starting values, so changes made to those don't survive a lost device.
void CDG::setRenderStates() {
    using namespace host;
    device->setRenderState(rs::ZEnable, 1);
    device->setRenderState(rs::ShadeMode, shade::Gouraud);
    device->setRenderState(rs::AlphaBlendEnable, 1);
    device->setRenderState(rs::AlphaTestEnable, 0);
    device->setRenderState(rs::AlphaFunc, cmp::GreaterEqual);
    device->setRenderState(rs::SrcBlend, blend::SrcAlpha);
    device->setRenderState(rs::DestBlend, blend::InvSrcAlpha);
    device->setRenderState(rs::Lighting, 0);
    device->setRenderState(rs::CullMode, cull::None);
    device->setRenderState(rs::SpecularEnable, 0);
    device->setRenderState(rs::PointSpriteEnable, 0);
    device->setRenderState(rs::PointScaleEnable, 0);
    // Colour is texture plus diffuse while alpha is their product, so a black diffuse leaves the
    // texture's colour unchanged and the diffuse alpha fades it.
    device->setTextureStageState(0, tss::ColorOp, top::Add);
    device->setTextureStageState(0, tss::ColorArg1, ta::Texture);
    device->setTextureStageState(0, tss::ColorArg2, ta::Diffuse);
    device->setTextureStageState(0, tss::AlphaOp, top::Modulate);
    device->setTextureStageState(0, tss::AlphaArg1, ta::Texture);
    device->setTextureStageState(0, tss::AlphaArg2, ta::Diffuse);
    device->setTextureStageState(0, tss::MagFilter, filter::Linear);
    device->setTextureStageState(0, tss::MinFilter, filter::Linear);
    device->setTextureStageState(0, tss::AddressU, address::Clamp);
    device->setTextureStageState(0, tss::AddressV, address::Clamp);
    // Sent straight to the device, since after a reset setFVF could find the cached value equal
    // and skip the call.
    currentFVF = fvf::Screen;
    device->setFVF(currentFVF);
    setViewport(0, 0, 640, 480, 200.0f);
    clearColour = 0xff000000;
    textureFormat = settings.textureFormat;
}

bool CDG::beginScene() {
    if (deviceValid) {
        device->clear(clearColour, 1.0f, true, true);
        device->beginScene();
        // Every frame starts with no texture bound; the cast selects the raw pointer overload.
        setTexture(static_cast<host::Texture*>(nullptr));
    }
    return deviceValid;
}

// Call this even when beginScene returned false: the restore is attempted from here, so skipping
// it would leave the device lost.
void CDG::endScene() {
    if (deviceValid) device->endScene();
    if (device->present() == host::Result::DeviceLost) deviceValid = false;
    if (!deviceValid) restoreDevice();
}

void CDG::restoreDevice() {
    // Until the device is ready to be reset this returns with deviceValid still false, and the
    // next endScene tries again.
    if (device->testCooperativeLevel() != host::Result::DeviceNotReset) return;
    if (!device->reset()) throw VKT::CException("Direct3Dデバイス消失　復元に失敗");
    // The reset device has no texture bound, whatever the cache remembers.
    currentTexture = nullptr;
    setRenderStates();
    writeLog("Direct3Dデバイスを復元しました");
    // Resources come back after the render states, and deviceValid is set last, so an exception
    // from restore leaves the device marked invalid. A restore must not unregister its own object,
    // which would invalidate this loop's iterator.
    for (DeviceResource* r : resources) r->restore();
    deviceValid = true;
}

void CDG::setTexture(host::Texture* texture) {
    if (texture == currentTexture) return;
    currentTexture = texture;
    device->setTexture(0, texture);
}

void CDG::setTexture(smart_ptr<CTexture> texture) { setTexture(texture.get()->texture); }

void CDG::setFVF(uint32_t fvf) {
    if (fvf == currentFVF) return;
    currentFVF = fvf;
    device->setFVF(fvf);
}

// Replaces the projection along with the viewport: a 45 degree field of view, near plane 0.1 and
// the given far plane. At 640x480 the aspect is about 1.333; height must not be zero, as it is the
// divisor.
void CDG::setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float zFar) {
    host::Viewport v;
    v.x = x;
    v.y = y;
    v.width = width;
    v.height = height;
    v.minZ = 0.0f;
    v.maxZ = 1.0f;
    device->setViewport(v);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    device->setTransform(host::transform::Projection, matrix::perspectiveFovLH(kPi / 4.0f, aspect, 0.1f, zFar));
}

void CDG::showCursor(bool show) { device->showCursor(show); }

// Duplicates are not filtered: an object registered twice is restored twice and needs
// unregistering twice.
void CDG::registerResource(DeviceResource* r) { resources.push_back(r); }

// Removes the first match only, and ignores a pointer that isn't listed.
void CDG::unregisterResource(DeviceResource* r) {
    for (auto it = resources.begin(); it != resources.end(); ++it) {
        if (*it == r) {
            resources.erase(it);
            return;
        }
    }
}
