/*
 * Animates a flat textured sheet that folds itself up along hinges and then flies off. The
 * constructor derives the mesh and its hinge axes from one half outline and uploads the vertices
 * once; after that only angles and flight values change. Call update once a frame to advance them
 * by fixed steps, and draw to rebuild the nested piece transforms from them on the matrix stack.
 * reset returns to the flat sheet and restarts the timing.
 */
#include "stage/background/BackField.h"

#include <cstring>
#include <new>

#include "core/Exception.h"
#include "core/Singleton.h"

namespace {
constexpr float kLength = 9.846154f; // 128 / 13
constexpr float kFlap = 7.242641f;   // 3 + 3 sqrt 2

struct HalfVertex {
    float x, z, u, v;
};
// The left half; vertex 41 - i mirrors vertex i.
constexpr HalfVertex kLeft[21] = {
    {-3, 0, 0.195313f, 0},          {0, 0, 0.423828f, 0},           {-3, -1.15f, 0.195313f, 0.116797f},
    {-3, -1.15f, 0.195313f, 0.146797f}, {0, 0, 0.423828f, 0},       {-3, -2.8f, 0.195313f, 0.284375f},
    {-3, -2.8f, 0.195313f, 0.284375f},  {0, 0, 0.423828f, 0},       {-3, -kFlap, 0.195313f, 0.73558f},
    {-3, -kFlap, 0.195313f, 0.73558f},  {0, 0, 0.423828f, 0},       {0, -kLength, 0.423828f, 1},
    {-3, -kFlap, 0.195313f, 0.73558f},  {0, -kLength, 0.423828f, 1}, {-3, -kLength, 0.195313f, 1},
    {-1, 0, 0.423828f, 0},          {0, 0, 0.5f, 0},                {-1, -kLength, 0.423828f, 1},
    {-1, -kLength, 0.423828f, 1},   {0, 0, 0.5f, 0},                {0, -kLength, 0.5f, 1},
};

// Pieces by angle index: first vertex and triangle count.
struct Piece {
    uint32_t first, triangles;
};
// Piece 9 - p mirrors piece p. As the mirrored vertices are stored in reverse, its first vertex is
// 42 - first - 3 * triangles: piece 3 at 9 with two triangles gives 27 for piece 6.
constexpr Piece kPieces[BackField::kPieceCount] = {
    {0, 1},  {3, 1},  {6, 1},  {9, 2},  {15, 2}, // left fold 1, 2, 3, flap, centre
    {21, 2}, {27, 2}, {33, 1}, {36, 1}, {39, 1}, // right centre, flap, fold 3, 2, 1
};

Vec3 axisOf(const float (&a)[3]) { return Vec3{a[0], a[1], a[2]}; }
} // namespace

void BackField::buildVertices(WorldVertex (&out)[kVertexCount]) {
    for (int i = 0; i < 21; ++i) {
        const HalfVertex& h = kLeft[i];
        out[i] = WorldVertex{h.x, 0.0f, h.z, 0xff000000u, h.u, h.v};
        // Mirroring x alone would flip the triangles' winding; storing them in reverse order turns
        // it back. u is mirrored too, so the texture runs on across the middle.
        out[41 - i] = WorldVertex{-h.x, 0.0f, h.z, 0xff000000u, 1.0f - h.u, h.v};
    }
}

BackField::BackField() : texture(new (std::nothrow) CTexture("./img/sch0.tex", 1, 1, 1, 0, 0, 0), true) {
    WorldVertex v[kVertexCount];
    buildVertices(v);
    auto difference = [&](float (&axis)[3], int a, int b) {
        axis[0] = v[a].x - v[b].x;
        axis[1] = v[a].y - v[b].y;
        axis[2] = v[a].z - v[b].z;
    };
    // An axis is the edge a piece shares with its inner neighbour, and it passes through the
    // origin, so a plain rotation keeps that edge in place. The order of the two vertices sets the
    // sign of the turn: axes 3 and 6 point opposite ways, while 4 and 5 point the same way.
    difference(axes[0], 2, 1);
    difference(axes[1], 5, 4);
    difference(axes[2], 8, 7);
    difference(axes[3], 10, 11);
    difference(axes[4], 19, 20);
    axes[5][0] = 0.0f;
    axes[5][1] = 0.0f;
    axes[5][2] = kLength;
    difference(axes[6], 30, 31);
    difference(axes[7], 33, 34);
    difference(axes[8], 36, 37);
    difference(axes[9], 39, 40);

    vertices = singleton<CDG>::get()->device->createVertexBuffer(sizeof v);
    if (!vertices) throw VKT::CException("error@BackField : 頂点バッファ作成失敗");
    void* memory = vertices->lock();
    if (memory) std::memcpy(memory, v, sizeof v);
    vertices->unlock();
    stack = std::make_unique<MatrixStack>();
    reset();
}

BackField::~BackField() = default;

