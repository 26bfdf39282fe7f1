// The vertices and textures of the nine effect kinds.
#include "core/Exception.h"
#include "core/Singleton.h"
#include "stage/actors/Effect.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/actors/World.h"
#include "stage/draw/Quad.h"
#include "platform/Texture.h"

static const SinTable sinTable;

namespace {

// The alpha byte of a colour that loses `fall` per frame of age, in 8-bit arithmetic.
constexpr uint32_t falling(uint32_t colour, uint32_t fall, uint32_t frame) {
    // Alpha 0xDA falling by 7 is 218 at frame 0 and 148 at frame 10. The mask keeps a result below
    // zero inside the alpha byte by wrapping it, so the effect's life must match its fall.
    return (((colour >> 24) - fall * frame) & 255u) << 24 | (colour & 0xFFFFFFu);
}
constexpr uint32_t withAlpha(uint32_t rgb, uint32_t alpha) { return (alpha & 255u) << 24 | (rgb & 0xFFFFFFu); }

// One upright square sprite: cell, colour, position.
void sprite(ScreenVertex* q, float x, float y, float half, float u0, float v0, float u1, float v1, uint32_t colour) {
    quad::cell(q, u0, v0, u1, v1);
    quad::colour(q, colour);
    quad::square(q, x, y, half);
}

// One square turned to step angle a, of corner radius r.
void turnedSprite(ScreenVertex* q, float x, float y, float r, int32_t a, float u0, float v0, float u1, float v1,
                  uint32_t colour) {
    quad::cell(q, u0, v0, u1, v1);
    quad::colour(q, colour);
    quad::turned(q, sinTable, x, y, r, a);
}

// The mirrored halves of the bolt sheet, chosen by the low three bits of p.
void boltCell(ScreenVertex* q, int32_t p) {
    // Bit 0 picks the left or right half of the sheet, bit 1 swaps the left and right edges, and
    // bit 2 swaps top and bottom. For example, p 0 spans u 0 to 0.5, and p 2 spans 0.5 to 0.
    const float left = static_cast<float>(((p >> 1) & 1) + (p & 1)) * 0.5f;
    const float right = static_cast<float>((p & 1) - ((p >> 1) & 1) + 1) * 0.5f;
    const float top = static_cast<float>((p >> 2) & 1);
    quad::cell(q, left, top, right, 1.0f - top);
}

} // namespace

void EffectWork::loadTexture() { texture = std::make_shared<CTexture>(textureFile, 1, 1, 1, 0, 0, 0); }

// Without a loaded texture null is bound, so the sheet of the effect drawn before does not stay in
// use.
void EffectWork::bindTexture() { singleton<CDG>::get()->setTexture(texture ? texture->texture : nullptr); }

void EffectExplosion00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    const uint32_t f = e.frame;
    // Sixteen cells in a 4 by 4 sheet, two frames each: frame 10 is the sixth cell, at u 0.25 and
    // v 0.25.
    const float u0 = static_cast<float>((f >> 1) & 3) * 0.25f, v0 = static_cast<float>(f >> 3) * 0.25f;
    uint32_t colour;
    if (e.id == effectid::kBlast)
        colour = f <= 23 ? 0xff000000u : 0xbf000000u - f * 0x08000000u;
    else
        colour = f <= 23 ? 0x80000000u : 0xe0000000u - f * 0x04000000u;
    // Grows one pixel every two frames from the parameter; the signed 64-bit sum keeps a negative
    // parameter from wrapping.
    const float half = static_cast<float>(static_cast<int64_t>(f >> 1) + e.parameter);
    sprite(q, quad::pixel(e.x), quad::pixel(e.y), half, u0, v0, u0 + 0.25f, v0 + 0.25f, colour);
    count = 6;
}

