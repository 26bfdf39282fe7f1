// Corner placement shared by the sprite builders. A sprite is six vertices: 0 top-left,
// 1 bottom-left, 2 top-right, 3 a copy of 1, 4 bottom-right, 5 a copy of 2.
#pragma once
#include <cstdint>

#include "core/FixedPoint.h"
#include "platform/DG.h"

namespace quad {

// Copies corner 1 to 3 and 2 to 5 once the corners are complete.
inline void close(ScreenVertex* q) {
    q[3] = q[1];
    q[5] = q[2];
}

inline void setCorner(ScreenVertex& v, float x, float y) {
    v.x = x;
    v.y = y;
}

// An upright rectangle.
inline void rect(ScreenVertex* q, float x0, float y0, float x1, float y1) {
    setCorner(q[0], x0, y0);
    setCorner(q[1], x0, y1);
    setCorner(q[2], x1, y0);
    setCorner(q[4], x1, y1);
    close(q);
}

// An upright square of half size s centred on (x, y).
inline void square(ScreenVertex* q, float x, float y, float s) { rect(q, x - s, y - s, x + s, y + s); }

// A quad of corner radius r turned to step angle a: corners at (x, y) + r (sin b, cos b) for
// b = a + offsets (vertices 0, 1, 2, 4); a square takes the offsets -384, -128, 384, 128.
inline void turnedBy(ScreenVertex* q, const SinTable& sine, float x, float y, float r, int32_t a,
                     const int32_t (&offsets)[4]) {
    static constexpr int corner[4] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        const int32_t b = static_cast<int32_t>((static_cast<uint32_t>(a) + static_cast<uint32_t>(offsets[i])) & 1023u);
        setCorner(q[corner[i]], x + r * static_cast<float>(sine.sine(b)) / 256.0f,
                  y + r * static_cast<float>(sine.cosine(b)) / 256.0f);
    }
    close(q);
}

inline void turned(ScreenVertex* q, const SinTable& sine, float x, float y, float r, int32_t a) {
    static constexpr int32_t square[4] = {-384, -128, 384, 128};
    turnedBy(q, sine, x, y, r, a, square);
}

// Texture coordinates of corners 0, 1, 2 and 4.
inline void cell(ScreenVertex* q, float u0, float v0, float u1, float v1) {
    q[0].u = u0, q[0].v = v0;
    q[1].u = u0, q[1].v = v1;
    q[2].u = u1, q[2].v = v0;
    q[4].u = u1, q[4].v = v1;
}

inline void colour(ScreenVertex* q, uint32_t c) { q[0].diffuse = q[1].diffuse = q[2].diffuse = q[4].diffuse = c; }

// The whole pixel of a 24.8 value, for values anywhere a script may put them.
constexpr int32_t whole64(int64_t v) { return static_cast<int32_t>(v >= 0 ? (v + 128) >> 8 : (v + 127) >> 8); }
inline float pixel(int32_t v) { return static_cast<float>(whole64(v)); }

} // namespace quad
