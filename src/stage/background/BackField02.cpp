/*
 * Draws a curved strip of ground with trees riding on it, a flat sky, and a sun with lens ghosts
 * in screen space. Hill and trees are placed by an angle on a circle of radius 200, and update
 * turns them by advancing the texture scroll and the tree angles. nextPhase sets targets that
 * update eases toward. draw makes the scene matrix from the eased values and needs it again at the
 * end to find the sun's place on the screen.
 */
#include "stage/background/BackField02.h"

#include <algorithm>
#include <cmath>

#include "core/Exception.h"
#include "core/Singleton.h"
#include "stage/background/BackFieldRandom.h"
#include "stage/background/Fog.h"

namespace {

std::unique_ptr<CTexture> texture(const char* file) { return std::make_unique<CTexture>(file, 1, 1, 1, 0, 0, 0); }

void bind(const std::unique_ptr<CTexture>& t) { singleton<CDG>::get()->setTexture(t ? t->texture : nullptr); }

constexpr float kPi = 3.14159265f;

} // namespace

BackField02::BackField02() {
    phase = 0;
    trees[0] = {13, 0.383972f};
    trees[1] = {-11, 0.471239f};
    trees[2] = {4, 0.523599f};
    trees[3] = {-6, 0.593412f};
    trees[4] = {1, 0.663225f};
    sky[0] = {-45, 0, 50, 0xFF000000, 0, 0};
    sky[1] = {45, 0, 50, 0xFF000000, 1, 0};
    sky[2] = {-45, 0, -40, 0xFF000000, 0, 1};
    sky[3] = {45, 0, -40, 0xFF000000, 1, 1};
    for (int i = 0; i < 10; ++i) {
        // Pairs of vertices step from 40 down to 20 degrees, so a larger angle is higher and
        // nearer. The first pair lands at about y 85.6, z -20.8 and the last at y 25.4, z 13.9.
        const double a = (8 - i / 2) * 5.0 * 3.14159265358979 / 180.0;
        hill[i].x = (i % 2 == 0) ? 30.0f : -30.0f;
        hill[i].y = static_cast<float>(200 * std::sin(a) - 43);
        hill[i].z = static_cast<float>(200 * std::cos(a) - 174);
        // The last pair, at the far end, has zero alpha so that the hill's edge fades out under
        // blending.
        hill[i].diffuse = i < 8 ? 0xFF000000 : 0x00000000;
        hill[i].u = (i % 2 == 0) ? 1.0f : 0.0f;
        hill[i].v = 0.2f * (i / 2) + hillScroll;
    }
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // sprite rewrites position, colour and texture coordinates before each use; only the third and
    // fourth values last.
    for (int i = 0; i < 4; ++i) glare[i] = {0, 0, 0, 1.0f, 0x80000000, uv[i][0], uv[i][1]};

    std::unique_ptr<CMesh> loaded;
    if (CMesh::loadFromX("./img/tree01.x", meshflag::Managed, singleton<CDG>::get()->device, loaded) != CMesh::kOk)
        throw VKT::CException("error@BackField02 : loadmesh");
    loaded->optimize(meshflag::OptimizeAttrSort, treeMesh);

    skyTexture = texture("./img/bg20.tex");
    hillTexture = texture("./img/bg21.tex");
    treeTexture = texture("./img/bg12.tex");
    glareTexture = texture("./img/bg22.tex");
}

BackField02::~BackField02() {
    skyTexture.reset();
    hillTexture.reset();
    treeTexture.reset();
    glareTexture.reset();
    treeMesh.reset();
}

void BackField02::setup(Fog* fog) {
    singleton<CDG>::get()->clearColour = 0xFFD8E8FF;
    fog->setColor(0xFFD8E8FF);
    fog->setRange(30, 80, 1);
}