void BackField::reset() {
    frame = 0;
    for (float& a : angles) a = 0.0f;
    flightX = flightY = flightZ = 0.0f;
    flightYaw = flightPitch = flightRoll = 0.0f;
}

void BackField::update() {
    ++frame;
    const uint32_t f = frame;
    // The limit is tested before the step, so an angle ends slightly past it: angles[2] takes 23
    // steps and stops near 2.76. The frame thresholds stagger the folds.
    if (angles[1] < 2.95f) angles[1] += 0.12f;
    if (f >= 14 && angles[8] > -2.95f) angles[8] -= 0.12f;
    if (f >= 19 && angles[0] > -3.0f) angles[0] -= 0.13f;
    if (f >= 21) {
        if (angles[2] < 2.7f) angles[2] += 0.12f;
        if (angles[3] < 1.53f) angles[3] += 0.03f;
        // Equal angles fold the two flaps symmetrically because their axes are opposed. The centre
        // halves share an axis direction, so angles[5] needs the minus sign.
        angles[6] = angles[3];
    }
    if (f >= 29 && angles[9] < 3.0f) angles[9] += 0.13f;
    if (f >= 31) {
        if (angles[7] > -2.7f) angles[7] -= 0.12f;
        if (angles[4] > -1.45f) angles[4] -= 0.04f;
        angles[5] = -angles[4];
    }
    const float ff = static_cast<float>(f);
    if (f < 40) {
        flightPitch += 0.02f;
        flightY -= 0.05f;
    } else if (f < 60) {
        flightYaw += 0.005f;
        flightPitch += 0.03f;
        flightY -= 0.02f;
    } else if (f < 80) {
        flightYaw += 0.012f;
        flightPitch += 0.003f;
        flightRoll += 0.005f;
        flightX += 0.015f;
        flightY -= 0.25f;
    } else {
        // From frame 80 the yaw, x and z steps grow with the frame number: x moves 0.3 at frame
        // 100 and 0.6 at frame 200. There is no upper limit until reset.
        flightYaw += ff * 0.00012f;
        flightPitch -= 0.01f;
        flightX += ff * 0.003f;
        flightY -= 0.4f;
        flightZ += ff * 0.002f;
    }
}

void BackField::drawPiece(const host::Matrix& flight, uint32_t first, uint32_t triangles) {
    host::Gpu* device = singleton<CDG>::get()->device;
    // The flight is applied to a pushed copy, so the fold matrix underneath stays free of it and
    // the next piece can build on it.
    stack->push();
    stack->multMatrix(flight);
    device->setTransform(host::transform::World, stack->top());
    device->drawPrimitive(host::Primitive::TriangleList, first, triangles);
    stack->pop();
}

void BackField::draw() {
    CDG* dg = singleton<CDG>::get();
    host::Gpu* device = dg->device;
    device->setRenderState(host::rs::AlphaBlendEnable, 0);
    dg->setTexture(texture);
    device->setStreamSource(vertices.get(), sizeof(WorldVertex));

    stack->loadIdentity();
    stack->rotateYawPitchRoll(flightYaw, flightPitch, flightRoll);
    stack->translate(flightX, flightY + 88.15f, flightZ);
    // Copied by value, because the same stack is cleared next and reused for the folds.
    const host::Matrix flight = stack->top();

    stack->loadIdentity();
    // 4.923077 is half of kLength and centres the sheet, which runs from z 0 to -kLength, on its
    // own origin for the flight rotation.
    stack->translate(-0.01f, 0.0f, 4.923077f);
    stack->push();
    // Each fold carries the folds drawn before it on its half.
    stack->rotateAxisLocal(axisOf(axes[4]), angles[4]);
    drawPiece(flight, kPieces[4].first, kPieces[4].triangles);
    // The centre strip is 1 wide, but the flap and folds are modelled with their hinges at x 0.
    // The shift puts them on the strip's outer edge.
    stack->translateLocal(-1.0f, 0.0f, 0.0f);
    // Runs from the flap outwards with no push in between, so the rotations accumulate. Another
    // order would detach the folds from their neighbours.
    for (int piece = 3; piece >= 0; --piece) {
        stack->rotateAxisLocal(axisOf(axes[piece]), angles[piece]);
        drawPiece(flight, kPieces[piece].first, kPieces[piece].triangles);
    }
    // Drops the left half's rotations and saves the centred base again for the right half.
    stack->pop();
    stack->push();
    stack->rotateAxisLocal(axisOf(axes[5]), angles[5]);
    drawPiece(flight, kPieces[5].first, kPieces[5].triangles);
    stack->translateLocal(1.0f, 0.0f, 0.0f);
    for (int piece = 6; piece <= 9; ++piece) {
        stack->rotateAxisLocal(axisOf(axes[piece]), angles[piece]);
        drawPiece(flight, kPieces[piece].first, kPieces[piece].triangles);
    }
    stack->pop();
    // Blending was turned off for the sheet and is left on for whatever is drawn next.
    device->setRenderState(host::rs::AlphaBlendEnable, 1);
}
