/*
 * Draws the play screen's information display from a Frame of borrowed pointers and counters. The
 * panels, gauges and icons are gathered into one vertex list and drawn first, followed by the boss
 * information, score and texts, and at the end by the stage time and the rate multiplier from a
 * second texture. The two builders fill a fixed 36 vertices, six quads of two triangles, and leave
 * the drawing to draw.
 */
#include "stage/Hud.h"

#include <cstdio>

#include "core/Singleton.h"
#include "platform/ViewText.h"
#include "stage/actors/Player.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/actors/StageStatistics.h"
#include "stage/draw/HudQuad.h"
#include "stage/draw/WeaponSelector.h"


namespace hud {
namespace {

// count is in vertices and the device wants triangles, hence the division; an empty list makes no
// call.
void drawList(ScreenVertex* vertices, uint32_t count) {
    if (count == 0) return;
    singleton<CDG>::get()->device->drawPrimitiveUP(host::Primitive::TriangleList, count / 3, vertices, sizeof(ScreenVertex));
}

// Digit glyphs of t05.
void digitQuad(ScreenVertex* v, float x0, float y0, float x1, float y1, uint32_t d, uint32_t colour) {
    // The sheet has five digits to a row: 7 is column 2 of row 1, which gives u 0.4 and v 0.4.
    const float u0 = 0.2f * static_cast<float>(d % 5), v0 = 0.4f * static_cast<float>(d / 5);
    hudquad::put(v, x0, y0, x1, y1, u0, v0, u0 + 0.2f, v0 + 0.4f, colour);
}
void blankQuad(ScreenVertex* v, float x0, float y0, float x1, float y1, uint32_t colour) {
    hudquad::put(v, x0, y0, x1, y1, 0.3f, 0.85f, 0.4f, 0.95f, colour);
}
constexpr uint32_t kDigitColour = 0xff107030;

void printTime(CViewText& text, uint32_t frames, float x, float y) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%4u.%02u", frames / 60, (frames % 60) * 100 / 60);
    text.print(buffer, x, y);
}

} // namespace

// q needs room for 36 vertices. For 4530 frames the slots are a blank, 7, 5, the separator, 5 and
// 0. Only the last three digits of the seconds are shown, so 1000 seconds read as 000 with the
// leading places blanked by value, not by digit: none is blank there.
void buildStageTime(uint32_t stageFrames, ScreenVertex* q) {
    const uint32_t seconds = stageFrames / 60, hundredths = (stageFrames % 60) * 100 / 60;
    const uint32_t secondDigits[3] = {(seconds / 100) % 10, (seconds / 10) % 10, seconds % 10};
    for (uint32_t i = 0; i < 3; ++i) {
        const float x = 472.0f + 18.0f * static_cast<float>(i);
        const bool leadingZero = (i == 0 && seconds < 100) || (i == 1 && seconds < 10);
        // A suppressed zero still writes its six vertices, so the list length stays the same for
        // every time.
        if (leadingZero)
            blankQuad(q + 6 * i, x, 11, x + 22, 44, kDigitColour);
        else
            digitQuad(q + 6 * i, x, 11, x + 22, 44, secondDigits[i], kDigitColour);
    }
    hudquad::put(q + 18, 526, 15, 548, 48, 0, 0.8f, 0.25f, 1.0f, kDigitColour);
    const uint32_t hundredthDigits[2] = {hundredths / 10, hundredths % 10};
    for (uint32_t i = 4; i < 6; ++i) {
        const float x = 472.0f + 18.0f * static_cast<float>(i) - 4.0f;
        digitQuad(q + 6 * i, x, 11, x + 22, 44, hundredthDigits[i - 4], kDigitColour);
    }
}

// Fills the slots from the right and returns the slot of the times sign. For 120 there are 3
// digits and k is 2: slots 5, 4 and 3 get 0, 2 and 1, slot 2 the sign, and slots 1 and 0 are
// blank. Zero counts as one digit, so k lies between 0 and 4.
int buildMultiplier(uint32_t m, ScreenVertex* q) {
    if (m > 99999) m = 99999; // six slots hold the times sign and five digits
    int digits = 1;
    for (uint32_t v = m; v >= 10; v /= 10) ++digits;
    const int k = 5 - digits;
    uint32_t rest = m;
    for (int i = 5; i >= 0; --i) {
        const float x = 454.0f + 24.0f * static_cast<float>(i);
        if (i > k) {
            digitQuad(q + 6 * i, x, 286, x + 30, 332, rest % 10, kDigitColour);
            rest /= 10;
        } else if (i == k) {
            hudquad::put(q + 6 * i, x, 291, x + 30, 327, 0.65f, 0.8f, 0.95f, 1.0f, kDigitColour);
        } else {
            blankQuad(q + 6 * i, x, 286, x + 30, 332, kDigitColour);
        }
    }
    return k;
}

