/*
 * Checks the device wrapper CDG against a headless GPU that records the calls it receives. Each
 * test takes a fresh host, sets the adapter's abilities or its failure switches, then builds a CDG
 * either as a local or through the singleton. From there the tests compare log lines, exception
 * texts, stored device states and the recorded calls with exact expectations. The host has to be
 * prepared before a CDG is built, because construction already probes the adapter, opens the
 * device and logs each step. Tests of lost devices and resource lists need the singleton, since
 * resources look the device up there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Singleton.h"
#include "core/SmartPtr.h"
#include "gpu/GpuTestSupport.h"
#include "platform/DG.h"
#include "platform/Texture.h"

using host::HeadlessGpu;
using Call = host::HeadlessGpu::Call;

namespace {

// The log is compared line by line and in order, so a change to the wording or punctuation of a
// device message has to be made here as well.
const char* const kInit = "Direct3Dを初期化します";
const char* const kEnumerate = "ディスプレイアダプタを列挙";
const char* const kDriver = "Driver: headless / Description: Recording device";
const char* const kWindowed = "ウィンドウモードで起動します";
const char* const kFullscreen = "フルスクリーンモードで起動します";
const char* const kHardware = "HARDWARE_VERTEXでDirect3Dデバイスを作成します";
const char* const kSoftware = "SOFTWARE_VERTEXでDirect3Dデバイスを作成します・・・遅いよぅ";
const char* const kDone = "Direct3Dはすべて正常に初期化されました";
const char* const kImmediate = "スワップチェーンレート：D3DPRESENT_INTERVAL_IMMEDIATE";
const char* const kOne = "スワップチェーンレート：D3DPRESENT_INTERVAL_ONE";
const char* const kFour = "スワップチェーンレート：D3DPRESENT_INTERVAL_FOUR";

// The default settings ask for full screen, as the `full` case below relies on, so windowed tests
// have to switch it off explicitly.
DeviceSettings windowed() {
    DeviceSettings s;
    s.fullscreen = 0;
    return s;
}

// The singleton is released after each test, so no device is carried into the next fresh host. The
// release also runs for tests that never filled the singleton or emptied it themselves.
class DGTest : public ::testing::Test {
protected:
    void SetUp() override { gpu = &gputest::freshHost(); }
    void TearDown() override { singleton<CDG>::release(); }
    // Installs the device in the singleton, where Recorder finds it, then drops the calls made by
    // construction so that counts and record indexes start at the test's own first call. Clearing
    // the record leaves the state values readable, which the render-state test depends on.
    CDG& make(const DeviceSettings& s = windowed()) {
        singleton<CDG>::replace(new CDG(s));
        gpu->clearRecord();
        return *singleton<CDG>::get();
    }
    HeadlessGpu* gpu = nullptr;
};

// Writes its id into a shared list on restore, which makes the order of restoration visible. It
// must be created after make(), because the constructor registers through the singleton, and
// destroyed before the singleton is released.
class Recorder : public DeviceResource {
public:
    Recorder(std::vector<int>& order, int id) : order(order), id(id) { singleton<CDG>::get()->registerResource(this); }
    void restore() override { order.push_back(id); }
    // Held by reference, so the test's vector has to be declared before the recorders and outlive
    // them.
    std::vector<int>& order;
    int id;
};

} // namespace

TEST_F(DGTest, ConstructionFollowsTheSettings) {
    struct Case {
        const char* name;
        DeviceSettings settings;
        bool adapterHardware;
        // A bit mask of the presentation intervals the adapter offers. 0x80000001 offers both
        // immediate and one, and the full-screen case with that mask ends with 0x80000000, so
        // immediate is preferred.
        uint32_t intervals;
        std::set<uint32_t> fullscreenFormats;
        std::vector<std::string> lines;
        uint32_t displayFormat;
        uint32_t interval;
        uint32_t refreshRate;
        bool hardware;
    };
    DeviceSettings full;
    full.refreshRate = 75;
    DeviceSettings fullOdd = full;
    // 99 differs from the 22 that the plain full-screen case ends with, so finding it in
    // displayFormat proves that the setting was used.
    fullOdd.screenFormat = 99;
    DeviceSettings windowedSoftware = windowed();
    windowedSoftware.hardwareVertex = 0;
    // Both values set here must leave no trace: the expected row has display format 22 and refresh
    // rate 0, and its empty set of full-screen formats shows that a window doesn't consult that
    // set.
    DeviceSettings windowedOdd = windowed();
    windowedOdd.screenFormat = 99;
    windowedOdd.refreshRate = 85;
    const std::set<uint32_t> all{22, 23, 24, 99};
    // The full-screen rows walk through the fallbacks. A request for 99 succeeds when 99 is
    // offered and ends at 24 when only 24 is. Masks 1 and 8 give intervals 1 and 8 with their log
    // lines, while mask 0 gives interval 0 and no rate line at all. Windowed rows expect interval
    // 0 and no rate line whatever the mask.
    const Case cases[] = {
        {"windowed, hardware", windowed(), true, 0x80000001, all,
         {kInit, kEnumerate, kDriver, kWindowed, kHardware, kDone}, 22, 0, 0, true},
        {"windowed ignores SCREENFORMAT and REFRESHRATE", windowedOdd, true, 0x80000001, {},
         {kInit, kEnumerate, kDriver, kWindowed, kHardware, kDone}, 22, 0, 0, true},
        {"windowed, adapter without hardware vertices", windowed(), false, 0x80000001, all,
         {kInit, kEnumerate, kDriver, kWindowed, kSoftware, kDone}, 22, 0, 0, false},
        {"windowed, HARDWAREVERTEX 0", windowedSoftware, true, 0x80000001, all,
         {kInit, kEnumerate, kDriver, kWindowed, kSoftware, kDone}, 22, 0, 0, false},
        {"full screen, format 22", full, true, 0x80000001, all,
         {kInit, kEnumerate, kDriver, kFullscreen, kImmediate, kHardware, kDone}, 22, 0x80000000, 75, true},
        {"full screen, SCREENFORMAT usable", fullOdd, true, 0x00000001, all,
         {kInit, kEnumerate, kDriver, kFullscreen, kOne, kHardware, kDone}, 99, 1, 75, true},
        {"full screen falls back to 24", fullOdd, true, 0x00000008, {24},
         {kInit, kEnumerate, kDriver, kFullscreen, kFour, kHardware, kDone}, 24, 8, 75, true},
        {"full screen without intervals logs none", full, true, 0, {23},
         {kInit, kEnumerate, kDriver, kFullscreen, kHardware, kDone}, 23, 0, 75, true},
    };
    for (const Case& c : cases) {
        // A new host for each row keeps log lines and abilities of the previous row out of this
        // one. The three abilities are set before the constructor runs because it reads them.
        gpu = &gputest::freshHost();
        gpu->hardwareVertex = c.adapterHardware;
        gpu->intervals = c.intervals;
        gpu->fullscreenFormats = c.fullscreenFormats;
        {
            // The inner block ends the device's life before the log is read a second time, so the
            // destructor's own lines can be checked.
            CDG dg(c.settings);
            EXPECT_EQ(gputest::logLines(), c.lines) << c.name;
            EXPECT_EQ(dg.displayFormat, c.displayFormat) << c.name;
            EXPECT_EQ(dg.presentParameters.presentationInterval, c.interval) << c.name;
            EXPECT_EQ(dg.presentParameters.refreshRate, c.refreshRate) << c.name;
            EXPECT_EQ(dg.presentParameters.fullscreen, c.settings.fullscreen != 0) << c.name;
            EXPECT_EQ(gpu->openedWith.hardwareVertexProcessing, c.hardware) << c.name;
            EXPECT_EQ(gpu->openedWith.backBufferFormat, c.displayFormat) << c.name;
            EXPECT_TRUE(dg.deviceValid) << c.name;
            EXPECT_EQ(dg.device, &host::gpu()) << c.name;
            EXPECT_TRUE(dg.savedPlacements.empty()) << c.name;
        }
        // Destruction adds exactly two lines to the construction log, the device first and
        // Direct3D after it.
        std::vector<std::string> closing = c.lines;
        closing.push_back("Direct3Dデバイスを解放しました");
        closing.push_back("Direct3Dを解放しました");
        EXPECT_EQ(gputest::logLines(), closing) << c.name;
        EXPECT_FALSE(gpu->opened) << c.name;
    }
}

TEST_F(DGTest, ConstructionFailuresThrowTheirMessages) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // sets the switch that makes a single stage of construction fail.
        void (*stage)(HeadlessGpu&);
        bool fullscreen;
        bool window;
        std::string message;
    };
    // Texts are compared whole, spaces included: the third message has one full-width space after
    // CDG where the others have two ordinary ones. The last row stages nothing, since its failure
    // comes from the host being made without a window.
    const Case cases[] = {
        {"no graphics system", [](HeadlessGpu& g) { g.failProbe = true; }, false, true,
         "error@CDG  Direct3D 生成失敗…\nDirectXのバージョンを確認してください"},
        {"no full-screen format", [](HeadlessGpu& g) { g.fullscreenFormats.clear(); }, true, true,
         "error@CDG  指定したスクリーンモードは使用できません…\nCustom.exeの設定を確認してください"},
        {"no device at all", [](HeadlessGpu& g) { g.failOpen = true; }, false, true,
         "error@CDG　Direct3D初期化失敗…\nCustom.exeの設定を確認してください\nWindowsを再起動してみてください"},
        {"no window", [](HeadlessGpu&) {}, false, false, "error@singleton  Nullポインタから取得しようとした"},
    };
    for (const Case& c : cases) {
        gpu = &gputest::freshHost(c.window);
        c.stage(*gpu);
        DeviceSettings s = windowed();
        s.fullscreen = c.fullscreen;
        try {
            CDG dg(s);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const VKT::CException& e) {
            EXPECT_EQ(e.getMessage(), c.message) << c.name;
        }
        // When a constructor throws, C++ doesn't run that object's destructor, so the device must
        // not be left open by the failing constructor itself.
        EXPECT_FALSE(gpu->opened) << c.name;
    }
}

// This failure throws a string literal and not a VKT::CException, so a handler for the exception
// class alone would miss it. EXPECT_STREQ compares the characters, not the addresses.
TEST_F(DGTest, UnreadableDisplayModeThrowsPlainText) {
    gpu->failDisplayMode = true;
    try {
        CDG dg(windowed());
        ADD_FAILURE() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "ERROR : Get DisplayMode");
    }
}

TEST_F(DGTest, RenderStatesAfterConstructionAndAfterReset) {
    struct Case {
        const char* name;
        uint32_t state;
        uint32_t value;
    };
    const Case renderStates[] = {
        {"ZENABLE", host::rs::ZEnable, 1},
        {"SHADEMODE", host::rs::ShadeMode, host::shade::Gouraud},
        {"ALPHABLENDENABLE", host::rs::AlphaBlendEnable, 1},
        {"ALPHATESTENABLE", host::rs::AlphaTestEnable, 0},
        {"ALPHAFUNC", host::rs::AlphaFunc, host::cmp::GreaterEqual},
        {"SRCBLEND", host::rs::SrcBlend, host::blend::SrcAlpha},
        {"DESTBLEND", host::rs::DestBlend, host::blend::InvSrcAlpha},
        {"LIGHTING", host::rs::Lighting, 0},
        {"CULLMODE", host::rs::CullMode, host::cull::None},
        {"SPECULARENABLE", host::rs::SpecularEnable, 0},
        {"POINTSPRITEENABLE", host::rs::PointSpriteEnable, 0},
        {"POINTSCALEENABLE", host::rs::PointScaleEnable, 0},
    };
    const Case stageStates[] = {
        {"COLOROP", host::tss::ColorOp, host::top::Add},
        {"COLORARG1", host::tss::ColorArg1, host::ta::Texture},
        {"COLORARG2", host::tss::ColorArg2, host::ta::Diffuse},
        {"ALPHAOP", host::tss::AlphaOp, host::top::Modulate},
        {"ALPHAARG1", host::tss::AlphaArg1, host::ta::Texture},
        {"ALPHAARG2", host::tss::AlphaArg2, host::ta::Diffuse},
        {"MAGFILTER", host::tss::MagFilter, host::filter::Linear},
        {"MINFILTER", host::tss::MinFilter, host::filter::Linear},
        {"ADDRESSU", host::tss::AddressU, host::address::Clamp},
        {"ADDRESSV", host::tss::AddressV, host::address::Clamp},
    };
    DeviceSettings s = windowed();
    s.textureFormat = 26;
    CDG& dg = make(s);
    // Captures by reference, so the same expectations read the live state both after construction
    // and after the reset.
    auto check = [&](const char* when) {
        for (const Case& c : renderStates) EXPECT_EQ(gpu->getRenderState(c.state), c.value) << when << ": " << c.name;
        for (const Case& c : stageStates)
            EXPECT_EQ(gpu->getTextureStageState(0, c.state), c.value) << when << ": " << c.name;
        // The host's vertex format and the device's cached copy must agree. If only the cache held
        // 0x144, a later setFVF(0x144) would be skipped and the host would draw with the wrong
        // format.
        EXPECT_EQ(gpu->currentFVF, 0x144u) << when;
        EXPECT_EQ(dg.currentFVF, 0x144u) << when;
        EXPECT_EQ(dg.clearColour, 0xff000000u) << when;
        EXPECT_EQ(dg.textureFormat, 26u) << when;
        const host::Viewport v = gpu->getViewport();
        EXPECT_EQ(v.x, 0u) << when;
        EXPECT_EQ(v.width, 640u) << when;
        EXPECT_EQ(v.height, 480u) << when;
        const host::Matrix p = gpu->getTransform(host::transform::Projection);
        // The projection has a 45 degree vertical field of view, so the y scale is 1 / tan(22.5°),
        // about 2.414. The x scale is that times 480/640, about 1.811. The depth planes are 0.1
        // and 200.
        EXPECT_NEAR(p.m[1][1], 1.0f / std::tan(3.141592654f / 8.0f), 1e-5) << when;
        EXPECT_NEAR(p.m[0][0], p.m[1][1] * 480.0f / 640.0f, 1e-5) << when;
        EXPECT_NEAR(p.m[2][2], 200.0f / (200.0f - 0.1f), 1e-6) << when;
        EXPECT_EQ(p.m[2][3], 1.0f) << when;
    };
    check("after construction");

    // A background's own states and clear colour do not survive a reset.
    gpu->setRenderState(host::rs::CullMode, host::cull::Clockwise);
    gpu->setTextureStageState(0, host::tss::ColorOp, host::top::Modulate);
    dg.setFVF(0x142);
    dg.clearColour = 0xfff8ffff;
    // The loss shows only when the frame is presented, so beginScene() still succeeds. Without an
    // argument the host is ready to be reset at once, and endScene() completes the recovery in the
    // same call.
    gpu->loseDevice();
    EXPECT_TRUE(dg.beginScene());
    dg.endScene();
    EXPECT_EQ(gpu->resets, 1);
    EXPECT_TRUE(dg.deviceValid);
    check("after reset");
}

TEST_F(DGTest, LostDeviceRestoresOnceItCanBeReset) {
    CDG& dg = make();
    std::vector<int> order;
    Recorder first(order, 1), second(order, 2), third(order, 3);
    // Leaving and rejoining moves the second recorder to the end of the list, which is why the
    // restore order expected below is 1, 3, 2 and not the order of creation.
    dg.unregisterResource(&second);
    dg.registerResource(&second);
    // Removes the construction lines, so the later comparison sees the restore message alone.
    std::remove("log.txt");

    gpu->loseDevice(1); // one poll still lost, then ready to reset
    EXPECT_TRUE(dg.beginScene());
    dg.endScene(); // present reports the loss; the device cannot be reset yet
    EXPECT_FALSE(dg.deviceValid);
    EXPECT_EQ(gpu->resets, 0);
    EXPECT_TRUE(order.empty());

    gpu->clearRecord();
    EXPECT_FALSE(dg.beginScene()); // nothing is drawn while lost
    EXPECT_EQ(gpu->countOf(Call::Clear), 0u);
    EXPECT_EQ(gpu->countOf(Call::BeginScene), 0u);
    dg.endScene(); // presents in every case, ends no scene, and now resets
    EXPECT_EQ(gpu->countOf(Call::EndScene), 0u);
    EXPECT_EQ(gpu->countOf(Call::Present), 1u);
    EXPECT_EQ(gpu->resets, 1);
    EXPECT_TRUE(dg.deviceValid);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(gputest::logLines(), std::vector<std::string>{"Direct3Dデバイスを復元しました"});
    EXPECT_TRUE(dg.beginScene());
}

TEST_F(DGTest, FailedResetThrows) {
    CDG& dg = make();
    gpu->loseDevice();
    // The reset is attempted inside endScene(), so the switch must be set before that call. A
    // failed reset has to leave deviceValid false.
    gpu->failReset = true;
    dg.beginScene();
    try {
        dg.endScene();
        ADD_FAILURE() << "no exception";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "Direct3Dデバイス消失　復元に失敗");
    }
    EXPECT_FALSE(dg.deviceValid);
}

TEST_F(DGTest, FrameClearsBeginsAndPresents) {
    CDG& dg = make();
    dg.clearColour = 0xff102030;
    ASSERT_TRUE(dg.beginScene());
    dg.endScene();
    // Exactly four records also means that a frame with no texture bound records no unbinding
    // call. The assertion guards the indexing that follows.
    ASSERT_EQ(gpu->records.size(), 4u);
    EXPECT_EQ(gpu->records[0].call, Call::Clear);
    EXPECT_EQ(gpu->records[0].a, 0xff102030u);
    EXPECT_EQ(gpu->records[0].b, 1u); // target
    EXPECT_EQ(gpu->records[0].c, 1u); // depth, even without a depth buffer
    EXPECT_EQ(gpu->records[1].call, Call::BeginScene);
    EXPECT_EQ(gpu->records[2].call, Call::EndScene);
    EXPECT_EQ(gpu->records[3].call, Call::Present);
}

TEST_F(DGTest, CachesSpareRedundantCalls) {
    CDG& dg = make();
    std::unique_ptr<host::Texture> a = gpu->createTexture(4, 4, 21), b = gpu->createTexture(4, 4, 21);
    dg.setTexture(a.get());
    dg.setTexture(a.get());
    dg.setTexture(b.get());
    dg.setTexture(b.get());
    dg.setFVF(0x144); // already set by the render-state set-up
    dg.setFVF(0x142);
    dg.setFVF(0x142);
    const auto textures = gpu->callsOf(Call::SetTexture);
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0].texture, a.get());
    EXPECT_EQ(textures[1].texture, b.get());
    // Three setFVF calls reach the host once: 0x144 is already current, the first 0x142 goes
    // through and the second is dropped.
    EXPECT_EQ(gpu->callsOf(Call::SetFVF).size(), 1u);

    // A new frame unbinds, so the same texture binds again afterwards.
    dg.beginScene();
    dg.setTexture(b.get());
    // Two earlier bindings, the unbinding at the frame start and the new binding of b make four.
    EXPECT_EQ(gpu->callsOf(Call::SetTexture).size(), 4u);
    EXPECT_EQ(gpu->boundTexture[0], b.get());
    dg.endScene();
    // Both textures die at the end of this body, before TearDown releases the device, so the
    // binding is removed first. The cast selects the raw-pointer overload.
    dg.setTexture(static_cast<host::Texture*>(nullptr));
}

TEST_F(DGTest, SharedTextureBinding) {
    CDG& dg = make();
    smart_ptr<CTexture> empty;
    EXPECT_THROW(
        {
            try {
                dg.setTexture(empty);
            } catch (const VKT::CException& e) {
                EXPECT_EQ(e.getMessage(), "error@smart_ptr  Nullポインタから取得しようとした");
                // Thrown on so that EXPECT_THROW sees the exception after its text has been
                // checked.
                throw;
            }
        },
        VKT::CException);

    std::unique_ptr<host::Texture> a = gpu->createTexture(4, 4, 21);
    // Binding a real texture first gives the last check its meaning: a CTexture without a host
    // texture has to clear the slot, not leave the old one in place.
    dg.setTexture(a.get());
    smart_ptr<CTexture> missing(new CTexture("./img/none.tex", 1, 1, 1, 0, 0, 0));
    ASSERT_EQ(missing->texture, nullptr);
    dg.setTexture(missing);
    EXPECT_EQ(gpu->boundTexture[0], nullptr);
}

TEST_F(DGTest, ViewportSetsTheProjection) {
    CDG& dg = make();
    // The last argument is the far plane. The aspect is 390/480 = 0.8125, so the x scale becomes
    // about 2.414 / 0.8125 = 2.971.
    dg.setViewport(20, 0, 390, 480, 200.0f);
    const host::Viewport v = gpu->getViewport();
    EXPECT_EQ(v.x, 20u);
    EXPECT_EQ(v.width, 390u);
    EXPECT_EQ(v.minZ, 0.0f);
    EXPECT_EQ(v.maxZ, 1.0f);
    const host::Matrix p = gpu->getTransform(host::transform::Projection);
    const float yScale = 1.0f / std::tan(3.141592654f / 8.0f);
    EXPECT_NEAR(p.m[0][0], yScale / (390.0f / 480.0f), 1e-5);
    EXPECT_NEAR(p.m[3][2], -0.1f * 200.0f / (200.0f - 0.1f), 1e-6);
}

TEST_F(DGTest, CursorAndResourceList) {
    CDG& dg = make();
    dg.showCursor(false);
    EXPECT_FALSE(gpu->cursorVisible);
    std::vector<int> order;
    Recorder a(order, 1);
    dg.registerResource(&a); // registered twice: unregister removes the first only
    dg.unregisterResource(&a);
    EXPECT_EQ(dg.resources.size(), 1u);
    dg.unregisterResource(nullptr); // absent: nothing
    EXPECT_EQ(dg.resources.size(), 1u);
}

TEST_F(DGTest, ResourceOutlivingTheDeviceThrowsTheSingletonError) {
    make();
    std::vector<int> order;
    // Allocated by hand so that it can be deleted after the device is gone. Its destructor then
    // looks up the empty singleton and throws, which can be caught only because that destructor
    // isn't noexcept; otherwise the program would terminate.
    auto* r = new Recorder(order, 1);
    singleton<CDG>::release();
    try {
        delete r;
        ADD_FAILURE() << "no exception";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@singleton  Nullポインタから取得しようとした");
    }
}

// Without a depth buffer the depth format is still passed on unchanged, depth testing stays
// enabled and each clear still asks for depth.
TEST_F(DGTest, NoDepthBufferKeepsDepthTestingOnAndClearsIt) {
    DeviceSettings s = windowed();
    s.autoDepth = 0;
    s.depthFormat = 77;
    CDG& dg = make(s);
    EXPECT_FALSE(gpu->openedWith.depthBuffer);
    EXPECT_EQ(gpu->openedWith.depthFormat, 77u);
    EXPECT_EQ(gpu->getRenderState(host::rs::ZEnable), 1u);
    dg.beginScene();
    const auto clears = gpu->callsOf(Call::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].c, 1u);
    dg.endScene();
}

TEST_F(DGTest, LongRunsKeepTheRecordBoundedAtFrameStarts) {
    CDG& dg = make();
    // One draw holds 600 vertices of 28 bytes, 16800 bytes, which already exceeds this bound.
    // Trimming therefore has to happen at each frame start and must not cut the current frame
    // short.
    gpu->maxRecordedBytes = 10000;
    std::vector<ScreenVertex> quad(600, ScreenVertex{0, 0, 0, 1, 0xffffffff, 0, 0});
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(dg.beginScene());
        gpu->drawPrimitiveUP(host::Primitive::TriangleList, 200, quad.data(), sizeof(ScreenVertex));
        dg.endScene();
    }
    // Each frame is larger than the bound: only the last one is kept, whole.
    ASSERT_EQ(gpu->draws.size(), 1u);
    ASSERT_EQ(gpu->records.size(), 5u);
    EXPECT_EQ(gpu->records[0].call, Call::Clear);
    EXPECT_EQ(gpu->records[1].call, Call::BeginScene);
    EXPECT_EQ(gpu->records[2].call, Call::Draw);
    // This is the fifth draw made, yet its record holds 0, the position of the draw in the trimmed
    // list.
    EXPECT_EQ(gpu->records[2].a, 0u);
    EXPECT_EQ(gpu->draws[0].vertices.size(), 600 * sizeof(ScreenVertex));
    EXPECT_TRUE(gpu->draws[0].insideScene);
}