void EffectFire00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    const uint32_t f = e.frame;
    const float x = quad::pixel(e.x), y = quad::pixel(e.y);
    if (e.id == effectid::kFlamePuff) { // a flat puff, four times as wide as high
        const float h = static_cast<float>((f >> 1) + 4);
        // Each cell lasts three frames and each row twelve, so the sheet runs out after 48 frames,
        // just as the alpha below reaches 0.
        const float u0 = static_cast<float>((f / 3) & 3) * 0.25f, v0 = static_cast<float>(f / 12) * 0.25f;
        quad::cell(q, u0, v0, u0 + 0.25f, v0 + 0.25f);
        // Alpha holds at 96 through frame 24, then drops by 4 a frame.
        quad::colour(q, withAlpha(0, f <= 24 ? 4 * 24 : 4 * (48 - f)));
        quad::rect(q, x - 4 * h, y - h, x + 4 * h, y + h);
    } else {
        const bool bomb = e.id != effectid::kExplosionFlame;
        // A bomb's flame starts twice as large as an explosion's and grows twice as fast.
        float r = bomb ? static_cast<float>(12 * f + 16) : static_cast<float>(6 * f + 8);
        if (e.acceleration == 0) r *= 1.4142135f;
        const uint32_t k = bomb ? 14 : 4;
        const float u0 = static_cast<float>((f >> 1) & 3) * 0.25f, v0 = static_cast<float>(f >> 3) * 0.25f;
        quad::cell(q, u0, v0, u0 + 0.25f, v0 + 0.25f);
        // Both formulas meet at the switch: with k 14, alpha is 224 at frames 16 and 17, then
        // falls to 14 at frame 32 and 0 at frame 33.
        quad::colour(q, withAlpha(0x202020, f <= 16 ? k * 16 : k * (33 - f)));
        // Corner angles relative to the heading. The short sides span 128 steps and the long sides
        // 384, so the long side is about 2.4 times the short one.
        static constexpr int32_t oblong[4] = {-320, -192, 320, 192};
        quad::turnedBy(q, sinTable, x, y, r, e.parameter, oblong);
    }
    count = 6;
}

void EffectBurst00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    static constexpr uint32_t vanishColours[10] = {0xE08F3030, 0xE08F6828, 0xE08F8F10, 0xE0288F28, 0xE0108F8F,
                                                   0xE030308F, 0xE060208F, 0xE08F2068, 0xE08F8F8F, 0xE08F8F8F};
    const uint32_t f = e.frame;
    const float ff = static_cast<float>(f);
    float x = quad::pixel(e.x), y = quad::pixel(e.y);
    count = 6;
    switch (e.id) {
    case 1:
        // The size uses integer division, so frame 10 gives 6 + 6 = 12. Casting the parameter to
        // unsigned before the remainder keeps a negative one inside the table.
        sprite(q, x, y, static_cast<float>(f * 2 / 3 + 6), 0, 0, 0.5f, 0.5f,
               falling(vanishColours[static_cast<uint32_t>(e.parameter) % 10], 18, f));
        return;
    case 2:
        // The parameter sets the starting size: 1024 gives 2 + 2 = 4 pixels, and each frame adds 4
        // more.
        sprite(q, x, y, static_cast<float>((e.parameter >> 9) + 2) + 4 * ff, 0, 0, 0.5f, 0.5f, falling(0xFF70708F, 11, f));
        return;
    case 3: {
        const int32_t a = e.parameter & 1023;
        // The sine table is scaled by 256, so the spark travels one pixel a frame. y is subtracted
        // because screen y grows downward: angle 256 goes straight up.
        x += ff * static_cast<float>(sinTable.cosine(a)) / 256.0f;
        y -= ff * static_cast<float>(sinTable.sine(a)) / 256.0f;
        sprite(q, x, y, 3 * ff + 8, 0, 0.5f, 0.5f, 1.0f, falling(0xD0404050, 12, f));
        return;
    }
    case 4:
    case 5: {
        const float u0 = e.id == 4 ? 0.5f : 0.75f;
        // Colour 0 hides the first two frames. After that alpha follows the age from birth, so
        // frame 2 shows 180 and frame 14 shows 0.
        const uint32_t colour = f < 2 ? 0u : falling(e.id == 4 ? 0xD270308F : 0xD2705840, 15, f);
        sprite(q, x, y, e.id == 4 ? 8.0f : 6.0f, u0, 0.5f, u0 + 0.25f, 0.75f, colour);
        return;
    }
    case effectid::kGaugeReady:
        // Closes in while fading: at frame 10 both the half side and the alpha are 50.
        sprite(q, x, y, 130 - 8 * ff, 0.5f, 0, 1.0f, 0.5f, falling(0x6470708F, 5, f));
        return;
    case effectid::kChargeRing: {
        // Alpha climbs to 90 at frame 9, holds 106 from 10 to 20, then falls by 5. The base 0xCE
        // is 106 plus 20 frames of fall, so frame 21 continues smoothly at 101.
        const uint32_t colour = f <= 9 ? withAlpha(0x70708F, 10 * f) : f <= 20 ? 0x6A70708Fu : falling(0xCE70708F, 5, f);
        sprite(q, x, y, 256 - 6 * ff, 0.5f, 0, 1.0f, 0.5f, colour);
        return;
    }
    case effectid::kChargeEmitter:
        // The emitter has no picture of its own. q is left unwritten, so the caller must go by the
        // count.
        count = 0;
        return;
    case 9:
    case 10: {
        const uint32_t rgb = e.id == 9 ? 0x70308F : 0x705840;
        // The last branch wraps into the alpha byte: frame 18 gives 156, one step of 52 below the
        // held 208, and frame 21 reaches 0.
        const uint32_t alpha = f <= 9 ? 20 * f : f <= 17 ? 0xD0 : 0x44 - 0x34 * f;
        const float u0 = e.id == 9 ? 0.5f : 0.75f;
        sprite(q, x, y, e.id == 9 ? 14.0f : 10.0f, u0, 0.5f, u0 + 0.25f, 0.75f, withAlpha(rgb, alpha));
        return;
    }
    default:
        sprite(q, x, y, (ff + 1) * 12, 0.5f, 0, 1.0f, 0.5f, falling(0xFF8F8F8F, 8, f));
        return;
    }
}

