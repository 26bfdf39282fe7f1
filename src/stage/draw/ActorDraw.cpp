// The quads of the actors: enemies, boss bodies, bullets, lasers, items, player shots, bombs and
// the witch, written into the stage's sprite vertex array.
#include "core/Singleton.h"
#include "stage/actors/Bomb.h"
#include "stage/actors/BossData.h"
#include "stage/actors/Bullet.h"
#include "stage/actors/EnemyData.h"
#include "stage/actors/Item.h"
#include "stage/actors/Laser.h"
#include "stage/actors/Motion.h"
#include "stage/actors/MyBullet.h"
#include "stage/actors/Player.h"
#include "stage/draw/Quad.h"
#include "stage/sheets/Sheets.h"

static const SinTable sinTable;

namespace {
constexpr float kSqrt2 = 1.4142137f;
}

// SetUV fills in the texture cell and hands back half the side of the square through s.
void EnemyData::buildVertices(const Enemy& e, ScreenVertex* q) const {
    float s = 0;
    singleton<EnemyTexture>::get()->SetUV(e.graphic, static_cast<uint32_t>(e.frame), q, &s);
    quad::square(q, quad::pixel(e.x), quad::pixel(e.y), s);
}

void BossData::draw(const Enemy& body, ScreenVertex* q) const {
    uint16_t id = body.graphic;
    // Group 6 has one picture whatever its movement, so it never leans.
    if (group() == 6) {
        id = 10;
    } else {
        // The body's sideways speed picks the leaning pictures (an arithmetic shift, not whole()).
        const int32_t vx = motion::step(body.speed, sinTable.sine((body.angle >> 8) & 1023));
        // From -255 to 255 the body keeps its own picture; 256 leans one way and -256 the other.
        if (vx > 255)
            id = 5;
        else if (vx < -255)
            id = 4;
    }
    float s = 0;
    if (texture) {
        texture->SetUV(id, static_cast<uint32_t>(body.frame), q, &s);
    } else { // no sheet: an empty square
        // s is still 0 here, so the square written below collapses to a point.
        quad::cell(q, 0, 0, 0, 0);
        quad::colour(q, 0);
    }
    quad::square(q, quad::pixel(body.x), quad::pixel(body.y), s);
}

void BulletAction::buildVertices(const Bullet& b, ScreenVertex* q) const {
    float s = 0;
    singleton<BulletTexture>::get()->SetUV(b.type, static_cast<uint32_t>(b.frame), q, &s);
    const float x = quad::pixel(b.x), y = quad::pixel(b.y);
    if (b.type >= 30 && b.type <= 57) { // pointed bullets turn to their heading
        int32_t h = quad::whole64(b.angle);
        // A turn is 1024 steps, so 512 swings the picture half way round for bullets with positive
        // speed.
        if (b.speed > 0) h += 512;
        // turned takes the distance from centre to corner, hence the root of two: a half side of 8
        // gives a radius of about 11.3.
        quad::turned(q, sinTable, x, y, s * kSqrt2, h);
    } else {
        quad::square(q, x, y, s);
    }
}

void LaserAction::buildVertices(const Laser& l, ScreenVertex* q) const {
    float s = 0;
    singleton<LaserTexture>::get()->SetUV(l.kind, static_cast<uint32_t>(l.frame), q, &s);
    const int32_t d = quad::whole64(l.direction) & 1023;
    // The table values are scaled by 256. They are widened to 64 bits so that the products with
    // width and length below cannot overflow.
    const int64_t sine = sinTable.sine(d), cosine = sinTable.cosine(d);
    const int64_t a = quad::whole64(int64_t{l.width} * sine), b = quad::whole64(int64_t{l.width} * cosine);
    // Direction 0 has sine 0 and cosine 256, so the beam runs straight down the screen for kLength
    // pixels, and width counts from the middle line to each side.
    const int64_t ex = kLength * sine, ey = kLength * cosine;
    const int64_t x0 = int64_t{l.x} - b, y0 = int64_t{l.y} + a; // one side of the beam's origin
    const int64_t x1 = int64_t{l.x} + b, y1 = int64_t{l.y} - a; // the other side
    // Rounds 1/256 pixels to the nearest pixel, halves away from zero: 127 gives 0, 128 gives 1
    // and -128 gives -1.
    auto at = [](int64_t v) { return static_cast<float>(v >= 0 ? (v + 128) >> 8 : (v + 127) >> 8); };
    // Vertices 0 and 2 lie on one long side, 1 and 4 on the other; 3 and 5 repeat shared corners
    // and are left to close.
    quad::setCorner(q[0], at(x0), at(y0));
    quad::setCorner(q[2], at(x0 + ex), at(y0 + ey));
    quad::setCorner(q[1], at(x1), at(y1));
    quad::setCorner(q[4], at(x1 + ex), at(y1 + ey));
    quad::close(q);
}

