/*
 * Renders a scrolling scene in two parts that overlap in phase 4: mountains and a ground strip up
 * to it, canyon walls from it on, with puffs over both. The constructor loads the mesh and lays
 * everything out; update then moves it toward negative z at rates tied to one speed and eases the
 * camera values to the targets nextPhase sets. What passes the near end returns at the far end.
 * draw rebuilds walls and puffs from that state, and needs the two head indices kept by update to
 * know where each row of canyon points begins.
 */
#include "stage/background/BackField05.h"

#include <algorithm>
#include <cstring>

#include "core/Exception.h"
#include "core/FixedPoint.h"
#include "core/Singleton.h"
#include "stage/background/BackFieldRandom.h"
#include "stage/background/Fog.h"

static const SinTable sinTable;

namespace {

std::unique_ptr<CTexture> texture(const char* file) { return std::make_unique<CTexture>(file, 1, 1, 1, 0, 0, 0); }

void bind(const std::unique_ptr<CTexture>& t) { singleton<CDG>::get()->setTexture(t ? t->texture : nullptr); }

// x, z, angle and hidden. The first seven form the left side and the rest the right. Each side
// spans less than the 48 that update adds on a wrap, so a returning mountain falls in behind the
// last one: -7 becomes 41, past 33.5.
const BackField05::Mountain kMountains[14] = {
    {-0.9f, -2.0f, 0, 0},   {-1.6f, 5.0f, 0.4f, 0}, {-2.9f, 12.0f, 0.8f, 0}, {-2.6f, 19.5f, 1.2f, 0},
    {-0.6f, 26.5f, 1.6f, 0}, {-1.9f, 33.5f, 2.0f, 0}, {-2.6f, -7.0f, 2.4f, 0}, {0, -2.0f, 2.8f, 0},
    {1.7f, 4.0f, 3.0f, 0},  {2.0f, 10.0f, 3.4f, 0}, {1.7f, 16.0f, 3.8f, 0},  {0, 23.0f, 4.2f, 0},
    {1.7f, 30.0f, 4.6f, 0}, {2.0f, 37.0f, 5.0f, 0},
};

// Each wall piece: x from X1..X4 (0 outer j, 1 outer j+1, 2 inner j, 3 inner j+1), z from j or j+1.
struct PieceVertex {
    int xi, zi;
    float y, u, v;
};
// Three quads make one step: an upper wall from y 15 to -5 at the outer x, a level ledge at -5
// from outer to inner, and a lower wall from -5 to -25 at the inner x. The walls use the right
// half of the texture and run v up to 2, so they need Wrap addressing; the ledge uses the left
// half.
const PieceVertex kSegment[18] = {
    {0, 0, 15, 0.51f, 0}, {0, 0, -5, 0.51f, 2}, {1, 1, 15, 0.99f, 0},  {1, 1, 15, 0.99f, 0},
    {0, 0, -5, 0.51f, 2}, {1, 1, -5, 0.99f, 2}, {0, 0, -5, 0.01f, 0},  {2, 0, -5, 0.01f, 1},
    {1, 1, -5, 0.49f, 0}, {1, 1, -5, 0.49f, 0}, {2, 0, -5, 0.01f, 1},  {3, 1, -5, 0.49f, 1},
    {2, 0, -5, 0.51f, 0}, {2, 0, -25, 0.51f, 2}, {3, 1, -5, 0.99f, 0}, {3, 1, -5, 0.99f, 0},
    {2, 0, -25, 0.51f, 2}, {3, 1, -25, 0.99f, 2},
};

} // namespace

