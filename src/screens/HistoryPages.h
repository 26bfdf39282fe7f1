// What the records viewer's pages share: the sounds they play, the cancel test, the cursor bar and
// the help lines' colours.
#pragma once
#include <cstdint>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "screens/MenuInput.h"

namespace historypage {

constexpr uint32_t kSoundSelect = 20;
constexpr uint32_t kSoundDecide = 23;
constexpr uint32_t kSoundCancel = 26;

constexpr uint32_t kHelpTop = 0xFFFFFFFF;
constexpr uint32_t kHelpBottom = 0xFFFFA0DD;
constexpr uint32_t kBarTop = 0x18FFFFFF;
constexpr uint32_t kBarBottom = 0x30FFFFFF;

inline void sound(uint32_t id) { singleton<CSoundEffectTable>::get()->play(id, false); }

inline bool cancel(uint32_t word) {
    return (word & (InputBits::SubShot | InputBits::Bomb)) || menuinput::escapeDown();
}

inline void drawQuad(CDG* dg, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
    const ScreenVertex quad[4] = {
        {x0, y0, 0.0f, 1.0f, top, 0.0f, 0.0f},
        {x1, y0, 0.0f, 1.0f, top, 1.0f, 0.0f},
        {x0, y1, 0.0f, 1.0f, bottom, 0.0f, 1.0f},
        {x1, y1, 0.0f, 1.0f, bottom, 1.0f, 1.0f},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}

// The untextured cursor bar, added over the page, then the usual blend again.
inline void drawBar(float x0, float y0, float x1, float y1, uint32_t top = kBarTop, uint32_t bottom = kBarBottom) {
    CDG* dg = singleton<CDG>::get();
    dg->setTexture(static_cast<host::Texture*>(nullptr));
    dg->device->setRenderState(host::rs::SrcBlend, host::blend::SrcAlpha);
    dg->device->setRenderState(host::rs::DestBlend, host::blend::One);
    drawQuad(dg, x0, y0, x1, y1, top, bottom);
    dg->device->setRenderState(host::rs::SrcBlend, host::blend::SrcAlpha);
    dg->device->setRenderState(host::rs::DestBlend, host::blend::InvSrcAlpha);
}

// Rows slide in from alternate sides during the first 30 frames of a page.
inline float slideX(uint32_t pageFrame, int32_t row, int32_t step) {
    if (pageFrame >= 30) return 32.0f;
    const int32_t offset = step * (30 - static_cast<int32_t>(pageFrame));
    return static_cast<float>((row & 1) ? 32 + offset : 32 - offset);
}

} // namespace historypage
