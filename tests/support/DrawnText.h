// Reads back what the bitmap font drew on the headless device: each print as its text, position and
// colour, decoded from the glyph cells of its quads.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/Texture.h"
#include "platform/ViewText.h"

namespace drawntext {

struct Text {
    float x, y;
    uint32_t colour;
    std::string text;
};

inline host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }

inline void forget() {
    gpu().draws.clear();
    gpu().records.clear();
}

inline std::vector<Text> texts() {
    const host::Texture* font = singleton<CViewText>::get()->font->texture;
    std::vector<Text> out;
    for (const auto& d : gpu().draws) {
        if (d.texture != font || d.type != host::Primitive::TriangleList || d.stride != sizeof(ScreenVertex)) continue;
        Text t{0, 0, 0, ""};
        for (size_t q = 0; q * 6 < d.vertexCount; ++q) {
            const ScreenVertex v = d.vertex<ScreenVertex>(q * 6);
            if (q == 0) t = Text{v.x, v.y, v.diffuse, ""};
            const int glyph = static_cast<int>(std::lround(v.u / 0.0625f)) + 16 * static_cast<int>(std::lround(v.v / 0.125f));
            t.text += static_cast<char>(glyph + 32);
        }
        out.push_back(t);
    }
    return out;
}

// The first print at (x, y), or an empty text.
inline Text at(float x, float y) {
    for (const Text& t : texts())
        if (t.x == x && t.y == y) return t;
    return Text{x, y, 0, ""};
}

} // namespace drawntext