void ItemAction::buildVertices(const Item& item, ScreenVertex* q) const {
    float s = 0;
    singleton<ItemTexture>::get()->SetUV(item.id, static_cast<uint32_t>(item.frame), q, &s);
    // Items spin a turn every 64 frames.
    const int32_t h = static_cast<int32_t>((static_cast<uint32_t>(item.frame) * 16u) & 1023u);
    quad::turned(q, sinTable, quad::pixel(item.x), quad::pixel(item.y), s * kSqrt2, h);
}

void MyBulletAction::draw(const MyBullet& shot, ScreenVertex* q) const {
    float s = 0;
    singleton<MyBulletTexture>::get()->SetUV(shot.kind, shot.frame, q, &s);
    // With s at 10, lightning is 20 wide and 480 high, ending at y, while fire is 30 by 30 with 10
    // above y and 20 below.
    const float x = quad::pixel(shot.x), y = quad::pixel(shot.y);
    if (shot.kind == shotkind::kLightning) // the beam reaches from the witch above the field's top
        quad::rect(q, x - s, y - 480.0f, x + s, y);
    else if (shot.kind == shotkind::kFire) // the flame trails below its centre
        quad::rect(q, x - 1.5f * s, y - s, x + 1.5f * s, y + 2.0f * s);
    else
        quad::square(q, x, y, s);
}

void BombAction::buildVertices(const Bomb& b, ScreenVertex* q) const {
    float s = 0;
    singleton<BombTexture>::get()->SetUV(b.kind, b.frame, q, &s);
    const float x = quad::pixel(b.x), y = quad::pixel(b.y);
    // Keeping 24 bits leaves room for the largest factor used below: 64 times 0xFFFFFF still fits
    // a signed 32-bit angle.
    const int32_t f = static_cast<int32_t>(b.frame & 0xFFFFFF);
    const float frame = static_cast<float>(f);
    switch (b.kind) {
    case bombkind::kFireBlast: // invisible
        quad::cell(q, 0, 0, 0, 0);
        quad::colour(q, 0);
        // All four edges coincide, so the quad has no area, but its vertices are still filled in
        // for the caller.
        quad::rect(q, -1, -1, -1, -1);
        return;
    case bombkind::kWindGust:
        quad::colour(q, 0xff000000u);
        // At 64 steps a frame the gust makes a full turn every 16 frames, with the sign opposite
        // to its angular velocity.
        quad::turned(q, sinTable, x, y, s * kSqrt2, b.angularVelocity > 0 ? -64 * f : 64 * f);
        return;
    default: {
        // The witch's bombs spin, shrink into place and fade.
        float m;
        uint32_t fade;
        // The scale falls to 1 at frame 24 for fire, 28 for wind and 20 for the rest, and the
        // clamp below holds it there.
        if (b.kind == bombkind::kFire)
            m = 8.0f - 0.3f * frame, fade = 4;
        else if (b.kind == bombkind::kWind)
            m = 8.0f - 0.25f * frame, fade = 3;
        else
            m = 7.0f - 0.3f * frame, fade = 8;
        if (m < 1.0f) m = 1.0f;
        // With fade 4, alpha is 255 at frame 0, 155 at frame 25 and 3 at frame 63; after that the
        // low byte wraps.
        const uint32_t alpha = (255u - fade * b.frame) & 255u;
        quad::colour(q, alpha << 24 | 0xFFFFFFu);
        quad::turned(q, sinTable, x, y, m * s * kSqrt2, 16 * f);
        return;
    }
    }
}

void PlayerAction::draw(const Player& p, ScreenVertex* q) const {
    const PlayerTexture& sheet = *singleton<PlayerTexture>::get();
    sheet.bind();
    float x = quad::pixel(p.x);
    // Bit 2 of the frame moves the picture one pixel right for four frames, then one pixel left
    // for four.
    if (p.deathTimer > 0) x += (p.frame & 4) ? 1.0f : -1.0f; // the shake of a miss
    const float y = quad::pixel(p.y) + 12.0f;
    // Directions 0 and 512 are upright; others below 513 take row 2 and those above 512 take row
    // 1.
    const uint16_t row = (p.direction == 0 || p.direction == 512) ? 0 : p.direction < 513 ? 2 : 1;
    float s = 0;
    sheet.SetUV(row, p.frame, q, &s);
    if (p.bombTimer > 0) { // the bombing pose
        // Only v changes, to the bottom quarter of the sheet, so the column from SetUV stays. This
        // has to follow SetUV, which would overwrite it.
        q[0].v = q[2].v = 0.75f;
        q[1].v = q[4].v = 1.0f;
    }
    // Bit 1 of the timer alternates the two colours every two counts, which makes the witch blink;
    // at 0 she stays opaque.
    quad::colour(q, (p.invulnerableTimer & 2) ? 0x40808080u : 0xff000000u);
    quad::square(q, x, y, s);
}
