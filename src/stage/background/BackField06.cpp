/*
 * Draws a tunnel of jittered rings running toward negative z, then a scrolling floor, pulsing
 * glows and a tumbling square over it. The constructor gives each ring a base shape that update
 * only reads. A ring that passes the near end returns at the far end with the bend and size
 * nextPhase last chose, so a change comes down the tunnel ring by ring. firstRing follows the
 * wraps and tells draw where the chain starts; draw turns this state into vertices every frame.
 */
#include "stage/background/BackField06.h"

#include "core/FixedPoint.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "stage/background/BackFieldRandom.h"
#include "stage/background/Fog.h"

static const bool limitedEffect = settings::customFlag("LIMITEDEFFECT", 0);
static const SinTable sinTable;

namespace {

host::Gpu* device() { return singleton<CDG>::get()->device; }

std::unique_ptr<CTexture> load(const char* name) { return std::make_unique<CTexture>(name, 1, 1, 1, 0, 0, 0); }

void bind(const std::unique_ptr<CTexture>& t) { singleton<CDG>::get()->setTexture(t ? t->texture : nullptr); }

void ease(float& v, float target, float k) { v = v + (target - v) * k; }

// Angles are in 1024ths of a turn. The mask folds any unsigned value into one turn, so the cosine
// can add its quarter turn of 256 without a range check.
float sin1024(uint32_t a) { return static_cast<float>(sinTable.sine(static_cast<int32_t>(a & 1023))); }
float cos1024(uint32_t a) { return sin1024(a + 256); }

constexpr float kTwoPi = 6.2831855f;

// Takes off one turn at most, which is enough for the steps of 0.03 or less in update.
void wrapAngle(float& a) {
    if (a > kTwoPi) a -= kTwoPi;
}

} // namespace

BackField06::BackField06() : BackField06(limitedEffect) {}

BackField06::BackField06(bool limitedEffect) : limited(limitedEffect) {
    CRandom& random = backFieldRandom();
    // One random bit picks the sign: the offset is plus or minus size, not a value in between.
    auto jitter = [&random](float size) { return (random.next() & 0x100) ? size : -size; };
    for (int r = 0; r < kRings; ++r) {
        Ring& ring = rings[r];
        ring.centreX = 0;
        ring.centreY = 2.2f;
        // Rings start 3 apart from z -16. The 60 added on a wrap in update has to equal 3 *
        // kRings, or the gap behind the last ring would differ from the others.
        ring.z = static_cast<float>(3 * r - 16);
        for (int k = 0; k < kSides; ++k) {
            const uint32_t t = static_cast<uint32_t>(k * 1024 / kSides);
            const float jx = jitter(0.5f);
            const float jy = jitter(0.5f);
            const float jz = jitter(1.0f);
            ring.basePoints[k][0] = 3 * cos1024(t) / 256 + jx;
            ring.basePoints[k][1] = 3 * sin1024(t) / 256 + jy;
            ring.basePoints[k][2] = jz;
            for (int c = 0; c < 3; ++c) ring.points[k][c] = ring.basePoints[k][c];
        }
    }
    for (int q = 0; q < kTubeVertices; q += 6) {
        // Matches the corner order in draw: u is 1 on side k and 0 on the next, v is 1 on the
        // nearer ring and 0 on the farther, so each wall piece shows the whole picture.
        const float u[6] = {1, 1, 0, 0, 1, 0}, v[6] = {1, 0, 1, 1, 0, 0};
        for (int i = 0; i < 6; ++i) tube[q + i] = {0, 0, 0, 0xFF000000, u[i], v[i]};
    }

    // A fan of four triangles: alpha is 0xA0 in the centre and 0 at the corners, so the glow fades
    // outward. The last corner repeats the first to close the fan.
    glow[0] = {0, 0, 64, 0xA0000000, 0.5f, 0.5f};
    glow[1] = {16, -16, 64, 0, 1, 0};
    glow[2] = {-16, -16, 64, 0, 0, 0};
    glow[3] = {-16, 16, 64, 0, 0, 1};
    glow[4] = {16, 16, 64, 0, 1, 1};
    glow[5] = {16, -16, 64, 0, 1, 0};

    floor[0] = {-13, floorY, 32, 0xA0000000, floorU - 2.5f, floorScroll};
    floor[1] = {13, floorY, 32, 0xA0000000, floorU + 2.5f, floorScroll};
    floor[2] = {-13, floorY, -10, 0xA0000000, floorU - 2.5f, floorScroll + 5};
    floor[3] = {13, floorY, -10, 0xA0000000, floorU + 2.5f, floorScroll + 5};

    square[0] = {-10, 10, 0, 0x60000000, 0, 0};
    square[1] = {10, 10, 0, 0x60000000, 1, 0};
    square[2] = {-10, -10, 0, 0x60000000, 0, 1};
    square[3] = {10, -10, 0, 0x60000000, 1, 1};

    tubeTexture = load("./img/bg60.tex");
    glowTexture = load("./img/bg61.tex");
    squareTexture = load("./img/bg62.tex");
    floorTexture = load("./img/bg63.tex");
}

