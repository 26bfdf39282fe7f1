/*
 * Draws a row of slanted textured panels that slide along z, with two translucent planes higher
 * up. The constructor fixes x, y and the atlas cell of a panel; update moves its z, sends a passed
 * panel to the far end and steps firstPanel back, and draw relies on that index to paint from far
 * to near. nextPhase sets targets alone, which update approaches a little each frame. In limited
 * mode the turn and shift stay at zero, though nextPhase still sets their targets.
 */
#include "stage/background/BackField04.h"

#include "core/Settings.h"
#include "core/Singleton.h"
#include "stage/background/Fog.h"

// Read once during static initialisation, so a later change of the setting does not reach
// backgrounds built afterwards.
static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);

namespace {

host::Gpu* device() { return singleton<CDG>::get()->device; }

std::unique_ptr<CTexture> load(const char* name) { return std::make_unique<CTexture>(name, 1, 1, 1, 0, 0, 0); }

void bind(const std::unique_ptr<CTexture>& t) { singleton<CDG>::get()->setTexture(t ? t->texture : nullptr); }

// Closes a fixed share of the gap per call, so the motion slows near the target and does not
// overshoot for k below 1. At 0.008 half the gap is gone after about 86 calls.
void ease(float& v, float target, float k) { v = v + (target - v) * k; }

constexpr uint32_t kSky = 0xFF7C9080;

} // namespace

BackField04::BackField04() : BackField04(limitedEffect) {}

BackField04::BackField04(bool limitedEffect) : limited(limitedEffect) {
    for (int i = 0; i < kPanels; ++i) {
        // The division is on integers: panel 0 gets 89 - 70 = 19, panel 1 gets 84 - 70 = 14 and
        // panel 17 gets -70. Panel 0 is therefore the farthest, which fits firstPanel starting at
        // 0.
        const float z = static_cast<float>((1615 - 95 * i) / 18 - 70);
        panelZ[i] = z;
        // The atlas cells column by column, four panels a column, every eight panels again.
        const float u0 = static_cast<float>((i / 4) % 2) * 0.5f;
        const float w0 = static_cast<float>(i % 4) * 0.25f + 0.01f;
        WorldVertex* q = panels + i * 6;
        q[0] = {-30, 43, z + 9, 0xFF000000, u0, w0};
        q[1] = {30, 43, z + 9, 0xFF000000, u0 + 0.5f, w0};
        q[2] = {-30, 30, z, 0xFF000000, u0, w0 + 0.25f};
        q[3] = q[1];
        q[4] = {30, 30, z, 0xFF000000, u0 + 0.5f, w0 + 0.25f};
        q[5] = q[2];
    }
    for (int plane = 0; plane < 2; ++plane) {
        const float y = plane == 0 ? 56.0f : 57.0f, u0 = plane * 0.5f, v = plane == 0 ? overlayV1 : overlayV2;
        WorldVertex* q = overlay + plane * 6;
        q[0] = {-14, y, -70, 0x60000000, u0, v};
        q[1] = {14, y, -70, 0x60000000, u0 + 0.5f, v};
        q[2] = {-14, y, -10, 0x60000000, u0, v + 1};
        q[3] = q[1];
        q[4] = {14, y, -10, 0x60000000, u0 + 0.5f, v + 1};
        q[5] = q[2];
    }
    panelTexture = load("./img/bg00.tex");
    if (!limited) overlayTexture = load("./img/bg01.tex");
}

BackField04::~BackField04() {
    panelTexture.reset();
    if (!limited) overlayTexture.reset();
}

void BackField04::setup(Fog* fog) {
    // Clear colour and fog share one value, so a panel lost in the fog melts into the empty
    // background.
    singleton<CDG>::get()->clearColour = kSky;
    fog->setColor(kSky);
    fog->setRange(30, 80, 1);
}