void BackField02::update(int) {
    hillScroll = hillScroll + 0.01f;
    ++frames;
    if (hillScroll > 1.0f) hillScroll = hillScroll - 1.0f;
    for (Tree& t : trees) {
        t.angle = t.angle + hillSpeed;
        // The trees circulate between 20 and 40 degrees, in radians here. Past 40 a tree steps
        // back by 20 degrees and keeps its overshoot; at the default hillSpeed one round takes
        // about 91 updates.
        if (t.angle > 0.6981317f) t.angle = t.angle - 0.34906584f;
    }
    if (frames < 6000) {
        // The sun drifts for 5999 updates, about 12 units on each axis, and then stays near x -18,
        // z -42.
        glarePoint[0] = glarePoint[0] + 0.002f;
        glarePoint[2] = glarePoint[2] - 0.002f;
    }
    roll = roll + (targetRoll - roll) * 0.02f;
    yaw = yaw + (targetYaw - yaw) * 0.02f;
    pitch = pitch + (targetPitch - pitch) * 0.02f;
    depth = depth + (targetDepth - depth) * 0.02f;
}

void BackField02::nextPhase() {
    ++phase;
    switch (phase) {
    case 1: targetRoll = 0.13f, targetYaw = 0.2f; break;
    case 2: targetRoll = 0.05f, targetYaw = 0.07f, targetPitch = -0.14f, targetDepth = -17; break;
    case 3: targetRoll = -0.05f, targetYaw = -0.07f; break;
    case 4: targetRoll = -0.13f, targetYaw = -0.2f, targetPitch = -0.16f, targetDepth = -20; break;
    case 5:
        targetRoll = 0, targetYaw = 0, targetPitch = 0, targetDepth = 0;
        // The sky shifts 3 units at once instead of easing, and it stays there for the later
        // phases.
        sky[0].z = sky[1].z = 47;
        sky[2].z = sky[3].z = -43;
        break;
    case 6: targetRoll = -0.1f, targetYaw = 0.1f, targetPitch = -0.16f, targetDepth = -20; break;
    case 7: targetRoll = 0.1f, targetYaw = -0.1f; break;
    case 8: targetRoll = 0, targetYaw = 0, targetPitch = 0, targetDepth = 0; break;
    default: break;
    }
}

// Draws one square centred on (cx, cy) from the quarter of the texture that starts at (u0, v0).
// The glare array is shared by all sprites, so each call fills it and draws at once. The caller
// must already have set the screen vertex format and the texture.
void BackField02::sprite(host::Gpu* device, float cx, float cy, float size, uint32_t colour, float u0, float v0) {
    const float h = size / 2;
    const float xs[4] = {cx - h, cx + h, cx - h, cx + h};
    const float ys[4] = {cy - h, cy - h, cy + h, cy + h};
    const float us[4] = {u0, u0 + 0.5f, u0, u0 + 0.5f};
    const float vs[4] = {v0, v0, v0 + 0.5f, v0 + 0.5f};
    for (int i = 0; i < 4; ++i) {
        glare[i].x = xs[i], glare[i].y = ys[i];
        glare[i].diffuse = colour;
        glare[i].u = us[i], glare[i].v = vs[i];
    }
    device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, glare, sizeof(ScreenVertex));
}

