/*
 * Animates two textured quads held in one array of twelve vertices. The constructor fixes the
 * texture coordinates, load places the corners and rewinds the clock, and each update then shifts
 * the corners in place, so the positions are the sum of all steps since load. Nothing is drawn
 * before kFirstFrame, after length, or without a texture.
 */
#include "screens/StageTitle.h"

#include <cstdio>
#include <new>

#include "core/Singleton.h"

namespace {
// Triangle-list order of a quad's corners: two triangles over (top left, top right, bottom left) and
// (bottom left, top right, bottom right). Corner bits: 1 right, 2 bottom.
constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
} // namespace

CStageTitle::CStageTitle() {
    for (int quad = 0; quad < 2; ++quad) {
        const float v0 = quad == 0 ? 0.0f : 0.5f;
        for (int i = 0; i < 6; ++i) {
            ScreenVertex& v = vertices[quad * 6 + i];
            v = ScreenVertex{0.0f, 0.0f, 0.0f, 1.0f, 0u, (kCorners[i] & 1) ? 1.0f : 0.0f,
                             v0 + ((kCorners[i] & 2) ? 0.5f : 0.0f)};
        }
    }
}

void CStageTitle::setQuad(int quad, float x0, float x1, float y0, float y1) {
    for (int i = 0; i < 6; ++i) {
        ScreenVertex& v = vertices[quad * 6 + i];
        v.x = (kCorners[i] & 1) ? x1 : x0;
        v.y = (kCorners[i] & 2) ? y1 : y0;
    }
}

void CStageTitle::moveQuad(int quad, float left, float right, float top, float bottom) {
    for (int i = 0; i < 6; ++i) {
        ScreenVertex& v = vertices[quad * 6 + i];
        v.x += (kCorners[i] & 1) ? right : left;
        v.y += (kCorners[i] & 2) ? bottom : top;
    }
}

void CStageTitle::load(uint16_t stage) {
    setQuad(0, 40, 180, 180, 220);
    setQuad(1, 160, 400, 230, 290);
    speed = 3.0f;
    colour = 0;
    for (ScreenVertex& v : vertices) v.diffuse = colour;
    frame = 0;
    char path[32];
    std::snprintf(path, sizeof path, "./img/sttl%d.tex", stage);
    texture = smart_ptr<CTexture>(new (std::nothrow) CTexture(path, 1, 1, 1, 0, 0, 0), true);
}

void CStageTitle::update() {
    ++frame;
    if (frame < kFirstFrame || frame > length) return;
    // The vertices take the colour before this frame's step: the first drawn frame is transparent.
    for (ScreenVertex& v : vertices) v.diffuse = colour;
    // Falls from 3.0 to the floor of 0.1 in 42 steps, so the strips rush in and then creep, the
    // upper one rightwards and the lower one leftwards.
    speed -= 0.07f;
    if (speed < 0.1f) speed = 0.1f;
    moveQuad(0, speed, speed, 0, 0);
    moveQuad(1, -speed, -speed, 0, 0);
    // Cannot wrap below zero: the check above leaves only frames from 80 up to length. With length
    // 250 the stretch covers frames 218 to 250.
    const uint32_t stretchFrom = length - 33;
    uint32_t alpha = colour >> 24;
    if (frame > stretchFrom) {
        // The 40 pixel strip loses 1.2 pixels of height per frame, 39.6 over 33 frames, so it ends
        // almost flat without turning over.
        moveQuad(0, -4, 4, 0.6f, -0.6f);
        moveQuad(1, -4, 4, 0.75f, -0.75f);
        alpha = alpha >= 8 ? alpha - 8 : 0;
    } else if (frame < stretchFrom && alpha < 0xf8) {
        // Rises by 4 from 0 and stops at 0xf8 after 62 frames; steps of 8 then bring it to 0 in
        // 31.
        alpha += 4;
    }
    colour = alpha << 24;
}

void CStageTitle::draw() {
    if (frame < kFirstFrame || frame > length || texture.isNull()) return;
    CDG* dg = singleton<CDG>::get();
    dg->setTexture(texture);
    dg->device->drawPrimitiveUP(host::Primitive::TriangleList, 4, vertices, sizeof(ScreenVertex));
}
