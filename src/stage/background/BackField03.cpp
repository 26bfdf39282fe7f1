/*
 * Draws a layered scene without depth testing: a backdrop, two sliding surface layers, two
 * optional overlay layers, and particles in screen space. update scrolls the layers, ages the
 * particles, and moves camera, fog and colours toward targets that nextPhase sets. draw writes the
 * current values into the vertex arrays each frame, so update never touches the vertices. The
 * small quad helpers share one vertex order, and the layers must be drawn from back to front.
 */
#include "stage/background/BackField03.h"

#include "core/Settings.h"
#include "core/Singleton.h"
#include "stage/background/BackFieldRandom.h"
#include "stage/background/Fog.h"

// Read once when the program's statics are initialised, so a later change of the setting is not
// seen here. The two-argument constructor takes the choice directly.
static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);

namespace {

host::Gpu* device() { return singleton<CDG>::get()->device; }

std::unique_ptr<CTexture> load(const char* name) { return std::make_unique<CTexture>(name, 1, 1, 1, 0, 0, 0); }

void bind(const std::unique_ptr<CTexture>& t) { singleton<CDG>::get()->setTexture(t ? t->texture : nullptr); }

// Closes the fraction k of the remaining gap per call: from 100 toward 200 with 0.02 the first
// step gives 102.
void ease(float& v, float target, float k) { v = v + (target - v) * k; }

// Moves by one and stops exactly on the target. Comparing first avoids an unsigned difference that
// would wrap when the target is lower.
void step(uint32_t& v, uint32_t target) {
    if (v < target) ++v;
    else if (v > target) --v;
}

WorldVertex wv(float x, float y, float z, uint32_t colour, float u, float v) { return {x, y, z, colour, u, v}; }

// A quad as two listed triangles: far left, far right, near left, far right, near right, near left.
void quad(WorldVertex* q, float x0, float x1, float y, float zFar, float zNear, uint32_t colour) {
    // Texture coordinates start at zero and are filled in by mapQuad. Entries 3 and 5 repeat 1 and
    // 2, so any later change to a corner has to reach both copies, as colourQuad and mapQuad do.
    q[0] = wv(x0, y, zFar, colour, 0, 0);
    q[1] = wv(x1, y, zFar, colour, 0, 0);
    q[2] = wv(x0, y, zNear, colour, 0, 0);
    q[3] = q[1];
    q[4] = wv(x1, y, zNear, colour, 0, 0);
    q[5] = q[2];
}

void colourQuad(WorldVertex* q, uint32_t far, uint32_t near) {
    q[0].diffuse = q[1].diffuse = q[3].diffuse = far;
    q[2].diffuse = q[4].diffuse = q[5].diffuse = near;
}

void mapQuad(WorldVertex* q, float u0, float u1, float v0, float v1) {
    q[0].u = q[2].u = q[5].u = u0;
    q[1].u = q[3].u = q[4].u = u1;
    q[0].v = q[1].v = q[3].v = v0;
    q[2].v = q[4].v = q[5].v = v1;
}

// Leaves the top byte clear for callers to add alpha. Nothing is masked, so each part must stay
// within 0..255 or it spills into its neighbour.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

} // namespace

BackField03::BackField03(Fog* fog) : BackField03(fog, limitedEffect) {}

