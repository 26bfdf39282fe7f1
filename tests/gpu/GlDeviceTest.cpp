// The OpenGL device on a real GL context (Mesa on SDL's offscreen driver in CI): what each state the
// game uses puts on the screen, read back pixel by pixel, with a little room for rasteriser rounding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/gl/GlGpu.h"
#include "platform/DG.h"
#include "platform/Matrix.h"
#include "support/RealHost.h"

using namespace host;

namespace {

struct Rgb {
    int r, g, b;
};

// One real device serves the whole suite, and SetUp brings it back to a known state before each
// test. Where no GL context can be made, the tests are skipped with the reason and do not fail.
class GlDevice : public ::testing::Test {
protected:
    // The real host has to be installed before the CDG is built, because the device opens on
    // whichever host is current. On failure the singleton stays unfilled, and SetUp skips before
    // it would look there.
    static void SetUpTestSuite() {
        std::string why;
        available = testsupport::installRealHost(&why);
        if (!available) {
            reason = why;
            return;
        }
        DeviceSettings s;
        s.fullscreen = 0;
        singleton<CDG>::replace(new CDG(s));
    }
    // The device goes first, while the host it was opened on is still installed. The headless host
    // is then put back for other tests in the same program.
    static void TearDownTestSuite() {
        singleton<CDG>::release();
        testsupport::restoreHeadlessHost();
    }
    void SetUp() override {
        if (!available) GTEST_SKIP() << "no GL context: " << reason;
        dg = singleton<CDG>::get();
        gpu = dg->device;
        dg->setRenderStates();
        // Tests bind textures directly on the GPU, behind the device's cache. The device call
        // alone could therefore be dropped as redundant, so the slot is also cleared directly and
        // the cache is set to match.
        dg->setTexture(static_cast<Texture*>(nullptr));
        gpu->setTexture(0, nullptr);
        dg->currentTexture = nullptr;
    }

    // Clears depth to 1.0, the far end, so the first quad drawn at a smaller depth passes the
    // test.
    void clear(uint32_t colour) { gpu->clear(colour, 1.0f, true, true); }

    // A pre-transformed quad as a strip: top-left, top-right, bottom-left, bottom-right.
    void quad(float x0, float y0, float x1, float y1, uint32_t diffuse, float z = 0.0f, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1) {
        ScreenVertex v[4] = {{x0, y0, z, 1, diffuse, u0, v0},
                             {x1, y0, z, 1, diffuse, u1, v0},
                             {x0, y1, z, 1, diffuse, u0, v1},
                             {x1, y1, z, 1, diffuse, u1, v1}};
        // Set through the device so its cached format stays in step with the GPU. Two strip
        // triangles then cover the four corners.
        dg->setFVF(kScreenVertexFVF);
        gpu->drawPrimitiveUP(Primitive::TriangleStrip, 2, v, sizeof(ScreenVertex));
    }

    // Expects w * h texels in row order, each as 0xAARRGGBB. Rows are placed by the pitch that
    // lock() reports, since a row in memory may be longer than w * 4 bytes.
    std::unique_ptr<Texture> texture(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
        auto t = gpu->createTexture(w, h, format::A8R8G8B8);
        uint32_t pitch = 0;
        auto* bits = static_cast<uint8_t*>(t->lock(&pitch));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) std::memcpy(bits + y * pitch + x * 4, &argb[y * w + x], 4);
        t->unlock();
        return t;
    }

    // Reads back the whole frame for each probe. Rows run from the top and are 640 pixels of four
    // bytes, so pixel (150, 150) starts at (150 * 640 + 150) * 4 = 384600.
    Rgb pixel(int x, int y) {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(gpu->readFrame(rgba));
        const size_t at = (size_t(y) * 640 + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }

    static void expectNear(Rgb got, Rgb want, const std::string& what, int tolerance = 3) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

    // Static because the suite's set-up runs before any fixture object exists, and each test gets
    // a fixture object of its own.
    static inline bool available = false;
    static inline std::string reason;
    CDG* dg = nullptr;
    Gpu* gpu = nullptr;
};

} // namespace

