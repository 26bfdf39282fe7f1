/*
 * Plays a timed logo animation driven by one frame counter, then moves to the title scene. update
 * advances the counter and the fade, and draw works out every position and alpha from the counter
 * alone, so drawing changes no animation state. Two strips drift in opposite directions while a
 * third band swells, fades and leaves a still copy in the middle. A press from the button mask
 * skips straight to the title.
 */
#include "screens/LogoScene.h"

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "scene/SceneManager.h"
#include "screens/SceneId.h"

namespace {
// Bands of the logo texture, by v.
constexpr float kBandA[2] = {0.0f, 0.3f};
constexpr float kBandB[2] = {0.3f, 0.6f};
constexpr float kBandC[2] = {0.6f, 1.0f};

// These carry no alpha; argb puts it on top.
constexpr uint32_t kLight = 0xffc8d8, kMid = 0xbf8898, kDark = 0x7f4050;

uint32_t argb(uint32_t alpha, uint32_t rgb) { return (alpha & 0xffu) << 24 | (rgb & 0xffffffu); }

void drawQuad(CDG* dg, float x0, float y0, float x1, float y1, const float band[2], uint32_t topLeft, uint32_t topRight,
              uint32_t bottomLeft, uint32_t bottomRight) {
    const ScreenVertex quad[4] = {
        {x0, y0, 0.0f, 1.0f, topLeft, 0.0f, band[0]},
        {x1, y0, 0.0f, 1.0f, topRight, 1.0f, band[0]},
        {x0, y1, 0.0f, 1.0f, bottomLeft, 0.0f, band[1]},
        {x1, y1, 0.0f, 1.0f, bottomRight, 1.0f, band[1]},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}
} // namespace

LogoScene::LogoScene() : texture(new CTexture("./img/lg.tex", 1, 1, 1, 0, 0, 0), true) { fade.fadeIn(60, 1); }

void LogoScene::update() {
    const uint32_t pressed = singleton<CInput>::get()->getControler()->pressed;
    if (pressed & 0x1F0u) {
        getSceneManager()->changeScene(SceneTitle);
        return;
    }
    ++frame;
    fade.step();
    // The fade-in is over well before frame 180, so the exact test below is not missed. During the
    // fade-out this return holds the scene change back until the fade has ended.
    if (fade.isRunning()) return;
    if (frame == 180) fade.fadeOut(60, 2);
    if (frame >= 240) getSceneManager()->changeScene(SceneTitle);
}

void LogoScene::draw() {
    CDG* dg = singleton<CDG>::get();
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setFVF(host::fvf::Screen);
    dg->setTexture(texture);

    const float f = static_cast<float>(frame);
    const int32_t n = static_cast<int32_t>(frame);
    if (n > 10) {
        // Rises by 2 a frame from 2 to 254, then stays at 255, so it cannot overflow the 8 bits
        // argb keeps.
        uint32_t a = n - 10 < 128 ? static_cast<uint32_t>(2 * (n - 10)) : 255u;
        drawQuad(dg, 0.5f * f + 70, 155, 0.5f * f + 220, 205, kBandA, argb(a, kLight), argb(a, kMid), argb(a, kMid),
                 argb(a, kDark));
    }
    if (n > 50) {
        uint32_t a = n - 50 < 128 ? static_cast<uint32_t>(2 * (n - 50)) : 255u;
        drawQuad(dg, 450 - 0.5f * f, 275, 600 - 0.5f * f, 325, kBandB, argb(a, kLight), argb(a, kMid), argb(a, kMid),
                 argb(a, kDark));
    }
    {
        // Climbs to 252 at frame 63, drops to 128 at frame 64 as the still copy below appears, and
        // reaches 0 at frame 128. The growing quad matches the still one's size at frame 60.
        uint32_t a = n < 64 ? static_cast<uint32_t>(4 * n) : (n < 128 ? static_cast<uint32_t>(256 - 2 * n) : 0u);
        drawQuad(dg, 260 - f, 216 - 0.4f * f, 380 + f, 264 + 0.4f * f, kBandC, argb(a, kLight), argb(a, kLight),
                 argb(a, kMid), argb(a, kMid));
    }
    if (n >= 64) drawQuad(dg, 200, 192, 440, 288, kBandC, argb(255, kLight), argb(255, kLight), argb(255, kMid), argb(255, kMid));
    fade.draw();
}