// The fog object is borrowed: draw uses it every frame through applyFog and the destructor does
// not free it, so it must outlive this object.
BackField03::BackField03(Fog* fog, bool limitedEffect) : sharedFog(fog), limited(limitedEffect) {
    const float rowY[3] = {10, 5, 0}, rowZ[3] = {40, 37.5f, 35}, rowV[3] = {0.1f, 0.24f, 0.49f};
    for (int row = 0; row < 3; ++row) {
        // The lowest row is fully transparent, so the picture dissolves at its bottom edge; draw
        // keeps it that way.
        const uint32_t colour = row < 2 ? 0xFFFFFFFF : 0x00FFFFFF;
        backdrop[row * 2] = wv(-18, rowY[row], rowZ[row], colour, 0, rowV[row]);
        backdrop[row * 2 + 1] = wv(18, rowY[row], rowZ[row], colour, 1, rowV[row]);
    }

    quad(surface, -13, 13, 0, 32, -10, 0xFFFFFFFF);
    // The second layer lies in the same plane at half alpha and slides the opposite way across, so
    // the two patterns move through each other.
    quad(surface + 6, -13, 13, 0, 32, -10, 0x80FFFFFF);
    colourQuad(surface + 6, 0x80FFFFFF, 0x80FFFFFF);
    mapQuad(surface, surfaceU1 - 1, surfaceU1 + 1, surfaceV1, surfaceV1 + 2.05f);
    mapQuad(surface + 6, surfaceU2 - 1, surfaceU2 + 1, surfaceV2, surfaceV2 + 2.05f);

    quad(overlay, -12, 12, 1.8f, 32, -12, 0x00FFFFFF);
    quad(overlay + 6, -12, 12, 3, 32, -12, 0x00FFFFFF);
    mapQuad(overlay, 0, 0.5f, overlayV1, overlayV1 + 1.0f);
    mapQuad(overlay + 6, 0.5f, 1, overlayV2, overlayV2 + 1.0f);

    for (int i = 0; i < kParticles; ++i) {
        ScreenVertex* q = particles + i * 6;
        const float u[6] = {0, 1, 0, 1, 1, 0}, v[6] = {0, 0, 1, 0, 1, 1};
        for (int k = 0; k < 6; ++k) q[k] = {0, 0, 0, 1.0f, 0xA0FFFFFF, u[k], v[k]};
    }
    CRandom& random = backFieldRandom();
    for (int i = 0; i < kParticles; ++i) {
        const uint32_t side = random.next() & 1;
        particleSide[i] = side;
        // Side 0 starts at x 20..214 and side 1 at 215..409. Random ages spread the particles over
        // their life, so they do not all appear and vanish together.
        particleData[i].x = static_cast<float>(random.next() % 195 + 20 + 195 * side);
        particleData[i].y = static_cast<float>(random.next() % 480);
        particleData[i].age = static_cast<float>(random.next() & 0xFF);
    }

    backdropTexture = load("./img/bg31.tex");
    surfaceTexture = load("./img/bg30.tex");
    particleTexture = load("./img/bg32.tex");
    if (!limited) overlayTexture = load("./img/bg01.tex");
}

BackField03::~BackField03() {
    backdropTexture.reset();
    surfaceTexture.reset();
    particleTexture.reset();
    if (!limited) overlayTexture.reset();
}

// Clear colour and fog colour stay equal, so distant ground fades into the background without a
// visible edge.
void BackField03::applyFog() {
    const uint32_t c = 0xFF000000 | rgb(fogRed, fogGreen, fogBlue);
    singleton<CDG>::get()->clearColour = c;
    sharedFog->setColor(c);
    sharedFog->setRange(fogStart, fogEnd, 1.0f);
}

void BackField03::update(int) {
    ++frames;

    surfaceU1 += 0.002f;
    if (surfaceU1 > 1.0f) surfaceU1 -= 1.0f;
    surfaceU2 -= 0.002f;
    if (surfaceU2 < 0) surfaceU2 += 1.0f;
    surfaceV1 -= speed;
    if (surfaceV1 < 0) surfaceV1 += 1.0f;
    surfaceV2 -= speed;
    if (surfaceV2 < 0) surfaceV2 += 1.0f;
    if (!limited) {
        // The overlay stretches one texture length over 44 units, the surface over about 20.5.
        // These factors therefore give about 19 and 22 units per unit of speed, close to the
        // surface on either side.
        overlayV1 -= 0.43f * speed;
        if (overlayV1 < 0) overlayV1 += 1.0f;
        overlayV2 -= 0.5f * speed;
        if (overlayV2 < 0) overlayV2 += 1.0f;
    }

    CRandom& random = backFieldRandom();
    for (int i = 0; i < kParticles; ++i) {
        Particle& p = particleData[i];
        // Fall and drift grow with age: at 96 a particle moves 2 down and 0.75 outward. Over a
        // full life of 128 updates it falls about 339 and drifts 127.
        p.y += p.age / 48;
        if (particleSide[i] == 0) p.x -= p.age / 128;
        else p.x += p.age / 128;
        p.age += 2;
        if (p.x < -12 || p.x > 442 || p.y > 512 || p.age > 255) {
            const uint32_t side = random.next() & 1;
            particleSide[i] = side;
            // The two ranges overlap here, 20..244 and 185..409, unlike the starting ones. Age 0
            // gives zero size and zero alpha, so the move to a new place is not seen.
            p.x = static_cast<float>(random.next() % 225 + (side == 1 ? 185 : 20));
            p.y = static_cast<float>(random.next() % 480);
            p.age = 0;
        }
    }

    ease(particleAlpha, targetParticleAlpha, 0.02f);
    ease(height, targetHeight, 0.025f);
    ease(pitch, targetPitch, 0.02f);
    ease(roll, targetRoll, 0.02f);
    ease(speed, targetSpeed, 0.05f);
    ease(fogStart, targetFogStart, 0.01f);
    ease(fogEnd, targetFogEnd, 0.01f);

    // The colours fade one step every other frame.
    if (frames & 1) {
        // frames was raised at the top, so the first update already steps. A change of 255 takes
        // 255 steps, about 510 updates.
        step(fogRed, targetFogRed);
        step(fogGreen, targetFogGreen);
        step(fogBlue, targetFogBlue);
        step(overlayRed, targetOverlayRed);
        step(overlayGreen, targetOverlayGreen);
        step(overlayBlue, targetOverlayBlue);
        step(overlayAlpha, targetOverlayAlpha);
        step(farRed, targetFarRed);
        step(farGreen, targetFarGreen);
        step(farBlue, targetFarBlue);
        step(nearRed, targetNearRed);
        step(nearGreen, targetNearGreen);
        step(nearBlue, targetNearBlue);
        step(backdropAlpha, targetBackdropAlpha);
    }
}

