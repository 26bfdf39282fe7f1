/*
 * Keeps the player's running resources and turns them into HUD geometry. The frame updates refill
 * the gauge and decay the rate, while spending, kills and score gains change the numbers in
 * between. The bar, icon and indicator drawing appends screen-space triangles to an array the
 * caller owns and advances the caller's count, so the pieces can follow one another in one array.
 * The score is printed through the text singleton instead, which must exist by then.
 */
#include "stage/actors/PlayerStatus.h"

#include <algorithm>
#include <cmath>

#include "core/FixedPoint.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/ViewText.h"
#include "stage/actors/Enemy.h"

// With padding, stage and sub-weapon take 8 bytes, the gauge 12, lives 4, bombs 8, score 16 and
// rate 16. A field that changes the total stops the build here.
static_assert(sizeof(PlayerStatus) == 64, "the stage-start record is 64 bytes");

static const SinTable sinTable;

namespace {
// The single texel of the HUD sheet that the bars take, so their colour comes from the vertices.
constexpr float kBarU = 0.03125f;
constexpr float kBarV = 0.96875f;

ScreenVertex vertex(float x, float y, uint32_t colour, float u, float v) {
    ScreenVertex p;
    p.x = x;
    p.y = y;
    p.z = 0.0f;
    p.rhw = 1.0f;
    p.diffuse = colour;
    p.u = u;
    p.v = v;
    return p;
}

// Two triangles of the quad with corners a (top left), b (top right), c (bottom left), d (bottom right).
void appendQuad(ScreenVertex* vertices, uint32_t& count, const ScreenVertex& a, const ScreenVertex& b,
                const ScreenVertex& c, const ScreenVertex& d) {
    // Both triangles run the same way round and share the edge b to c. The caller must have six
    // free vertices from count on.
    ScreenVertex* out = vertices + count;
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = c;
    out[4] = b;
    out[5] = d;
    count += 6;
}

// A bar from x 450 growing to the right by 155 x fill, coloured by its two edges.
void appendBar(ScreenVertex* vertices, uint32_t& count, float fill, float top, float bottom, uint32_t left,
               uint32_t right) {
    float x0 = 450.0f, x1 = 450.0f + 155.0f * fill;
    appendQuad(vertices, count, vertex(x0, top, left, kBarU, kBarV), vertex(x1, top, right, kBarU, kBarV),
               vertex(x0, bottom, left, kBarU, kBarV), vertex(x1, bottom, right, kBarU, kBarV));
}

void appendIconRow(ScreenVertex* vertices, uint32_t& count, uint32_t icons, float top, float u0) {
    // Icons further right would start beyond the window's edge; the cap keeps a huge count (a
    // damaged replay's status) from writing past the display's vertex array.
    constexpr uint32_t kMaxRowIcons = 16;
    if (icons > kMaxRowIcons) icons = kMaxRowIcons;
    for (uint32_t i = 0; i < icons; ++i) {
        float x0 = panel::kIconLeft + panel::kIconPitch * static_cast<float>(i);
        float x1 = panel::kIconRight + panel::kIconPitch * static_cast<float>(i);
        float u1 = u0 + 0.125f;
        appendQuad(vertices, count, vertex(x0, top, 0xFF000000u, u0, 0.375f), vertex(x1, top, 0xFF000000u, u1, 0.375f),
                   vertex(x0, top + 24.0f, 0xFF000000u, u0, 0.5f), vertex(x1, top + 24.0f, 0xFF000000u, u1, 0.5f));
    }
}

// Channels must stay within 0 to 255, as a larger value would spill into its neighbour.
uint32_t argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }
} // namespace

namespace playerstatus {
uint32_t initialLives() {
    if (singleton<CustomOption>::exists()) return singleton<CustomOption>::get()->initLife;
    return CustomOption().initLife;
}
} // namespace playerstatus

uint32_t MagicGauge::update(uint32_t subWeapon) {
    // enough is judged before the refill and so lags value by a frame: with fire at 64, this call
    // clears enough and raises value to 65, and the next call sets it. prev keeps the previous
    // answer.
    prev = enough;
    if (subWeapon == subweapon::kFire || subWeapon == subweapon::kWind) enough = value >= 65;
    else if (subWeapon == subweapon::kLightning) enough = value >= 100;
    else enough = 0;
    if (enough) ++count;
    if (value < kFull) ++value;
    return value;
}

bool MagicGauge::spend65() {
    if (value < 65) return false;
    value -= 65;
    return true;
}

bool MagicGauge::spend100() {
    if (value < 100) return false;
    value -= 100;
    return true;
}

void MagicGauge::draw(ScreenVertex* vertices, uint32_t& n) const {
    if (value == 0) return;
    float f = static_cast<float>(value) / 100.0f;
    bool blink = enough && (count & 4u);
    uint32_t a = blink ? 150 : 140, b = blink ? 160 : 153;
    // The channels grow with the fill and stay below 256: at value 100 red is 56 + 140 = 196, or
    // 206 in the blink, and blue is 205 + 50 = 255.
    uint32_t right = argb(0x38 + static_cast<uint32_t>(a * f), 0x34 + static_cast<uint32_t>(b * f),
                          0xCD + static_cast<uint32_t>(50.0f * f));
    appendBar(vertices, n, f, 350.0f, 387.0f, blink ? 0xFF8078FFu : 0xFF3834CDu, right);
}