BackField05::BackField05() {
    phase = 0;
    // A failed load throws out of the constructor here, before any random number is drawn.
    loadmesh("./img/mt02.x");
    for (int i = 0; i < 14; ++i) mountains[i] = kMountains[i];
    CRandom& random = backFieldRandom();
    for (int q = 0; q < 16; ++q) {
        Puff& p = puffData[q];
        // The cast to signed lets the result fall below zero: z runs from -12 to 98.9, the same
        // stretch of 111 that update wraps over.
        p.z = (static_cast<int32_t>(random.next() % 1110) - 120) * 0.1f;
        p.y = (static_cast<int32_t>(random.next() % 400) - 200) * 0.1f;
        p.x = (static_cast<int32_t>(random.next() % 300) - 150) * 0.1f;
        p.half = random.next() & 1;
        // The puff keeps this upper or lower half of the picture for good; a wrap does not change
        // it.
        const float top = p.half ? 0.0f : 0.5f;
        const float us[6] = {0, 1, 0, 1, 1, 0};
        const float vs[6] = {top, top, top + 0.5f, top, top + 0.5f, top + 0.5f};
        for (int k = 0; k < 6; ++k) puffQuads[q][k] = {0, 0, 0, 0x00FFFFFF, us[k], vs[k]};
    }
    for (int j = 0; j < 64; ++j) {
        CanyonPoint& c = canyonPoints[j];
        // Points 0 to 31 are the left wall and 32 to 63 the right, 1.5 apart: 32 * 1.5 = 48 is the
        // length update adds on a wrap. A wallX of 10 either way holds the walls far out to the
        // sides.
        if (j < 32) {
            c.outer = (random.next() & 0xFF) / 256.0f - 2.5f;
            c.inner = (random.next() & 0xFF) / 256.0f - 1.8f;
            c.z = 1.5f * j - 19;
            c.wallX = -10;
        } else {
            c.outer = 2.5f - (random.next() & 0xFF) / 256.0f;
            c.inner = 1.8f - (random.next() & 0xFF) / 256.0f;
            c.z = 1.5f * (j - 32) - 19;
            c.wallX = 10;
        }
    }
    leftHead = 0;
    rightHead = 32;
    // Height, colour and texture coordinates are final here; buildSegment fills in x and z alone.
    // draw does not rebuild slot 31, so its points stay on one vertical line and its triangles
    // have no area, which lets a single draw call run across both walls.
    for (auto& slot : wallSegments)
        for (int k = 0; k < 18; ++k) slot[k] = {0, kSegment[k].y, 0, 0xFFFFFFFF, kSegment[k].u, kSegment[k].v};
    ground[0] = {-10, 0, 22, 0xFFFFFFFF, 0, 0};
    ground[1] = {10, 0, 22, 0xFFFFFFFF, 1, 0};
    ground[2] = {-10, 0, -17, 0xFFFFFFFF, 0, 0};
    ground[3] = {10, 0, -17, 0xFFFFFFFF, 1, 0};
    groundTexture = texture("./img/bg50.tex");
    puffTexture = texture("./img/bg51.tex");
    wallTexture = texture("./img/bg52.tex");
}

BackField05::~BackField05() {
    groundTexture.reset();
    puffTexture.reset();
    wallTexture.reset();
    mountainMesh.reset();
}

void BackField05::loadmesh(const char* file) {
    std::unique_ptr<CMesh> loaded;
    if (CMesh::loadFromX(file, meshflag::Managed, singleton<CDG>::get()->device, loaded) != CMesh::kOk)
        throw VKT::CException("error@BackField05 : loadmesh");
    loaded->optimize(meshflag::OptimizeAttrSort, mountainMesh);
    // The loop below copies raw vertices as WorldVertex, so another layout has to be turned away
    // before the buffer is touched.
    if (mountainMesh->getFVF() != host::fvf::World)
        throw VKT::CException("error@BackField05 : loadmesh : unexcepted FVF");
    // Coloured by height: grey rock at the foot, snow on the tops, the rest a shade lighter.
    auto* bytes = static_cast<uint8_t*>(mountainMesh->lockVertexBuffer());
    for (uint32_t i = 0; i < mountainMesh->getNumVertices(); ++i) {
        WorldVertex v;
        std::memcpy(&v, bytes + i * sizeof(WorldVertex), sizeof v);
        // The tests use the height before the shift of 0.07. The foot colour equals the fog and
        // clear colour of setup, so the lower slopes merge with the haze.
        if (v.y < -0.05f) v.diffuse = 0xFFA0A0B0;
        else if (v.y > 0.38f) v.diffuse = 0xFFD0D4E0;
        else v.diffuse = v.diffuse + 0x00101010u;
        v.y = v.y - 0.07f;
        std::memcpy(bytes + i * sizeof(WorldVertex), &v, sizeof v);
    }
    mountainMesh->unlockVertexBuffer();
}

void BackField05::setup(Fog* fog) {
    singleton<CDG>::get()->clearColour = 0xFFA0A0B0;
    fog->setColor(0xFFA0A0B0);
    fog->setRange(2, 13, 1);
}

