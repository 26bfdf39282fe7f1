/*
 * Moves a recycled set of props and a textured road past the viewer and draws them under one scene
 * matrix. The constructor loads the meshes and textures and copies the prop table. After that,
 * update shifts props and road by one shared speed and eases height, pitch, roll and speed toward
 * targets that nextPhase sets. draw builds its matrix from the eased values and draws opaque
 * houses, then the road, then blended trees from far to near.
 */
#include "stage/background/BackField01.h"

#include "core/Exception.h"
#include "core/Singleton.h"
#include "stage/background/Fog.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

// Fields run mesh, x, z, angle, shifted. The first 18 rows use meshes 0 to 2 and the last 6 use
// mesh 3. draw chooses texture, blending and sorting by those index ranges, so a row must stay in
// its group.
const BackField01::Prop kProps[24] = {
    {0, -3.9f, -7.0f, kHalfPi, 0}, {1, -3.7f, -2.0f, kHalfPi, 0}, {0, -3.9f, 2.0f, 0, 0},
    {2, -3.6f, 11.0f, kHalfPi, 0}, {2, -3.7f, 14.5f, kHalfPi, 0}, {1, -4.1f, 23.0f, 0, 0},
    {1, -3.2f, 26.5f, kHalfPi, 0}, {2, -3.5f, 30.0f, 0, 0},       {1, -3.6f, 37.0f, 1.0f, 0},
    {1, 3.9f, -1.0f, kHalfPi, 0},  {2, 3.6f, 4.0f, 0, 0},         {0, 3.2f, 7.0f, 0, 0},
    {1, 3.6f, 14.0f, kHalfPi, 0},  {0, 4.0f, 18.0f, 0.5f, 0},     {2, 3.8f, 27.0f, 0, 0},
    {1, 3.8f, 30.0f, kHalfPi, 0},  {1, 4.1f, 33.0f, 0, 0},        {0, 3.2f, 37.0f, kHalfPi, 0},
    {3, -2.8f, 6.0f, 0, 0},        {3, -3.0f, 19.0f, 0, 0},       {3, -3.1f, 33.0f, kHalfPi, 0},
    {3, 3.1f, -6.0f, 0, 0},        {3, 2.8f, 10.0f, 0, 0},        {3, 3.0f, 22.0f, 0, 0},
};

std::unique_ptr<CTexture> texture(const char* file) { return std::make_unique<CTexture>(file, 1, 1, 1, 0, 0, 0); }

void bind(const std::unique_ptr<CTexture>& t) { singleton<CDG>::get()->setTexture(t ? t->texture : nullptr); }

// Placement: the mesh at (x, y, z) turned by a about the y axis.
void place(MatrixStack& stack, host::Gpu* device, CMesh* mesh, float x, float y, float z, float a) {
    stack.push();
    stack.translateLocal(x, y, z);
    stack.multMatrixLocal(matrix::rotationY(a));
    device->setTransform(host::transform::World, stack.top());
    if (mesh) mesh->drawSubset(0);
    stack.pop();
}

} // namespace

BackField01::BackField01() {
    phase = 0;
    loadmesh(0, "./img/house01.x");
    loadmesh(1, "./img/house02.x");
    loadmesh(2, "./img/house03.x");
    loadmesh(3, "./img/tree01.x");
    for (int i = 0; i < 24; ++i) props[i] = kProps[i];
    ground[0] = {-10, 0, 32, 0xFFFFFFFF, 0, 0};
    ground[1] = {10, 0, 32, 0xFFFFFFFF, 1, 0};
    ground[2] = {-10, 0, -7, 0xFFFFFFFF, 0, 0};
    ground[3] = {10, 0, -7, 0xFFFFFFFF, 1, 0};
    groundScroll = 1.0f;
    houseTexture = texture("./img/bg11.tex");
    treeTexture = texture("./img/bg12.tex");
    groundTexture = texture("./img/bg10.tex");
}

BackField01::~BackField01() {
    houseTexture.reset();
    treeTexture.reset();
    groundTexture.reset();
    for (auto& m : meshes) m.reset();
}

void BackField01::loadmesh(uint32_t slot, const char* file) {
    std::unique_ptr<CMesh> loaded;
    if (CMesh::loadFromX(file, meshflag::Managed, singleton<CDG>::get()->device, loaded) != CMesh::kOk)
        throw VKT::CException("error@BackField01 : loadmesh");
    loaded->optimize(meshflag::OptimizeAttrSort, meshes[slot]);
}

void BackField01::setup(Fog* fog) {
    singleton<CDG>::get()->clearColour = 0xFFF8FFFF;
    fog->setColor(0xFFF8FFFF);
    fog->setRange(10, 25, 1);
}