void EffectLightning00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    const float x = quad::pixel(e.x), y = quad::pixel(e.y);
    if (e.id == effectid::kBolt) { // hangs above its point: width and length set by the shot
        // This kind reuses two motion fields as sizes: acceleration is half the width and
        // angularVelocity is the length.
        const float w = static_cast<float>(e.acceleration), length = static_cast<float>(e.angularVelocity);
        boltCell(q, e.parameter);
        quad::colour(q, 0xA0000000u);
        quad::rect(q, x - w, y - length, x + w, y);
    } else { // a strike along its parameter angle, 100 pixels each way, narrowing with age
        const int32_t a = e.parameter & 1023;
        const float dx = static_cast<float>(sinTable.sine(a)) / 256.0f, dy = static_cast<float>(sinTable.cosine(a)) / 256.0f;
        // side is half the width; it starts at 60 and would reach 0 at frame 40.
        const float length = 100.0f, side = 60.0f - 1.5f * static_cast<float>(e.frame);
        // The picture changes every four frames, running through the eight variants in 32 frames
        // from the one the parameter picks.
        boltCell(q, static_cast<int32_t>(e.frame >> 2) + e.parameter);
        quad::colour(q, 0x80000000u);
        // (dx, dy) points along the strike and (-dy, dx) across it. At angle 0 the strike is
        // vertical, with this corner at x - side, y - 100.
        quad::setCorner(q[0], x - length * dx - side * dy, y - length * dy + side * dx);
        quad::setCorner(q[1], x + length * dx - side * dy, y + length * dy + side * dx);
        quad::setCorner(q[2], x - length * dx + side * dy, y - length * dy - side * dx);
        quad::setCorner(q[4], x + length * dx + side * dy, y + length * dy - side * dx);
        quad::close(q);
    }
    count = 6;
}