// Only targets change here, apart from the backdrop's texture rows in phase 3. Fog, overlay and
// surface colours are set in phase 2 alone and hold through the later phases.
void BackField03::nextPhase() {
    switch (++phase) {
    case 1:
        targetHeight = 91;
        targetPitch = 1.0f;
        targetRoll = 0;
        targetSpeed = 0.013f;
        break;
    case 2:
        targetParticleAlpha = 0.4f;
        targetRoll = 0.15f;
        targetFogStart = 7;
        targetFogEnd = 20;
        targetFogRed = 0xA0, targetFogGreen = 0x90, targetFogBlue = 0x98;
        targetOverlayRed = 0xE0, targetOverlayGreen = 0xD0, targetOverlayBlue = 0xD8;
        targetOverlayAlpha = 0xC0;
        targetFarRed = 0, targetFarGreen = 0, targetFarBlue = 0;
        targetNearRed = 0xFF, targetNearGreen = 0x80, targetNearBlue = 0xA0;
        // Fading to 0 hides the backdrop before phase 3 swaps its picture in one step. If phase 3
        // comes before the fade is done, the swap shows.
        targetBackdropAlpha = 0;
        break;
    case 3:
        targetHeight = 92;
        // The backdrop comes back showing the lower half of its picture.
        backdrop[0].v = backdrop[1].v = 0.51f;
        backdrop[2].v = backdrop[3].v = 0.75f;
        backdrop[4].v = backdrop[5].v = 0.99f;
        targetRoll = -0.15f;
        targetSpeed = 0.01f;
        targetPitch = 1.1f;
        targetBackdropAlpha = 255;
        break;
    case 4:
        targetHeight = 88;
        targetPitch = 1.2f;
        targetRoll = 0;
        targetSpeed = 0.008f;
        break;
    case 5:
        targetHeight = 90;
        targetRoll = -0.2f;
        break;
    case 6:
        targetRoll = 0.2f;
        targetSpeed = 0.011f;
        break;
    case 7:
        targetHeight = 86;
        targetPitch = 1.2f;
        targetRoll = 0;
        targetSpeed = 0.006f;
        break;
    default: break;
    }
}