TEST_F(GlDevice, StageZeroCombinerAndBlending) {
    struct Case {
        const char* name;
        uint32_t clearColour;
        // Since 0 stands for no texture, a fully transparent black texel can't be tested through
        // this field.
        uint32_t texel; // 0: no texture bound
        uint32_t diffuse;
        uint32_t colorOp, alphaOp;
        uint32_t destBlend;
        Rgb expected;
    };
    // Worked values: add gives 0x20 + 0x10 = 0x30 for red, and modulate gives 0x80 * 0x80 / 255,
    // about 0x40, for green. A diffuse alpha of 0x80 over blue keeps 128 of red and 127 of blue.
    // The additive row leaves the destination whole, so red becomes 0x40 + 128 = 192. With no
    // texture bound, modulate must leave the diffuse unchanged and not turn it black.
    const Case cases[] = {
        {"add, no texture: the diffuse alone", 0xff000000, 0, 0xff336699, top::Add, top::Modulate, blend::InvSrcAlpha,
         {0x33, 0x66, 0x99}},
        {"add with a texture", 0xff000000, 0xff202020, 0xff102030, top::Add, top::Modulate, blend::InvSrcAlpha,
         {0x30, 0x40, 0x50}},
        {"add saturates", 0xff000000, 0xffc0c0c0, 0xff808080, top::Add, top::Modulate, blend::InvSrcAlpha,
         {255, 255, 255}},
        {"modulate with a texture", 0xff000000, 0xff808080, 0xffff8040, top::Modulate, top::Modulate,
         blend::InvSrcAlpha, {0x80, 0x40, 0x20}},
        {"modulate, no texture: the diffuse stays", 0xff000000, 0, 0xffff8040, top::Modulate, top::Modulate,
         blend::InvSrcAlpha, {0xff, 0x80, 0x40}},
        {"select texture", 0xff000000, 0xff204060, 0xffffffff, top::SelectArg1, top::SelectArg1, blend::InvSrcAlpha,
         {0x20, 0x40, 0x60}},
        {"select diffuse", 0xff000000, 0xff204060, 0xff604020, top::SelectArg2, top::SelectArg2, blend::InvSrcAlpha,
         {0x60, 0x40, 0x20}},
        {"disabled: the diffuse", 0xff000000, 0xff204060, 0xff604020, top::Disable, top::Disable, blend::InvSrcAlpha,
         {0x60, 0x40, 0x20}},
        {"alpha blend of the diffuse alpha", 0xff0000ff, 0, 0x80ff0000, top::Add, top::Modulate, blend::InvSrcAlpha,
         {128, 0, 127}},
        {"alpha of the texture times the diffuse", 0xff0000ff, 0x80000000, 0xffff0000, top::Add, top::Modulate,
         blend::InvSrcAlpha, {128, 0, 127}},
        {"no texture leaves the diffuse alpha", 0xff000000, 0, 0x40ffffff, top::Modulate, top::Modulate,
         blend::InvSrcAlpha, {64, 64, 64}},
        {"additive", 0xff404040, 0, 0x80ff0000, top::Add, top::Modulate, blend::One, {0x40 + 128, 0x40, 0x40}},
    };
    for (const Case& c : cases) {
        dg->setRenderStates();
        gpu->setTextureStageState(0, tss::ColorOp, c.colorOp);
        gpu->setTextureStageState(0, tss::AlphaOp, c.alphaOp);
        gpu->setRenderState(rs::DestBlend, c.destBlend);
        // Declared outside the condition so the texture lives until the quad is drawn and read
        // back. It is unbound at the end of the loop body, before it is destroyed.
        std::unique_ptr<Texture> t;
        if (c.texel) t = texture(1, 1, {c.texel});
        gpu->setTexture(0, t.get());
        clear(c.clearColour);
        quad(100, 100, 200, 200, c.diffuse);
        expectNear(pixel(150, 150), c.expected, c.name);
        gpu->setTexture(0, nullptr);
    }
}