void MagicGauge::drawIndicator(ScreenVertex* vertices, uint32_t& n) const {
    if (value == 0) return;
    // An upturned pendulum over the pivot: sway of up to 85 steps, period 64 frames.
    int32_t phase = static_cast<int32_t>((count & 63u) * 16u);
    int32_t theta = 256 + fixed::whole(sinTable.sine(phase) * 85);
    float drop = static_cast<float>(sinTable.sine(static_cast<int32_t>((count * 24u) & 1023u))) * 0.015f;
    // Squaring makes the offset non-negative, so the picture only dips below its rest height.
    drop *= drop;
    auto corner = [&](int32_t alpha, float r, float u, float v, uint32_t colour) {
        float sx = static_cast<float>(sinTable.sine(alpha)) / 256.0f;
        float cy = static_cast<float>(sinTable.cosine(alpha)) / 256.0f;
        return vertex(566.0f + r * sx, 415.0f - r * cy + drop, colour, u, v);
    };
    uint32_t colour = 0xFF000000u;
    if (enough) {
        uint32_t c = count & 31u;
        // grey falls from 128 to 4 over 32 counted frames, then climbs from 0 to 124 over the next
        // 32.
        uint32_t grey = (count & 32u) ? 4 * c : 0x80 - 4 * c;
        colour = argb(grey, grey, grey);
    }
    float u0 = enough ? 0.885f : 0.76f, u1 = enough ? 0.99f : 0.865f;
    constexpr float kUpper = 88.54377f, kLower = 39.59798f;
    // With theta at its middle value 256, the top corners lie 52 steps either side of upright and
    // the bottom ones 128. These radii make that a square of about 56 pixels, its lower edge 28
    // above the pivot. The left corners take the larger u, which mirrors the picture.
    ScreenVertex upperLeft = corner(theta - 308, kUpper, u1, 0.385f, colour);
    ScreenVertex upperRight = corner(theta - 204, kUpper, u0, 0.385f, colour);
    ScreenVertex lowerLeft = corner(theta - 384, kLower, u1, 0.49f, colour);
    ScreenVertex lowerRight = corner(theta - 128, kLower, u0, 0.49f, colour);
    appendQuad(vertices, n, upperLeft, upperRight, lowerLeft, lowerRight);
}

Lives::Lives() : count(playerstatus::initialLives()) {}

void Lives::reset() { count = playerstatus::initialLives(); }

void Lives::draw(ScreenVertex* vertices, uint32_t& n) const {
    // The test also keeps the unsigned count - 1 from wrapping when no life is left.
    if (count > 1) appendIconRow(vertices, n, count - 1, 400.0f, 0.625f);
}

void BombStock::buildIcons(ScreenVertex* vertices, uint32_t& n) const { appendIconRow(vertices, n, count, 434.0f, 0.5f); }

void ScoreCounter::add(uint64_t points) {
    // Comparing whole steps catches a crossing by a sum of any size: 49,999,990 + 20 goes from
    // step 0 to 1. Crossing two steps in one call still sets a single flag.
    uint64_t before = score / kExtendStep;
    score += points;
    if (score / kExtendStep > before) extend = 1;
}

void ScoreCounter::draw() const {
    CViewText* text = singleton<CViewText>::get();
    text->setColor(0xFF181850u);
    text->cellWidth = 16.0f;
    text->cellHeight = 24.0f;
    text->spacing = -2.0f;
    text->print("Score", 90.0f, 4.0f);
    text->printNumber(static_cast<int64_t>(score), 352.0f, 4.0f);
}

bool ScoreCounter::takeExtend() {
    bool crossed = extend != 0;
    extend = 0;
    return crossed;
}

void Rate::update() {
    // The bonus comes before the hold test, so it counts down and lands during a hold too. Armed
    // at 5, it pays on the fifth update.
    if (bonusTimer > 0) {
        --bonusTimer;
        if (bonusTimer == 0) rate += 10;
    }
    if (hold > 0) {
        --hold;
        return;
    }
    if (rate > 0) --rate;
    maxRate = std::max(maxRate, rate);
}

void Rate::add(uint32_t enemyScore, uint32_t frameAge) {
    // Quick kills pay more: score 100 gives 200 * 16 / 100 = 32 at age 30 but 8 at age 330. The 70
    // also bounds the gain of an instant kill.
    uint32_t gain = ((enemyScore + 100u) * 16u) / (frameAge + 70u);
    rate += std::max(1u, gain);
}

void Rate::add(const Enemy& killed) {
    add(static_cast<uint32_t>(killed.score), static_cast<uint32_t>(killed.frame));
}

void Rate::draw(ScreenVertex* vertices, uint32_t& n) const {
    if (rate == 0) return;
    // The low six bits are the progress within a multiplier step: 100 fills 36 / 63 of the bar,
    // and 128 gives it no width.
    float f = static_cast<float>(rate & 63u) / 63.0f;
    uint32_t right = argb(255, 193 - static_cast<uint32_t>(141.0f * f), 212 - static_cast<uint32_t>(146.0f * f));
    appendBar(vertices, n, f, 298.0f, 325.0f, 0xFFFFC1D4u, right);
}

void Rate::armBonus() {
    if (bonusTimer == 0) bonusTimer = 5;
}