void BackField02::draw(MatrixStack& stack) {
    using namespace host;
    CDG* dg = singleton<CDG>::get();
    Gpu* device = dg->device;
    for (int i = 0; i < 10; ++i) hill[i].v = 0.2f * (i / 2) + hillScroll;

    stack.loadIdentity();
    stack.rotateYawPitchRoll(yaw, pitch, roll);
    stack.translate(0, 0, -depth);
    device->setTransform(transform::World, stack.top());

    bind(skyTexture);
    device->setRenderState(rs::AlphaBlendEnable, 0);
    device->setRenderState(rs::FogEnable, 0);
    device->drawPrimitiveUP(Primitive::TriangleStrip, 2, sky, sizeof(WorldVertex));
    device->setRenderState(rs::FogEnable, 1);
    device->setRenderState(rs::AlphaBlendEnable, 1);

    device->setRenderState(rs::FogEnd, floatBits(80.0f));
    const uint32_t savedAddress = device->getTextureStageState(0, tss::AddressU);
    // v reaches 0.8 plus hillScroll, so it passes 1 and the texture has to repeat.
    device->setTextureStageState(0, tss::AddressU, address::Wrap);
    device->setTextureStageState(0, tss::AddressV, address::Wrap);
    bind(hillTexture);
    device->drawPrimitiveUP(Primitive::TriangleStrip, 8, hill, sizeof(WorldVertex));
    device->setTextureStageState(0, tss::AddressU, savedAddress);
    device->setTextureStageState(0, tss::AddressV, savedAddress);

    device->setTextureStageState(0, tss::ColorOp, top::Modulate);
    bind(treeTexture);
    device->setRenderState(rs::FogEnd, floatBits(85.0f));
    for (const Tree& t : trees) {
        stack.push();
        // This circle's centre is 7 lower and 2 farther than the hill's, which sinks the tree's
        // origin slightly below the surface.
        stack.translateLocal(t.x, 200 * std::sin(t.angle) - 50, 200 * std::cos(t.angle) - 172);
        // A tree returns small at the far end and grows as it nears: 20 degrees gives about 0.59,
        // and from 0.53 radians on the size stays at 3.3.
        const float s = 15 * std::min(t.angle - 0.31f, 0.22f);
        stack.scaleLocal(s, s, s);
        // Tilts the trunk along the circle's radius: at 30 degrees it leans 60 degrees from
        // upright.
        stack.multMatrixLocal(matrix::rotationX(kPi / 2 - t.angle));
        device->setTransform(transform::World, stack.top());
        if (treeMesh) treeMesh->drawSubset(0);
        stack.pop();
    }

    device->setTextureStageState(0, tss::ColorOp, top::Add);
    device->setRenderState(rs::ZEnable, 0);
    device->setRenderState(rs::FogEnable, 0);
    bind(glareTexture);
    device->setTransform(transform::World, matrix::identity());
    dg->setFVF(fvf::Screen);
    const Matrix view = device->getTransform(transform::View);
    const Matrix projection = device->getTransform(transform::Projection);

    // The sun seen through the inverse of the camera, then the view and the projection.
    Vec3 p{glarePoint[0], glarePoint[1], glarePoint[2]};
    // Every push above has been popped, so the top is again the scene matrix without any tree's
    // placement.
    p = matrix::transformCoord(p, matrix::inverse(stack.top()));
    p = matrix::transformCoord(p, view);
    p = matrix::transformCoord(p, projection);
    // Maps -1..1 to 20..410 across and 0..480 down, with the centre at (215, 240).
    const float gx = 195 * p.x + 215;
    const float gy = 240 * (p.y + 1);

    sprite(device, gx, gy, 80, 0xFFFFFFF8, 0.5f, 0.0f);
    if (gx > 10 && gx < 400 && gy > -10 && gy < 490) {
        // The ghosts lie on the line through sun and centre. With gx at 115, dx is 100 and they
        // fall at x 165, 235, 295 and 275.
        const float dx = 215 - gx, dy = 240 - gy;
        // One random number drives the flicker of all four ghosts. Each mask tests four bits and
        // drops its ghost when all are clear; 0x08, for example, draws only the first.
        const uint32_t r = backFieldRandom().next();
        if (r & 0x0F) sprite(device, 215 - 0.5f * dx, 240 - 0.5f * dy, 50, 0x88FFFFFF, 0.5f, 0.5f);
        if (r & 0x17) sprite(device, 215 + 0.2f * dx, 240 + 0.2f * dy, 80, 0x40FFFFFF, 0.5f, 0.5f);
        if (r & 0x33) sprite(device, 215 + 0.8f * dx, 240 + 0.8f * dy, 146, 0x40FFFFFF, 0.5f, 0.5f);
        if (r & 0x71) sprite(device, 215 + 0.6f * dx, 240 + 0.6f * dy, 106, 0x28FFFFFF, 0.0f, 0.5f);
    }
    device->setRenderState(rs::ZEnable, 1);
}