void BackField05::update(int) {
    for (Mountain& m : mountains) {
        // The factor 19 keeps the mountains fixed to the ground: draw spreads 2.05 texture lengths
        // over the strip's 39 units, about 19 units for each unit of scroll.
        m.z = m.z - speed * 19.0f;
        if (m.z < -19.0f) {
            m.z = m.z + 48.0f;
            // From phase 4 on, a mountain is dropped as it wraps: it passes out at the near end
            // and does not turn up again in the distance.
            if (phase > 3) m.hidden = 1;
        }
    }
    groundScroll = groundScroll - speed;
    if (groundScroll < 0) groundScroll = groundScroll + 1.0f;
    CRandom& random = backFieldRandom();
    for (Puff& p : puffData) {
        // While pitch is above 1.2 the puffs also spread away from x 0 to both sides, by 0.06 a
        // frame at speed 0.0015.
        if (pitch > 1.2f) {
            if (p.x >= 0) p.x = p.x + speed * 40;
            else p.x = p.x - speed * 40;
        }
        p.z = p.z - speed * 1000;
        if (p.z < -12.0f) {
            // Only x is drawn anew; y stays, and the 111 puts the puff just short of z 99.
            p.x = (static_cast<int32_t>(random.next() % 240) - 120) * 0.1f;
            p.z = p.z + 111.0f;
        }
    }
    for (int j = 0; j < 64; ++j) {
        CanyonPoint& c = canyonPoints[j];
        c.z = c.z - speed * 100;
        if (c.z < -19.0f) {
            c.z = c.z + 48.0f;
            if (j < 32) {
                // The head is the nearest point of its row. Points wrap in index order, so one
                // step for each wrap keeps it right, and the modulo holds the left head in 0 to 31
                // and the right one in 32 to 63.
                leftHead = (leftHead + 1) % 32;
                // A point takes the wall position only as it returns at the far end, so the canyon
                // closes in from the distance instead of shifting all at once.
                c.wallX = leftWallX;
            } else {
                rightHead = 32 + ((rightHead + 1 - 32) % 32);
                c.wallX = rightWallX;
            }
        }
    }
    height = height + (targetHeight - height) * 0.025f;
    pitch = pitch + (targetPitch - pitch) * 0.02f;
    roll = roll + (targetRoll - roll) * 0.02f;
    leftWallX = leftWallX + (targetLeftWallX - leftWallX) * 0.012f;
    rightWallX = rightWallX + (targetRightWallX - rightWallX) * 0.012f;
    speed = speed + (targetSpeed - speed) * 0.05f;
    // The ground colours share their lower 24 bits, so comparing and stepping the packed words
    // moves alpha alone, 4 a frame.
    if (groundColour > targetGroundColour) groundColour -= 0x04000000u;
    else if (groundColour < targetGroundColour) groundColour += 0x04000000u;
}

// Targets that a case leaves out carry over: phase 7 keeps the speed 0.002 of phase 6, and phase 8
// the height 106 of phase 7.
void BackField05::nextPhase() {
    ++phase;
    switch (phase) {
    case 1: targetHeight = 87, targetRoll = 0.1f; break;
    case 2: targetHeight = 90, targetRoll = -0.1f, targetPitch = 1.3f; break;
    case 3: targetHeight = 93, targetRoll = -0.12f, targetPitch = 0.9f, targetGroundColour = 0x40FFFFFF; break;
    case 4:
        targetPitch = 1.2f, targetRoll = 0, targetHeight = 104, targetLeftWallX = 0, targetRightWallX = 2.0f;
        targetGroundColour = 0x04FFFFFF;
        break;
    case 5: targetPitch = 1.1f, targetRoll = 0, targetHeight = 105, targetLeftWallX = -1.0f, targetRightWallX = 1.0f; break;
    case 6:
        targetPitch = 0.9f, targetRoll = 0, targetHeight = 103, targetLeftWallX = -1.5f, targetRightWallX = 0.5f;
        targetSpeed = 0.002f;
        break;
    case 7: targetPitch = 0.9f, targetRoll = 0.1f, targetHeight = 106, targetLeftWallX = -1.0f, targetRightWallX = 1.0f; break;
    case 8:
        targetPitch = 0.9f, targetRoll = -0.1f, targetLeftWallX = -1.5f, targetRightWallX = 0;
        targetSpeed = 0.0015f;
        break;
    case 9: targetPitch = 0.9f, targetRoll = 0, targetHeight = 103; break;
    default: break;
    }
}

void BackField05::buildSegment(WorldVertex* slot, const CanyonPoint& a, const CanyonPoint& b) {
    const float xs[4] = {a.wallX + a.outer, b.wallX + b.outer, a.wallX + a.inner, b.wallX + b.inner};
    const float zs[2] = {a.z, b.z};
    for (int k = 0; k < 18; ++k) {
        slot[k].x = xs[kSegment[k].xi];
        slot[k].z = zs[kSegment[k].zi];
    }
}

