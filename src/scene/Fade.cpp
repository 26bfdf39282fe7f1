/*
 * Covers the screen with one coloured quad whose alpha follows a frame counter. fadeIn or fadeOut
 * sets the counter, step lowers it, and draw turns what is left into the vertex colour. draw
 * unbinds the texture even when the cover is clear.
 */
#include "scene/Fade.h"

#include "core/Singleton.h"

CQuadBase::CQuadBase() {
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i] = ScreenVertex{corners[i][0], corners[i][1], 0.0f, 1.0f, 0xff000000u, corners[i][0], corners[i][1]};
    }
}

CFade::CFade() {
    vertices[1].x = vertices[3].x = 640.0f;
    vertices[2].y = vertices[3].y = 480.0f;
}

void CFade::fadeIn(int32_t n, uint32_t m) {
    direction = 0;
    counter = n;
    frames = n;
    mode = m;
}

void CFade::fadeOut(int32_t n, uint32_t m) {
    direction = 1;
    counter = n;
    frames = n;
    mode = m;
}

void CFade::step() {
    if (counter > 0) --counter;
}

// With 15 of 60 frames left, 15 * 255 / 60 is 63: a fade in covers with 63, a fade out with 192.
// The 64-bit product keeps long fades from overflowing.
int32_t CFade::alpha() const {
    // A zero-length fade is already complete: nothing in, full cover out.
    int32_t part = frames > 0 ? static_cast<int32_t>(static_cast<int64_t>(counter) * 255 / frames) : 0;
    if (direction == 0) return part > 255 ? 255 : part;
    return 255 - part;
}

void CFade::draw() {
    CDG* dg = singleton<CDG>::get();
    dg->setTexture(static_cast<host::Texture*>(nullptr));
    const int32_t a = alpha();
    if (a <= 0) return;
    const uint32_t c = mode > 1 ? 255u : 0u;
    const uint32_t colour = (static_cast<uint32_t>(a > 255 ? 255 : a) << 24) | c << 16 | c << 8 | c;
    for (ScreenVertex& v : vertices) v.diffuse = colour;
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, vertices, sizeof(ScreenVertex));
}