TEST_F(GlDevice, AlphaTestDiscards) {
    struct Case {
        const char* name;
        uint32_t func, ref;
        bool drawn;
    };
    // The quad's alpha is 0x80, so greater-equal passes with reference 0x80 and fails with 0x81,
    // while less passes with 0x81 because 0x80 is below it.
    const Case cases[] = {
        {"greater-equal passes at the reference", cmp::GreaterEqual, 0x80, true},
        {"greater-equal fails below it", cmp::GreaterEqual, 0x81, false},
        {"less passes below", cmp::Less, 0x81, true},
        {"never", cmp::Never, 0, false},
    };
    for (const Case& c : cases) {
        dg->setRenderStates();
        gpu->setRenderState(rs::AlphaTestEnable, 1);
        gpu->setRenderState(rs::AlphaFunc, c.func);
        gpu->setRenderState(rs::AlphaRef, c.ref);
        // With blending on, an alpha of 0x80 would leave a passing quad grey over black. Switching
        // it off makes each result plain white or black.
        gpu->setRenderState(rs::AlphaBlendEnable, 0);
        clear(0xff000000);
        quad(100, 100, 200, 200, 0x80ffffff);
        expectNear(pixel(150, 150), c.drawn ? Rgb{255, 255, 255} : Rgb{0, 0, 0}, c.name);
    }
}

TEST_F(GlDevice, PreTransformedVerticesLandOnTargetPixels) {
    // Whatever the viewport, x 10..30 and y 20..40 cover the pixels 10..29 and 20..39.
    dg->setViewport(20, 0, 390, 480, 200.0f);
    clear(0xff000000);
    // The quad starts at x = 10, left of the viewport's edge at 20, so these vertices must be
    // neither moved by the viewport nor cut off at it.
    quad(10, 20, 30, 40, 0xffffffff);
    struct Probe {
        int x, y;
        // The probes sit on both sides of the edges: the left and top edges belong to the quad,
        // the right and bottom ones do not. The tolerance of 0 allows no partial coverage.
        bool covered;
    } probes[] = {{10, 20, true}, {29, 39, true}, {9, 20, false}, {10, 19, false}, {30, 39, false}, {29, 40, false}};
    for (const Probe& p : probes) {
        const int want = p.covered ? 255 : 0;
        expectNear(pixel(p.x, p.y), {want, want, want}, "pixel " + std::to_string(p.x) + "," + std::to_string(p.y), 0);
    }
    // A texel-aligned quad, moved half a pixel up and left, samples each texel once.
    dg->setViewport(0, 0, 640, 480, 200.0f);
    gpu->setTextureStageState(0, tss::ColorOp, top::SelectArg1);
    gpu->setTextureStageState(0, tss::MagFilter, filter::Linear);
    auto t = texture(2, 1, {0xffff0000, 0xff0000ff});
    gpu->setTexture(0, t.get());
    clear(0xff000000);
    // Pixel 100 samples u = (100 - 99.5) / 2 = 0.25 and pixel 101 samples 0.75, the centres of the
    // two texels. Even linear filtering then returns pure red and pure blue; an error in the
    // half-pixel offset would mix them.
    quad(99.5f, 99.5f, 101.5f, 100.5f, 0xffffffff);
    expectNear(pixel(100, 100), {255, 0, 0}, "left texel", 1);
    expectNear(pixel(101, 100), {0, 0, 255}, "right texel", 1);
    gpu->setTexture(0, nullptr);
}

