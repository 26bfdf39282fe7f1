// The quads the in-play display writes itself: vertices top-left, top-right, bottom-left,
// top-right, bottom-right, bottom-left, all at z 0 and rhw 1.
#pragma once
#include <cstdint>

#include "platform/DG.h"

namespace hudquad {

inline void put(ScreenVertex* v, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                uint32_t colour) {
    const ScreenVertex tl{x0, y0, 0, 1, colour, u0, v0}, tr{x1, y0, 0, 1, colour, u1, v0};
    const ScreenVertex bl{x0, y1, 0, 1, colour, u0, v1}, br{x1, y1, 0, 1, colour, u1, v1};
    v[0] = tl, v[1] = tr, v[2] = bl, v[3] = tr, v[4] = br, v[5] = bl;
}

// In texels of a 512 x 512 sheet.
inline void texels(ScreenVertex* v, float x0, float y0, float x1, float y1, float tx0, float ty0, float tx1,
                   float ty1, uint32_t colour = 0xff000000u) {
    put(v, x0, y0, x1, y1, tx0 / 512.0f, ty0 / 512.0f, tx1 / 512.0f, ty1 / 512.0f, colour);
}

// A quad whose left and right edges take different colours.
inline void gradient(ScreenVertex* v, float x0, float y0, float x1, float y1, float u, float tv, uint32_t left,
                     uint32_t right) {
    put(v, x0, y0, x1, y1, u, tv, u, tv, left);
    v[1].diffuse = v[3].diffuse = v[4].diffuse = right;
}

} // namespace hudquad