void BackField05::draw(MatrixStack& stack) {
    using namespace host;
    CDG* dg = singleton<CDG>::get();
    Gpu* device = dg->device;
    dg->setFVF(fvf::World);
    device->setTextureStageState(0, tss::ColorOp, top::Modulate);

    stack.loadIdentity();
    stack.rotateYawPitchRoll(-0.4f * roll, pitch, roll);
    stack.translate(0.12f, 0, -1.0f);
    // Saves the camera turn without the height. The puffs take it up again after the pop at a
    // fixed 89, so they do not follow the climb.
    stack.push();
    stack.translate(0, height, 0);

    device->setTextureStageState(0, tss::AddressU, address::Wrap);
    device->setTextureStageState(0, tss::AddressV, address::Wrap);

    if (phase <= 4) {
        device->setRenderState(rs::CullMode, cull::CounterClockwise);
        dg->setTexture(static_cast<host::Texture*>(nullptr));
        device->setRenderState(rs::AlphaBlendEnable, 0);
        for (const Mountain& m : mountains) {
            if (m.hidden) continue;
            stack.push();
            // The local calls act before the scene transform, so a mountain turns about its own
            // axis and is then set at its x and z.
            stack.translateLocal(m.x, 0, m.z);
            stack.multMatrixLocal(matrix::rotationY(m.angle));
            device->setTransform(transform::World, stack.top());
            if (mountainMesh) mountainMesh->drawSubset(0);
            stack.pop();
        }
        device->setRenderState(rs::AlphaBlendEnable, 1);
        bind(groundTexture);
        ground[0].v = ground[1].v = groundScroll;
        ground[2].v = ground[3].v = groundScroll + 2.05f;
        for (WorldVertex& v : ground) v.diffuse = groundColour;
        device->setTransform(transform::World, stack.top());
        device->drawPrimitiveUP(Primitive::TriangleStrip, 2, ground, sizeof(WorldVertex));
        device->setRenderState(rs::CullMode, cull::None);
    }

    if (phase >= 4) {
        // 32 points make 31 segments, as joining the last to the first would stretch a wall back
        // over the whole canyon. With leftHead 30 the points run 30, 31, 0 and on to 29.
        for (uint32_t s = 0; s < 31; ++s) {
            const uint32_t j = (leftHead + s) % 32;
            buildSegment(wallSegments[s], canyonPoints[j], canyonPoints[(j + 1) % 32]);
            const uint32_t k = 32 + (rightHead - 32 + s) % 32;
            buildSegment(wallSegments[32 + s], canyonPoints[k], canyonPoints[32 + (k - 32 + 1) % 32]);
        }
        bind(wallTexture);
        device->setTransform(transform::World, stack.top());
        // 63 slots of 6 triangles each make 378.
        device->drawPrimitiveUP(Primitive::TriangleList, 378, wallSegments, sizeof(WorldVertex));
    }

    device->setRenderState(rs::ZEnable, 0);
    device->setRenderState(rs::FogEnable, 0);
    device->setTextureStageState(0, tss::AddressU, address::Border);
    device->setTextureStageState(0, tss::AddressV, address::Border);
    stack.pop();
    stack.translate(0, 89.0f, 0);
    device->setTransform(transform::World, stack.top());
    bind(puffTexture);

    // The puffs tilt with the camera's pitch to face it.
    const int32_t k = static_cast<int32_t>(pitch * 162.97466f);
    const float s = sinTable.sine(k & 1023) / 27.0f;
    const float c = sinTable.sine((k + 256) & 1023) / 27.0f;
    for (int q = 0; q < 16; ++q) {
        const Puff& p = puffData[q];
        WorldVertex* v = puffQuads[q];
        v[0].x = p.x - 12, v[0].y = p.y - s, v[0].z = p.z - c;
        v[1].x = p.x + 12, v[1].y = p.y - s, v[1].z = p.z - c;
        v[2].x = p.x - 12, v[2].y = p.y + s, v[2].z = p.z + c;
        v[4].x = p.x + 12, v[4].y = p.y + s, v[4].z = p.z + c;
        v[3].x = v[1].x, v[3].y = v[1].y, v[3].z = v[1].z;
        v[5].x = v[2].x, v[5].y = v[2].y, v[5].z = v[2].z;
        uint32_t a;
        // Alpha climbs from 0 at z 100 to its cap of 200 at z 20, and below z 10 it falls to 0 at
        // z -6, so a puff is all but invisible at both ends of its wrap. z 60 gives 100 and z 2
        // gives 125.
        if (p.z < 10) a = static_cast<uint32_t>(static_cast<int32_t>(15.625f * std::max(p.z + 6, 0.0f)));
        else a = static_cast<uint32_t>(static_cast<int32_t>(std::min((100 - p.z) * 2.5f, 200.0f)));
        for (int n = 0; n < 6; ++n) v[n].diffuse = (a << 24) | 0xFFFFFF;
    }
    device->drawPrimitiveUP(Primitive::TriangleList, 32, puffQuads, sizeof(WorldVertex));
    device->setRenderState(rs::ZEnable, 1);
    device->setTextureStageState(0, tss::ColorOp, top::Add);
}
