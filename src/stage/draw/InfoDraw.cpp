// The bosses' life bars and names on the in-play display.
#include <algorithm>
#include <cstring>

#include "core/Singleton.h"
#include "platform/ViewText.h"
#include "stage/actors/BossData.h"
#include "stage/actors/Enemy.h"
#include "stage/draw/HudQuad.h"

namespace {
// The bar's frame: background, top, bottom, left and right edges, then the fill, in the display's
// vertex order (top-left, top-right, bottom-left, top-right, bottom-right, bottom-left).
constexpr uint32_t kBarColours[6][6] = {
    {0x60101010, 0x60101010, 0x60101010, 0x60101010, 0x60101010, 0x60101010},
    {0xffffffff, 0xffefefef, 0xffffffff, 0xffefefef, 0xffefefef, 0xffffffff},
    {0xffadadad, 0xff9d9d9d, 0xffadadad, 0xff9d9d9d, 0xff9d9d9d, 0xffadadad},
    {0xffffffff, 0xff9d9d9d, 0xffffffff, 0xff9d9d9d, 0xff9d9d9d, 0xffffffff},
    {0xffffffff, 0xff9d9d9d, 0xffffffff, 0xff9d9d9d, 0xff9d9d9d, 0xffffffff},
    {0xc0ff5048, 0xc0ff5048, 0xc0ff5048, 0xc0ff5048, 0xc0ff5048, 0xc0ff5048},
};

void barQuad(ScreenVertex* v, int index, float x0, float y0, float x1, float y1) {
    hudquad::put(v, x0, y0, x1, y1, 0, 0, 0, 0, 0);
    // Replaces the placeholder colour 0 from put; index selects a table row and must be 0 to 5.
    for (int i = 0; i < 6; ++i) v[i].diffuse = kBarColours[index][i];
}

const char* bossName(uint16_t group) {
    switch (group) {
    case 1: return "Calete";
    case 2: return "Catherine";
    case 3: return "Synlie";
    case 4: return "Ckirt";
    case 5: return "Dyana";
    case 6: return "? ? ?";
    default: return "error! undefined";
    }
}
} // namespace

// Draws the life bar only while the boss has a body, but prints the name either way. The bar is
// one batch of coloured quads, with the slot moving it down 20 pixels a step.
void BossData::drawInfo(const Boss& b) const {
    if (b.body) {
        const float k = 20.0f * static_cast<float>(b.slot);
        ScreenVertex v[36];
        barQuad(v, 0, 38, 32 + k, 392, 46 + k);
        barQuad(v + 6, 1, 40, 32 + k, 390, 34 + k);
        barQuad(v + 12, 2, 40, 44 + k, 390, 46 + k);
        barQuad(v + 18, 3, 38, 32 + k, 40, 46 + k);
        barQuad(v + 24, 4, 390, 32 + k, 392, 46 + k);
        // Five frame quads make ten triangles. The fill is the last quad, so it can be left out by
        // count alone, without sending its unwritten vertices.
        uint32_t triangles = 10;
        // Guards the division below.
        if (b.body->maxLife != 0) {
            // The share of life in pixels of the 350 wide interior: 300 of 1200 gives 87.5.
            const float share = static_cast<float>(static_cast<uint32_t>(b.body->life)) /
                                static_cast<float>(b.body->maxLife) * 350.0f;
            // barGrowth caps the width, so at 50 that same bar stops at 50 pixels until the cap
            // rises.
            barQuad(v + 30, 5, 40, 34 + k, 40 + std::min(share, barGrowth), 44 + k);
            triangles = 12;
        }
        CDG* dg = singleton<CDG>::get();
        // With no texture bound, the vertex colours alone make the picture.
        dg->setTexture(static_cast<host::Texture*>(nullptr));
        dg->device->drawPrimitiveUP(host::Primitive::TriangleList, triangles, v, sizeof(ScreenVertex));
    }
    const char* name = bossName(group());
    CViewText& text = *singleton<CViewText>::get();
    text.cellWidth = 18, text.cellHeight = 36, text.spacing = -4.0f;
    text.setColor(0xff203048);
    // Centres the name on 215, the middle of the bar. A character advances 18 - 4 = 14 pixels, so
    // each moves the start left by 7: six letters begin at 173.
    text.print(name, 215.0f - 7.0f * static_cast<float>(std::strlen(name)), 22);
}