BackField06::~BackField06() {
    tubeTexture.reset();
    glowTexture.reset();
    floorTexture.reset();
    squareTexture.reset();
}

void BackField06::setup(Fog* fog) {
    singleton<CDG>::get()->clearColour = 0xFF000000;
    fog->setColor(0xFF000000);
    fog->setRange(0, 40, 1);
}

void BackField06::update(int) {
    floorScroll -= 0.2f * speed;
    if (floorScroll < 0) floorScroll += 1.0f;

    for (int r = 0; r < kRings; ++r) {
        Ring& ring = rings[r];
        // The tunnel straightens toward the witch.
        ring.centreX *= 0.97f;
        ring.centreY *= 0.97f;
        ring.z -= speed;
        if (ring.z < -16.0f) {
            ring.z += 60.0f;
            // Set after the decay above, so a returning ring starts with the full offset; at 0.97
            // a frame half of it is gone after about 23 frames.
            ring.centreX = newRingX;
            ring.centreY = newRingY;
            for (int k = 0; k < kSides; ++k) {
                // Scaled from the base shape and not from the current one, so sizes do not build
                // up from wrap to wrap. The z jitter is left unscaled.
                ring.points[k][0] = ring.basePoints[k][0] * ringScale;
                ring.points[k][1] = ring.basePoints[k][1] * ringScale;
            }
            // Rings wrap in index order, so one step for each wrap keeps firstRing on the nearest
            // ring.
            firstRing = (firstRing + 1) % kRings;
        }
    }

    ease(height, targetHeight, 0.025f);
    ease(pitch, targetPitch, 0.02f);
    ease(roll, targetRoll, 0.02f);
    ease(speed, targetSpeed, 0.03f);
    ease(floorY, targetFloorY, 0.02f);

    // Four alpha steps a frame; a distance that is no multiple of that keeps stepping across.
    if (squareColour > targetSquareColour) squareColour -= 0x04000000;
    else if (squareColour < targetSquareColour) squareColour += 0x04000000;

    tumbleYaw += 0.03f;
    // Steps of 8 and 5 bring pulse1 round in 128 frames and pulse2 in about 205, so the two run
    // out of step.
    pulse1 = (pulse1 + 8) & 1023;
    pulse2 = (pulse2 + 5) & 1023;
    tumblePitch += 0.025f;
    tumbleRoll += 0.02f;
    wrapAngle(tumbleYaw);
    wrapAngle(tumblePitch);
    wrapAngle(tumbleRoll);
}

void BackField06::nextPhase() {
    // Bend and size take hold only as rings wrap: one every 12 frames once the speed reaches 0.25,
    // one every 200 at the 0.015 of phase 4. Values a case leaves out stay, so phase 4 keeps the
    // bend of phase 3.
    switch (++phase) {
    case 1:
        targetRoll = 0.15f;
        newRingX = 2, newRingY = 1;
        targetFloorY = -2.2f;
        ringScale = 2.0f;
        targetSpeed = 0.1f;
        break;
    case 2:
        targetRoll = -0.15f;
        newRingX = -6, newRingY = 3;
        ringScale = 1.0f;
        targetFloorY = -6;
        targetSpeed = 0.2f;
        break;
    case 3:
        newRingX = 2, newRingY = -1;
        targetRoll = -0.1f;
        ringScale = 2.0f;
        targetFloorY = -2;
        targetSpeed = 0.25f;
        break;
    case 4:
        targetRoll = 0;
        targetSquareColour = 0x60000000;
        ringScale = 2.2f;
        targetFloorY = -1.8f;
        targetSpeed = 0.015f;
        break;
    default: break;
    }
}

// Moves the five outer corners alone; the centre, depth, alpha and texture coordinates stay as
// built. The corner order must therefore match the constructor's.
void BackField06::setGlow(float x, float y) {
    const float cx[5] = {x, -x, -x, x, x}, cy[5] = {y, y, -y, -y, y};
    for (int i = 0; i < 5; ++i) glow[i + 1].x = cx[i], glow[i + 1].y = cy[i];
}