// status, player and weaponSelector must be set, as they are used without a test; bossTypes and
// statistics may be null. The vertices buffer belongs to the caller and has to hold all the quads
// of the first list.
void draw(const Frame& f, ScreenVertex* vertices) {
    CDG* dg = singleton<CDG>::get();
    const PlayerStatus& status = *f.status;
    const Player& player = *f.player;

    // Panels, gauges and icons: one call, later quads over earlier ones.
    dg->setTexture(f.infoTexture);
    uint32_t count = 0;
    hudquad::texels(vertices + count, 0, 0, 20, 480, 0, 0, 20, 480), count += 6;
    hudquad::texels(vertices + count, 429, 230, 626, 396, 250, 0, 446, 166), count += 6;
    status.rate.draw(vertices, count);
    status.magicGauge.draw(vertices, count);
    f.weaponSelector->draw(status.subWeapon, vertices, count);
    float px = 256, py = 256; // calm
    // The order sets the priority: a death picture wins over a bomb, and a bomb over a graze.
    if (player.deathTimer > 0)
        px = 256, py = 384;
    else if (player.bombTimer > 0)
        px = 384, py = 384;
    else if (f.grazeTimer > 0)
        px = 384, py = 256;
    hudquad::texels(vertices + count, 435, 46, 618, 228, px, py, px + 128, py + 128), count += 6;
    hudquad::texels(vertices + count, 410, 0, 640, 480, 20, 0, 250, 480), count += 6;
    status.magicGauge.drawIndicator(vertices, count);
    status.lives.draw(vertices, count);
    status.bombStock.buildIcons(vertices, count);
    drawList(vertices, count);

    bool bossAlive = false;
    if (f.bossTypes)
        for (const Boss* b = f.bosses; b; b = b->next) {
            bossAlive = true;
            // A boss whose type lies outside the table draws nothing but still counts as alive for
            // the text colour below.
            if (b->type < f.bossTypes->size()) (*f.bossTypes)[b->type]->drawInfo(*b);
        }
    status.scoreCounter.draw();

    CViewText& text = *singleton<CViewText>::get();
    if (f.lostTimeTimer != 0) {
        uint32_t colour;
        if (bossAlive)
            colour = 0xc0800000;
        else if (f.enemyLimit != 128) // the wait for few enemies still runs: red blinking
            colour = (f.stageFrames & 4) ? 0xc0ff0000 : 0xc0000000;
        else // the wait is over: blue blinking
            colour = (f.lostTimeTimer & 2) ? 0xff0000d0 : 0xff6060f0;
        text.setColor(colour);
        text.cellWidth = 13, text.cellHeight = 20, text.spacing = -1;
        text.print("TimeLoss", 170, 65);
        text.cellWidth = 30, text.cellHeight = 30, text.spacing = -5;
        printTime(text, f.shownLostTime, 105, 85);
    }

    if (f.debug) {
        static const char* const labels[8] = {"MyBlt", "Enemy", "Bullet", "Laser", "Item", "Effect", "Boss", "Bomb"};
        text.setColor(0xc0202050);
        text.cellWidth = 12, text.cellHeight = 16, text.spacing = -2;
        for (int i = 0; i < 8; ++i) {
            const float y = 100.0f + 20.0f * static_cast<float>(i);
            text.print(labels[i], 10, y);
            text.printNumber(static_cast<int32_t>(f.counts[i]), 130, y);
        }
        text.setColor(0xc0502030);
        if (f.statistics) f.statistics->drawDebug();
    }

    // Stage time and multiplier from the digit sheet.
    dg->setTexture(f.digitTexture);
    ScreenVertex digits[36];
    buildStageTime(f.stageFrames, digits);
    drawList(digits, 36);
    const int k = buildMultiplier(status.rate.multiplier(), digits);
    drawList(digits, 36);
    if (f.popScale > 1.0f) {
        // 46 is the height of a digit quad. At scale 1.5 s is 23: the top rises by 16.1 and the
        // bottom sinks by 6.9, giving 69, which is 46 * 1.5.
        const float s = (f.popScale - 1.0f) * 46.0f;
        const uint32_t colour = f.popDelta < 0 ? 0x70ff0000u : f.popDelta <= 1 ? 0x70107030u : 0x702050ffu;
        ScreenVertex* pop = digits + 6 * k;
        // Leaves out the blank slots: with k = 2 it takes 24 vertices, the sign and three digits.
        const uint32_t n = static_cast<uint32_t>(6 * (6 - k));
        for (uint32_t i = 0; i < n; ++i) {
            ScreenVertex& v = pop[i];
            // 604 is the right edge of the last slot, so the enlarged copy grows to the left from
            // there.
            v.x = (v.x - 604.0f) * f.popScale + 604.0f;
            // Corners 0, 1 and 3 are top corners of their quad, 2, 4 and 5 bottom ones.
            const uint32_t corner = i % 6;
            if (corner == 0 || corner == 1 || corner == 3)
                v.y -= 0.7f * s;
            else
                v.y += 0.3f * s;
            v.diffuse = colour;
        }
        drawList(pop, n);
    }
}

} // namespace hud