void BackField04::update(int) {
    for (int i = 0; i < kPanels; ++i) {
        panelZ[i] -= 0.5f;
        // 95 is the length of the row, so the panel that leaves at the near end returns just
        // behind the farthest: panel 17 goes from -70.5 to 24.5 while panel 0 stands at 18.5. It
        // must then be painted first, hence firstPanel going from 0 to 17.
        if (panelZ[i] < -70.0f) {
            panelZ[i] += 95.0f;
            firstPanel = firstPanel == 0 ? kPanels - 1 : firstPanel - 1;
        }
        WorldVertex* q = panels + i * 6;
        q[0].z = q[1].z = q[3].z = panelZ[i] + 9;
        q[2].z = q[4].z = q[5].z = panelZ[i];
    }
    if (!limited) {
        overlayV1 += 0.005f;
        // Under Wrap addressing, a whole unit taken off v does not show.
        if (overlayV1 > 1.0f) overlayV1 -= 1.0f;
        overlayV2 += 0.006f;
        if (overlayV2 > 1.0f) overlayV2 -= 1.0f;
        ease(turnY, targetTurnY, 0.008f);
        ease(turnZ, targetTurnZ, 0.008f);
        ease(shift, targetShift, 0.008f);
    }
}

// Targets that a case does not name keep their values: case 4 moves the shift and leaves both
// turns at the 0 of case 3.
void BackField04::nextPhase() {
    // The row answers one change late: the case is the count before this call.
    switch (phase++) {
    case 1: targetTurnY = 0.2f, targetTurnZ = -0.15f, targetShift = 5; break;
    case 2: targetTurnY = -0.1f, targetTurnZ = 0.1f, targetShift = 0; break;
    case 3: targetTurnY = 0, targetTurnZ = 0, targetShift = 0; break;
    case 4: targetShift = 3; break;
    case 5: targetTurnY = -0.2f, targetTurnZ = -0.24f, targetShift = 5; break;
    case 6: targetShift = 2, targetTurnY = 0.1f, targetTurnZ = 0.1f; break;
    case 7: targetTurnY = 0, targetTurnZ = 0, targetShift = 0; break;
    default: break;
    }
}

void BackField04::draw(MatrixStack& stack) {
    host::Gpu* d = device();
    stack.loadIdentity();
    stack.rotateAxis({1, 0, 0}, 0.8f);
    stack.push();
    stack.rotateAxis({0, 1, 0}, turnY);
    stack.rotateAxis({0, 0, 1}, turnZ);
    stack.translate(0, 0, shift);
    d->setTransform(host::transform::World, stack.top());

    // Back to front: from the farthest panel round the ring.
    bind(panelTexture);
    // Two triangles a panel: with firstPanel 17 this call paints panel 17 and the next one panels
    // 0 to 16.
    d->drawPrimitiveUP(host::Primitive::TriangleList, 2 * (kPanels - firstPanel), panels + firstPanel * 6,
                       sizeof(WorldVertex));
    if (firstPanel != 0)
        d->drawPrimitiveUP(host::Primitive::TriangleList, 2 * firstPanel, panels, sizeof(WorldVertex));
    stack.pop();

    if (!limited) {
        // The tilt alone: the planes do not turn with the row.
        d->setTransform(host::transform::World, stack.top());
        const uint32_t addressU = d->getTextureStageState(0, host::tss::AddressU);
        d->setTextureStageState(0, host::tss::AddressU, host::address::Wrap);
        d->setTextureStageState(0, host::tss::AddressV, host::address::Wrap);
        bind(overlayTexture);
        for (int plane = 0; plane < 2; ++plane) {
            const float v = plane == 0 ? overlayV1 : overlayV2;
            WorldVertex* q = overlay + plane * 6;
            q[0].v = q[1].v = q[3].v = v;
            q[2].v = q[4].v = q[5].v = v + 1;
        }
        d->drawPrimitiveUP(host::Primitive::TriangleList, 4, overlay, sizeof(WorldVertex));
        d->setTextureStageState(0, host::tss::AddressU, addressU);
        d->setTextureStageState(0, host::tss::AddressV, addressU);
    }
}