void BackField03::draw(MatrixStack& stack) {
    CDG& dg = *singleton<CDG>::get();
    host::Gpu* d = device();
    applyFog();
    dg.setFVF(kWorldVertexFVF);

    stack.loadIdentity();
    // The yaw runs against the roll: a roll of 0.15 turns the scene by -0.06.
    stack.rotateYawPitchRoll(-0.4f * roll, pitch, roll);
    stack.translate(0.12f, height, 0);
    d->setTransform(host::transform::World, stack.top());

    // Painter's order: no depth test for the whole background.
    d->setTextureStageState(0, host::tss::ColorOp, host::top::Modulate);
    d->setRenderState(host::rs::ZEnable, 0);

    bind(backdropTexture);
    // Fog would tint this distant strip with the fog colour, so it is off here and on again for
    // the layers below.
    d->setRenderState(host::rs::FogEnable, 0);
    const uint32_t band = (backdropAlpha << 24) | 0xFFFFFF;
    for (int k = 0; k < 4; ++k) backdrop[k].diffuse = band;
    backdrop[4].diffuse = backdrop[5].diffuse = 0x00FFFFFF;
    d->drawPrimitiveUP(host::Primitive::TriangleStrip, 4, backdrop, sizeof(WorldVertex));
    d->setRenderState(host::rs::FogEnable, 1);

    const uint32_t addressU = d->getTextureStageState(0, host::tss::AddressU);
    const uint32_t addressV = d->getTextureStageState(0, host::tss::AddressV);
    d->setTextureStageState(0, host::tss::AddressU, host::address::Wrap);
    d->setTextureStageState(0, host::tss::AddressV, host::address::Wrap);

    bind(surfaceTexture);
    const uint32_t far = rgb(farRed, farGreen, farBlue), near = rgb(nearRed, nearGreen, nearBlue);
    colourQuad(surface, 0xFF000000 | far, 0xFF000000 | near);
    colourQuad(surface + 6, 0x80000000 | far, 0x80000000 | near);
    // u runs one texture length to either side of the scroll value and v runs 2.05 past it, which
    // is why wrap addressing is set first.
    mapQuad(surface, surfaceU1 - 1, surfaceU1 + 1, surfaceV1, surfaceV1 + 2.05f);
    mapQuad(surface + 6, surfaceU2 - 1, surfaceU2 + 1, surfaceV2, surfaceV2 + 2.05f);
    d->drawPrimitiveUP(host::Primitive::TriangleList, 4, surface, sizeof(WorldVertex));

    // Skips both layers while they would be invisible. The limited mode must skip them too, as it
    // loads no overlay texture.
    if (!limited && overlayAlpha != 0) {
        const uint32_t colour = rgb(overlayRed, overlayGreen, overlayBlue);
        // The far edge gets a sixteenth of the alpha: 0xC0 becomes 0x0C, so the layer thins out
        // with distance.
        const uint32_t farColour = ((overlayAlpha / 16) << 24) | colour, nearColour = (overlayAlpha << 24) | colour;
        colourQuad(overlay, farColour, nearColour);
        colourQuad(overlay + 6, farColour, nearColour);
        bind(overlayTexture);
        mapQuad(overlay, 0, 0.5f, overlayV1, overlayV1 + 1.0f);
        mapQuad(overlay + 6, 0.5f, 1, overlayV2, overlayV2 + 1.0f);
        d->drawPrimitiveUP(host::Primitive::TriangleList, 4, overlay, sizeof(WorldVertex));
    }

    d->setTextureStageState(0, host::tss::AddressU, addressU);
    d->setTextureStageState(0, host::tss::AddressV, addressV);
    // The particles below depend on Add: their colour carries only alpha over black, which leaves
    // the texture's own colour unchanged.
    d->setTextureStageState(0, host::tss::ColorOp, host::top::Add);

    for (int i = 0; i < kParticles; ++i) {
        const Particle& p = particleData[i];
        const float h = p.age / 14;
        // Alpha rises to the middle of the life and falls again: with particleAlpha at 0.4, age
        // 127 gives 50 and age 254 gives 0. update replaces particles older than 255, so the value
        // does not go negative before the conversion.
        const float a = p.age < 128 ? p.age * particleAlpha : (255 - p.age) * particleAlpha;
        const uint32_t colour = static_cast<uint32_t>(static_cast<int>(a)) << 24;
        ScreenVertex* q = particles + i * 6;
        q[0].x = p.x - h, q[0].y = p.y - h;
        q[1].x = p.x + h, q[1].y = p.y - h;
        q[2].x = p.x - h, q[2].y = p.y + h;
        q[4].x = p.x + h, q[4].y = p.y + h;
        // Positions of the two repeated corners are copied, as the list holds six vertices per
        // square.
        q[3].x = q[1].x, q[3].y = q[1].y;
        q[5].x = q[2].x, q[5].y = q[2].y;
        for (int k = 0; k < 6; ++k) q[k].diffuse = colour;
    }
    bind(particleTexture);
    dg.setFVF(kScreenVertexFVF);
    d->drawPrimitiveUP(host::Primitive::TriangleList, kParticles * 2, particles, sizeof(ScreenVertex));

    // Depth testing was off for everything above and has to be on again for what is drawn next.
    d->setRenderState(host::rs::ZEnable, 1);
}