void EffectSpin00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    const uint32_t f = e.frame;
    const float x = quad::pixel(e.x), y = quad::pixel(e.y);
    // Used directly as the current angle, not added up here.
    const int32_t spin = e.angularVelocity;
    count = 6;
    switch (e.id) {
    case 769:
    case 771:
        // Falls of 7 from 218 here and 6 from 186 for the larger pair both bring alpha to about 0
        // at frame 31.
        turnedSprite(q, x, y, 56, spin, 0.5f, 0.5f, 1.0f, 1.0f, falling(0xDA000000, 7, f));
        return;
    case 770:
    case 772:
        turnedSprite(q, x, y, 80, spin, 0.5f, 0.5f, 1.0f, 1.0f, falling(0xBA000000, 6, f));
        return;
    case effectid::kLaserCharge: {
        // The parameter is the number of the last frame at full strength.
        const bool fading = static_cast<int64_t>(f) > e.parameter;
        const uint32_t past = static_cast<uint32_t>(static_cast<int64_t>(f) - e.parameter);
        turnedSprite(q, x, y, 64, spin, 0.5f, 0, 0.75f, 0.25f, fading ? falling(0xBB000000, 6, past) : 0xBB000000u);
        // Once masked to a byte this is 255 minus 8 for each frame past the parameter: one frame
        // past gives -9, which becomes 247.
        const uint32_t alpha = fading ? static_cast<uint32_t>(8 * (e.parameter - static_cast<int64_t>(f)) - 1) : 0xFFu;
        // The second layer turns against the first and takes the next six vertices, so q needs
        // room for twelve.
        turnedSprite(q + 6, x, y, 64, fixed::wrapNeg(spin), 0, 0, 0.5f, 0.5f, withAlpha(0, alpha));
        count = 12;
        return;
    }
    case effectid::kEnemyAura: {
        const float r = 2.0f * static_cast<float>(e.parameter);
        // r is a corner distance for the turning square but half a side for the upright one. With
        // parameter 20 the first has its corners 40 pixels from the centre, while the second is 80
        // wide.
        turnedSprite(q, x, y, r, spin, 0.75f, 0, 1.0f, 0.25f, 0xff000000u);
        sprite(q + 6, x, y, r, 0.75f, 0.25f, 1.0f, 0.5f, 0xff000000u);
        count = 12;
        return;
    }
    default: // 768 and the ids the table leaves open
        turnedSprite(q, x, y, 56, spin, 0, 0.5f, 0.5f, 1.0f, falling(0xDA000000, 7, f));
        return;
    }
}

void EffectShining00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    // Throws before q or count is written.
    if (!accepts(e.id)) throw VKT::CException("error@EffectShining00Work : invalid id");
    const uint32_t f = e.frame;
    const float x = quad::pixel(e.x), y = quad::pixel(e.y);
    count = 6;
    switch (e.id) {
    case effectid::kSparkle:
    case 1281: {
        // Steps down one cell every four frames and stays on the fourth from frame 12.
        const float v0 = static_cast<float>(f >> 2 < 3 ? f >> 2 : 3) * 0.25f;
        // The wrapped value is 231 at frame 20, then loses 21 a frame and lands exactly on 0 at
        // frame 31.
        const uint32_t alpha = f <= 19 ? 0xFF : 0x8B - 21 * f;
        sprite(q, x, y, e.id == 1281 ? 16.0f : 8.0f, 0, v0, 0.25f, v0 + 0.25f,
               withAlpha(static_cast<uint32_t>(e.parameter), alpha));
        return;
    }
    case effectid::kShotTrail: {
        const float v0 = 0.25f + static_cast<float>((f >> 2) & 1) * 0.25f;
        // Alpha 160 lasts eight frames at 20 a frame; the wind trails below fade alike but swap
        // cells every two frames instead of four.
        sprite(q, x, y, static_cast<float>(e.parameter), 0.25f, v0, 0.5f, v0 + 0.25f, falling(0xA0102050, 20, f));
        return;
    }
    case effectid::kWindTrailLeft:
    case effectid::kWindTrailRight: {
        const float u0 = e.id == effectid::kWindTrailLeft ? 0.5f : 0.75f;
        const float v0 = (f & 2) ? 0.5f : 0.75f;
        sprite(q, x, y, static_cast<float>(e.parameter), u0, v0, u0 + 0.25f, v0 + 0.25f, falling(0xA0000000, 20, f));
        return;
    }
    case effectid::kSwapRing: {
        static constexpr uint32_t byWeapon[3] = {0xFFFFA890, 0xFF90FFA8, 0xFFC8D0FF};
        // Read anew for each build, so the ring follows a weapon change during its life. A value
        // past the table takes the first colour.
        const uint32_t weapon = world::status().subWeapon;
        uint32_t colour = byWeapon[weapon < 3 ? weapon : 0];
        // Full alpha through frame 22, then the wrapped byte gives 226 at frame 23 and 16 at frame
        // 30.
        if (f >= 23) colour = withAlpha(colour, 0x94 - 30 * f);
        const float v0 = f <= 15 ? 0.75f : 0.5f;
        sprite(q, x, y, 12, 0.25f, v0, 0.5f, v0 + 0.25f, colour);
        return;
    }
    default: // 1286, a blinking marker
        // Bright for frames 0 to 9 of each sixteen, dim for the other six.
        sprite(q, x, y, 28, 0.5f, 0, 1.0f, 0.5f, (f & 14) < 10 ? 0x80000000u : 0x10000000u);
        return;
    }
}