void BackField06::draw(MatrixStack& stack) {
    CDG& dg = *singleton<CDG>::get();
    host::Gpu* d = device();
    const uint32_t addressU = d->getTextureStageState(0, host::tss::AddressU);
    const uint32_t addressV = d->getTextureStageState(0, host::tss::AddressV);
    d->setTextureStageState(0, host::tss::AddressU, host::address::Wrap);
    d->setTextureStageState(0, host::tss::AddressV, host::address::Wrap);
    dg.setFVF(kWorldVertexFVF);

    stack.loadIdentity();
    stack.rotateYawPitchRoll(-0.4f * roll, pitch, roll);
    stack.translate(0.12f, height, -1.0f);
    d->setTransform(host::transform::World, stack.top());

    d->setRenderState(host::rs::AlphaBlendEnable, 0);
    WorldVertex* v = tube;
    // There is one stretch fewer than there are rings, as the last ring must not be joined back to
    // the first. The loops write (kRings - 1) * kSides * 6 vertices, and tube has to hold them.
    for (int g = 0; g < kRings - 1; ++g) {
        const Ring& a = rings[(firstRing + g) % kRings];
        const Ring& b = rings[(firstRing + g + 1) % kRings];
        for (int k = 0; k < kSides; ++k, v += 6) {
            // The last side joins side 0, which closes the tube.
            const int k1 = (k + 1) % kSides;
            auto at = [](WorldVertex& w, const Ring& r, int side) {
                w.x = r.centreX + r.points[side][0];
                w.y = r.centreY + r.points[side][1];
                w.z = r.z + r.points[side][2];
                w.diffuse = 0xFF000000;
            };
            at(v[0], a, k);
            at(v[1], b, k);
            at(v[2], a, k1);
            at(v[3], a, k1);
            at(v[4], b, k);
            at(v[5], b, k1);
        }
    }
    bind(tubeTexture);
    d->drawPrimitiveUP(host::Primitive::TriangleList, kTubeVertices / 3, tube, sizeof(WorldVertex));

    d->setRenderState(host::rs::AlphaBlendEnable, 1);
    // The blended floor is tested against the tunnel's depth but leaves none of its own.
    d->setRenderState(host::rs::ZWriteEnable, 0);

    for (int i = 0; i < 4; ++i) floor[i].y = floorY;
    floor[0].u = floor[2].u = floorU - 2.5f;
    floor[1].u = floor[3].u = floorU + 2.5f;
    floor[0].v = floor[1].v = floorScroll;
    floor[2].v = floor[3].v = floorScroll + 5;
    bind(floorTexture);
    d->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, floor, sizeof(WorldVertex));

    // The glows sit at z 64, while a ring returns below z 44. With depth test and fog on, the
    // tunnel could hide them and the black fog would dull them.
    d->setRenderState(host::rs::FogEnable, 0);
    d->setRenderState(host::rs::ZEnable, 0);
    bind(glowTexture);
    if (!limited) {
        // The pulses swap axes between the two glows, so they do not swell alike.
        setGlow(12 + 0.01f * sin1024(pulse1), 0.01f * sin1024(pulse2) - 12);
        d->drawPrimitiveUP(host::Primitive::TriangleFan, 4, glow, sizeof(WorldVertex));
    }
    setGlow(18 + 0.01f * sin1024(pulse2), 0.01f * sin1024(pulse1) - 18);
    d->drawPrimitiveUP(host::Primitive::TriangleFan, 4, glow, sizeof(WorldVertex));

    // The local calls act before the camera turn: the square tumbles about its own middle and is
    // then placed at y -8, z 38.
    stack.translateLocal(0, -8, 38);
    stack.rotateYawPitchRollLocal(tumbleYaw, tumblePitch, tumbleRoll);
    d->setTransform(host::transform::World, stack.top());
    bind(squareTexture);
    for (auto& corner : square) corner.diffuse = squareColour;
    d->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, square, sizeof(WorldVertex));

    d->setRenderState(host::rs::ZEnable, 1);
    d->setRenderState(host::rs::FogEnable, 1);
    d->setRenderState(host::rs::ZWriteEnable, 1);
    d->setTextureStageState(0, host::tss::AddressU, addressU);
    d->setTextureStageState(0, host::tss::AddressV, addressV);
    // The black vertices of this background rely on Add, under which black leaves the texture's
    // colour as it is.
    d->setTextureStageState(0, host::tss::ColorOp, host::top::Add);
}