void BackField01::update(int) {
    for (Prop& p : props) {
        // The road spans 39 units of z over 2.05 texture lengths, about 19 units each, so this
        // factor keeps the props in step with groundScroll.
        p.z = p.z - speed * 19.0f;
        if (p.z < -9.0f) {
            // Adding a fixed 48 keeps the spacing between props: -9.1 becomes 38.9, past the
            // road's far edge at 32.
            p.z = p.z + 48.0f;
            // In phase 3 a prop moves sideways only as it wraps, so the jump happens at the far
            // end, and shifted limits it to once. An x of 3.9 becomes 2 * 0.6 + 3 = 4.2 and 3.2
            // becomes 2.8.
            if (phase == 3 && p.shifted != 3) {
                p.shifted = 3;
                if (p.x > 0) p.x = 2 * (p.x - 3.3f) + 3.0f;
                else p.x = 2 * (p.x + 3.3f) - 3.0f;
            }
        }
    }
    groundScroll = groundScroll - speed;
    if (groundScroll < 0) groundScroll = groundScroll + 1.0f;
    // Each call closes 2.5% of the gap: from 94 toward 91 the first step gives 93.925. Speed is
    // eased last, so props and road have already moved by the same value.
    height = height + (targetHeight - height) * 0.025f;
    pitch = pitch + (targetPitch - pitch) * 0.02f;
    roll = roll + (targetRoll - roll) * 0.02f;
    speed = speed + (targetSpeed - speed) * 0.05f;
}

// Sets targets only; update does the moving. A target that a case does not name keeps its earlier
// value, so phase 8 still runs at phase 7's speed.
void BackField01::nextPhase() {
    ++phase;
    switch (phase) {
    case 1: targetRoll = 0.15f; break;
    case 2: targetRoll = -0.15f, targetSpeed = 0.01f; break;
    case 3: targetHeight = 91, targetPitch = 1.0f, targetRoll = 0, targetSpeed = 0.013f; break;
    case 4: targetRoll = -0.2f; break;
    case 5: targetRoll = 0.2f, targetSpeed = 0.011f; break;
    case 6: targetHeight = 93, targetPitch = 1.1f, targetRoll = 0, targetSpeed = 0.006f; break;
    case 7: targetHeight = 89, targetPitch = 0.8f, targetSpeed = 0.014f; break;
    case 8: targetHeight = 90, targetPitch = 0.9f; break;
    default: break;
    }
}

void BackField01::draw(MatrixStack& stack) {
    using namespace host;
    CDG* dg = singleton<CDG>::get();
    Gpu* device = dg->device;
    dg->setFVF(fvf::World);
    device->setRenderState(rs::CullMode, cull::CounterClockwise);
    device->setRenderState(rs::AlphaBlendEnable, 0);
    device->setTextureStageState(0, tss::ColorOp, top::Modulate);

    stack.loadIdentity();
    stack.rotateYawPitchRoll(-0.4f * roll, pitch, roll);
    stack.translate(0.12f, height, 0);

    bind(houseTexture);
    for (int i = 0; i < 18; ++i)
        place(stack, device, meshes[props[i].mesh].get(), props[i].x, 0, props[i].z, props[i].angle);

    bind(groundTexture);
    device->setTextureStageState(0, tss::AddressU, address::Wrap);
    device->setTextureStageState(0, tss::AddressV, address::Wrap);
    ground[0].v = ground[1].v = groundScroll;
    ground[2].v = ground[3].v = groundScroll + 2.05f;
    // place left the last house's matrix on the device, since its pop restores only the stack.
    device->setTransform(transform::World, stack.top());
    device->drawPrimitiveUP(Primitive::TriangleStrip, 2, ground, sizeof(WorldVertex));
    device->setTextureStageState(0, tss::AddressU, address::Border);
    device->setTextureStageState(0, tss::AddressV, address::Border);

    // Back to front; equal depths keep index order.
    int order[6];
    bool taken[6] = {};
    // Selection sort on z, largest first, because a blended tree must be drawn after whatever
    // stands behind it. The starting depths 6, 19, 33, -6, 10, 22 give props 20, 23, 19, 22, 18,
    // 21.
    for (int pass = 0; pass < 6; ++pass) {
        float best = -100.0f;
        int pick = -1;
        for (int t = 0; t < 6; ++t)
            if (!taken[t] && props[18 + t].z > best) best = props[18 + t].z, pick = t;
        // Without this fallback pick would stay -1 and index outside taken.
        if (pick < 0) // every remaining tree lies at or below the start value
            for (int t = 0; t < 6 && pick < 0; ++t)
                if (!taken[t]) pick = t;
        taken[pick] = true;
        order[pass] = 18 + pick;
    }
    bind(treeTexture);
    device->setRenderState(rs::AlphaBlendEnable, 1);
    for (int i : order) place(stack, device, meshes[3].get(), props[i].x, -0.1f, props[i].z, props[i].angle);

    device->setTextureStageState(0, tss::ColorOp, top::Add);
    device->setRenderState(rs::CullMode, cull::None);
}