void EffectWindBmbFade00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    if (!accepts(e.id)) throw VKT::CException("error@EffectWindBmbFade00Work : invalid id");
    // The radius is 32 times the root of two, which makes the square 64 pixels wide.
    turnedSprite(q, quad::pixel(e.x), quad::pixel(e.y), 45.254837f, e.parameter, 0, 0, 0.5f, 0.5f,
                 falling(0x80000000, 6, e.frame));
    count = 6;
}

void EffectFont00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    if (!accepts(e.id)) throw VKT::CException("error@EffectFont00Work : invalid id");
    const float x = quad::pixel(e.x), y = quad::pixel(e.y);
    if (e.id == effectid::kScorePop) {
        // The number centred on x, one 8 x 10 quad per digit.
        uint32_t value = static_cast<uint32_t>(e.parameter);
        // Starting at 1 gives the value 0 its single digit.
        uint32_t digits = 1;
        for (uint32_t v = value; v >= 10; v /= 10) ++digits;
        const uint32_t colour = falling(0xFF484830, 4, e.frame);
        const float right = x + 4.0f * static_cast<float>(digits);
        // Digits come out lowest first, so the quads run from right to left. For 250 at x 100,
        // right is 112 and the centres are 108, 100 and 92. A 32-bit value can need ten digits, or
        // 60 vertices.
        for (uint32_t i = 0; i < digits; ++i, value /= 10) {
            const uint32_t d = value % 10;
            // The digits stand five to a row: 7 is column 2 of the second row, at u 0.4 and v
            // 0.25.
            const float u0 = static_cast<float>(d % 5) * 0.2f, v0 = static_cast<float>(d / 5) * 0.25f;
            const float cx = right - 8.0f * static_cast<float>(i) - 4.0f;
            quad::cell(q + 6 * i, u0, v0, u0 + 0.2f, v0 + 0.25f);
            quad::colour(q + 6 * i, colour);
            quad::rect(q + 6 * i, cx - 4, y - 5, cx + 4, y + 5);
        }
        count = 6 * digits;
        return;
    }
    static constexpr float cells[3][2] = {{0.5f, 0.5f}, {0, 0.5f}, {0, 0.75f}};
    static constexpr uint32_t colours[3] = {0xFF483048, 0xFF304830, 0xFF484030};
    // Indexes tables of three, so accepts has to keep out every id but the three starting at
    // kBombLabel.
    const int i = e.id - effectid::kBombLabel;
    quad::cell(q, cells[i][0], cells[i][1], cells[i][0] + 0.5f, cells[i][1] + 0.25f);
    quad::colour(q, falling(colours[i], 4, e.frame));
    quad::rect(q, x - 24, y - 7, x + 24, y + 7);
    count = 6;
}

void EffectBoss00Work::buildVertices(const Effect& e, ScreenVertex* q, uint32_t& count) {
    // Shrinks one pixel every six frames. The signed 64-bit difference can go below zero, where
    // the next line holds the half side at 1.
    const int64_t d = int64_t{e.parameter} - e.frame / 6;
    const float half = d < 2 ? 1.0f : static_cast<float>(d);
    float u0, v0, size;
    if (stageNumber == 6) {
        // Four cells in a 2 by 2 block, five frames each, repeating every 20 frames.
        const uint32_t p = (e.frame / 5) & 3;
        u0 = (p & 1) ? 0.5f : 0.0f, v0 = (p & 2) ? 0.5f : 0.0f, size = 0.5f;
    } else {
        static constexpr float columns[4] = {0, 0.25f, 0.5f, 0.25f};
        // The columns run 0, 1, 2, 1, so the three pictures swing back and forth over 40 frames.
        u0 = columns[(e.frame / 10) & 3], v0 = 0.5f, size = 0.25f;
    }
    sprite(q, quad::pixel(e.x), quad::pixel(e.y), half, u0, v0, u0 + size, v0 + size, 0xff000000u);
    count = 6;
}