TEST_F(GlDevice, DepthTestAndWrite) {
    struct Case {
        const char* name;
        uint32_t zEnable, zWrite;
        Rgb expected;
    };
    // Green is drawn first at depth 0.2, then red at 0.8. Red fails against the stored 0.2 in the
    // first row. Without depth writes the buffer still holds the cleared 1.0, so red passes.
    const Case cases[] = {
        {"the nearer quad stays", 1, 1, {0, 255, 0}},
        {"no depth test: the later quad covers", 0, 1, {255, 0, 0}},
        {"no depth writes: nothing to test against", 1, 0, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        dg->setRenderStates();
        gpu->setRenderState(rs::ZEnable, c.zEnable);
        gpu->setRenderState(rs::ZWriteEnable, c.zWrite);
        clear(0xff000000);
        quad(100, 100, 200, 200, 0xff00ff00, 0.2f);
        quad(100, 100, 200, 200, 0xffff0000, 0.8f);
        expectNear(pixel(150, 150), c.expected, c.name);
    }
}

TEST_F(GlDevice, WorldVerticesFogAndViewport) {
    // The game scene's camera: above the field looking down, +x right, +z up.
    gpu->setTransform(transform::View, matrix::lookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
    gpu->setTransform(transform::World, matrix::identity());
    dg->setViewport(20, 0, 390, 480, 200.0f);
    struct Case {
        const char* name;
        float y; // height of the plane; depth from the eye is 100 - y
        bool fog;
        Rgb expected;
    };
    // Fog runs from depth 40 to 100. The plane at y = 30 lies at depth 70, so (100 - 70) / 60 =
    // 0.5 of the white remains and the rest is red. At y = 70 the depth is 30, before the start,
    // and at y = -20 it is 120, past the end.
    const Case cases[] = {
        {"no fog", 30, false, {255, 255, 255}},
        {"halfway through the fog", 30, true, {255, 128, 128}},
        {"nearer than the fog start", 70, true, {255, 255, 255}},
        {"beyond the fog end", -20, true, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        gpu->setRenderState(rs::FogEnable, c.fog);
        gpu->setRenderState(rs::FogColor, 0xffff0000);
        gpu->setRenderState(rs::FogTableMode, fog::Linear);
        // Render states are 32-bit integers, so the distances travel as the bit pattern of the
        // float, not as a converted number.
        gpu->setRenderState(rs::FogStart, floatBits(40.0f));
        gpu->setRenderState(rs::FogEnd, floatBits(100.0f));
        // Large enough to overfill the view at each tested depth, so only the viewport, pixels 20
        // to 409, limits what is drawn. The probes at 10 and 415 must therefore stay black.
        const float s = 500.0f;
        WorldVertex v[4] = {{-s, c.y, s, 0xffffffff, 0, 0},
                            {s, c.y, s, 0xffffffff, 1, 0},
                            {-s, c.y, -s, 0xffffffff, 0, 1},
                            {s, c.y, -s, 0xffffffff, 1, 1}};
        clear(0xff000000);
        dg->setFVF(kWorldVertexFVF);
        gpu->drawPrimitiveUP(Primitive::TriangleStrip, 2, v, sizeof(WorldVertex));
        expectNear(pixel(215, 240), c.expected, c.name, 4);
        expectNear(pixel(10, 240), {0, 0, 0}, std::string(c.name) + ": left of the viewport", 0);
        expectNear(pixel(415, 240), {0, 0, 0}, std::string(c.name) + ": right of the viewport", 0);
    }
    // The triangle below lies at depth 100, the fog end, and would come out entirely red with fog
    // still on.
    gpu->setRenderState(rs::FogEnable, 0);
    // A point of the world lands where the projection puts it: x = 10 on the plane y = 0.
    const host::Matrix wvp = matrix::multiply(gpu->getTransform(transform::View), gpu->getTransform(transform::Projection));
    const Vec3 ndc = matrix::transformCoord({10, 0, 0}, wvp);
    // The x scale is about 2.971, so x = 10 at depth 100 gives 0.297 and px = 20 + 1.297 / 2 *
    // 390, about 272.9. The triangle is nearly six pixels wide at mid-height, so cutting px down
    // to 272 still hits it.
    const float px = 20 + (ndc.x + 1) / 2 * 390;
    WorldVertex tri[3] = {{9, 0, 1, 0xff00ff00, 0, 0}, {11, 0, 1, 0xff00ff00, 0, 0}, {10, 0, -1, 0xff00ff00, 0, 0}};
    clear(0xff000000);
    gpu->drawPrimitiveUP(Primitive::TriangleList, 1, tri, sizeof(WorldVertex));
    expectNear(pixel(int(px), 240), {0, 255, 0}, "projected point");
    // The device is shared by the suite, so the full viewport and the screen vertex format are put
    // back.
    dg->setViewport(0, 0, 640, 480, 200.0f);
    dg->setFVF(kScreenVertexFVF);
}

TEST_F(GlDevice, TextureAddressingAndFormats) {
    struct Case {
        const char* name;
        uint32_t mode;
        Rgb at125, at175; // samples at u = 1.25 and u = 1.75
    };
    // Red is the left texel and blue the right. Wrap turns 1.25 into 0.25, red; mirror turns it
    // into 0.75, blue. Clamp stays on the last texel, blue, for both samples, and border returns
    // the green set below.
    const Case cases[] = {
        {"wrap", address::Wrap, {255, 0, 0}, {0, 0, 255}},
        {"mirror", address::Mirror, {0, 0, 255}, {255, 0, 0}},
        {"clamp", address::Clamp, {0, 0, 255}, {0, 0, 255}},
        {"border", address::Border, {0, 255, 0}, {0, 255, 0}},
    };
    auto t = texture(2, 1, {0xffff0000, 0xff0000ff});
    for (const Case& c : cases) {
        dg->setRenderStates();
        gpu->setTextureStageState(0, tss::ColorOp, top::SelectArg1);
        // Point filtering keeps neighbouring texels and the border colour from mixing into the
        // samples.
        gpu->setTextureStageState(0, tss::MagFilter, filter::Point);
        gpu->setTextureStageState(0, tss::MinFilter, filter::Point);
        gpu->setTextureStageState(0, tss::AddressU, c.mode);
        gpu->setTextureStageState(0, tss::BorderColor, 0xff00ff00);
        gpu->setTexture(0, t.get());
        clear(0xff000000);
        quad(99.5f, 99.5f, 199.5f, 109.5f, 0xffffffff, 0, 1, 0, 2, 1); // u from 1 to 2
        expectNear(pixel(125, 104), c.at125, std::string(c.name) + " at 1.25", 1);
        expectNear(pixel(175, 104), c.at175, std::string(c.name) + " at 1.75", 1);
    }
    // A4R4G4B4: alpha 8, red 15, green 8, blue 4.
    dg->setRenderStates();
    gpu->setTextureStageState(0, tss::ColorOp, top::SelectArg1);
    auto t16 = gpu->createTexture(1, 1, format::A4R4G4B4);
    ASSERT_NE(t16, nullptr);
    // Alpha is 8/15, about 0.533. Over black, red gives 255 * 0.533 = 136, green 136 * 0.533,
    // about 73, and blue 68 * 0.533, about 36.
    uint16_t texel = 0x8f84;
    // The pitch isn't requested because a single texel has no second row.
    std::memcpy(t16->lock(nullptr), &texel, 2);
    t16->unlock();
    gpu->setTexture(0, t16.get());
    clear(0xff000000);
    quad(100, 100, 200, 200, 0xffffffff);
    expectNear(pixel(150, 150), {136, 73, 36}, "A4R4G4B4 at half alpha over black", 3);
    gpu->setTexture(0, nullptr);
}

TEST_F(GlDevice, CullingByScreenWinding) {
    struct Case {
        const char* name;
        uint32_t mode;
        bool clockwiseDrawn, counterDrawn;
    };
    // The mode names the winding that is thrown away, so counter-clockwise culling leaves the
    // clockwise triangle visible.
    const Case cases[] = {
        {"none", cull::None, true, true},
        {"counter-clockwise culled", cull::CounterClockwise, true, false},
        {"clockwise culled", cull::Clockwise, false, true},
    };
    for (const Case& c : cases) {
        dg->setRenderStates();
        gpu->setRenderState(rs::CullMode, c.mode);
        clear(0xff000000);
        // On screen, y down: right then down-left is clockwise.
        ScreenVertex cw[3] = {{100, 100, 0, 1, 0xffffffff, 0, 0}, {200, 100, 0, 1, 0xffffffff, 0, 0},
                              {100, 200, 0, 1, 0xffffffff, 0, 0}};
        ScreenVertex ccw[3] = {{300, 100, 0, 1, 0xffffffff, 0, 0}, {300, 200, 0, 1, 0xffffffff, 0, 0},
                               {400, 100, 0, 1, 0xffffffff, 0, 0}};
        gpu->drawPrimitiveUP(Primitive::TriangleList, 1, cw, sizeof(ScreenVertex));
        gpu->drawPrimitiveUP(Primitive::TriangleList, 1, ccw, sizeof(ScreenVertex));
        // Each probe lies 20 pixels inside its triangle's right-angled corner, away from the
        // edges, so an exact match can be asked for.
        const int a = c.clockwiseDrawn ? 255 : 0, b = c.counterDrawn ? 255 : 0;
        expectNear(pixel(120, 120), {a, a, a}, std::string(c.name) + ": clockwise", 0);
        expectNear(pixel(320, 120), {b, b, b}, std::string(c.name) + ": counter-clockwise", 0);
    }
}

TEST_F(GlDevice, IndexedAndBufferedDraws) {
    clear(0xff000000);
    ScreenVertex v[4] = {{100, 100, 0, 1, 0xffff0000, 0, 0}, {200, 100, 0, 1, 0xffff0000, 0, 0},
                         {100, 200, 0, 1, 0xffff0000, 0, 0}, {200, 200, 0, 1, 0xffff0000, 0, 0}};
    // The second triangle, 1, 3, 2, covers the lower right half. The probe at (190, 190) lies only
    // in that half, so it proves that both triangles were drawn.
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    gpu->drawIndexedPrimitiveUP(Primitive::TriangleList, 4, 2, indices, v, sizeof(ScreenVertex));
    expectNear(pixel(190, 190), {255, 0, 0}, "indexed");
    // An index beyond the vertices given is refused, not read.
    const uint16_t bad[3] = {0, 1, 9};
    clear(0xff000000);
    gpu->drawIndexedPrimitiveUP(Primitive::TriangleList, 4, 1, bad, v, sizeof(ScreenVertex));
    expectNear(pixel(110, 110), {0, 0, 0}, "bad index");

    auto buffer = gpu->createVertexBuffer(sizeof v);
    ASSERT_NE(buffer, nullptr);
    // The new colour tells the buffered draw apart from the red indexed one. The refused draw left
    // the screen black, so blue at the probe can come only from the buffer.
    for (ScreenVertex& s : v) s.diffuse = 0xff0000ff;
    std::memcpy(buffer->lock(), v, sizeof v);
    buffer->unlock();
    gpu->setStreamSource(buffer.get(), sizeof(ScreenVertex));
    gpu->drawPrimitive(Primitive::TriangleStrip, 0, 2);
    expectNear(pixel(150, 150), {0, 0, 255}, "vertex buffer");
    // Detaches the buffer from the GPU before it is destroyed at the end of the test.
    gpu->setStreamSource(nullptr, 0);
}

TEST_F(GlDevice, FrameThroughTheDeviceAndAScreenshot) {
    dg->clearColour = 0xff203040;
    ASSERT_TRUE(dg->beginScene());
    quad(270, 190, 370, 290, 0xffffc8d8);
    dg->endScene();
    // The frame is read after endScene() has presented it, so readFrame() has to return the
    // finished frame even then.
    expectNear(pixel(5, 5), {0x20, 0x30, 0x40}, "clear colour");
    expectNear(pixel(320, 240), {0xff, 0xc8, 0xd8}, "quad");
    EXPECT_EQ(gpu->testCooperativeLevel(), Result::Ok);
    EXPECT_TRUE(testsupport::saveScreenshot("gl-device-frame"));
}

// Pure arithmetic without the fixture, so it runs even where no GL context is available.
TEST(GlFrame, FitsTheWindowWithTheAspectKept) {
    struct Case {
        const char* name;
        int width, height;
        host::FrameRect expected;
    };
    // At 1920 by 1080 the height limits the frame: 1080 * 4/3 = 1440 wide, with (1920 - 1440) / 2
    // = 240 on each side. At 1080 by 1920 the width limits it: 810 high, with 555 above and below.
    // A window of size zero must give an empty frame.
    const Case cases[] = {
        {"the window itself", 640, 480, {0, 0, 640, 480}},
        {"4:3 desktop", 1024, 768, {0, 0, 1024, 768}},
        {"wide desktop: bars left and right", 1920, 1080, {240, 0, 1440, 1080}},
        {"tall screen: bars above and below", 1080, 1920, {0, 555, 1080, 810}},
        {"odd sizes round and centre", 1366, 768, {171, 0, 1024, 768}},
        {"no window", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const host::FrameRect r = host::fitFrame(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_EQ(r.height, c.expected.height) << c.name;
    }
}
