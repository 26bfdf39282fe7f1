// Cell layouts of the sprite sheets.
#include "stage/sheets/Sheets.h"

#include <cstdio>
#include <string>

#include "core/Singleton.h"
#include "stage/sheets/SheetSizes.h"

SpriteTexture::SpriteTexture(const char* fileName) : texture(std::make_unique<CTexture>(fileName, 1, 1, 1, 0, 0, 0)) {}

SpriteTexture::~SpriteTexture() = default;

void SpriteTexture::bind() const { singleton<CDG>::get()->setTexture(deviceTexture()); }

// Writes the four corners to vertices 0, 1, 2 and 4 and leaves vertex 3 alone, so q must hold at
// least five vertices.
void SpriteTexture::setCell(ScreenVertex* q, float u0, float v0, float u1, float v1) {
    q[0].u = u0, q[0].v = v0;
    q[1].u = u0, q[1].v = v1;
    q[2].u = u1, q[2].v = v0;
    q[4].u = u1, q[4].v = v1;
}

void SpriteTexture::setColour(ScreenVertex* q, uint32_t colour) {
    q[0].diffuse = q[1].diffuse = q[2].diffuse = q[4].diffuse = colour;
}

namespace {
// Fade-in of a new sprite: alpha frame x 32 for the first eight frames.
constexpr uint32_t fadeIn(uint32_t frame) { return frame < 8 ? frame << 29 : 0xff000000u; }
} // namespace

// Enemies ----------------------------------------------------------------------------------------

EnemyTexture::EnemyTexture() : SpriteTexture("./img/zk00.tex") {}

// The graphic id picks the column and the age f picks the row, mostly on a grid of eighths. Ids
// above 14 share the last branch, so no id is rejected.
void EnemyTexture::SetUV(uint16_t g, uint32_t f, ScreenVertex* q, float* halfSize) const {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    auto rows3 = [&](uint32_t p) { // 0 -> first row, 1 -> second, 2 -> third
        v0 = 0.375f + 0.125f * static_cast<float>(p);
        v1 = v0 + 0.125f;
    };
    // Graphic 0 keeps an empty cell and gets colour 0 below, yet it still reports a size.
    if (g == 0) {
    } else if (g <= 6) {
        u0 = static_cast<float>(g - 1) * 0.125f, u1 = u0 + 0.125f;
        const uint32_t p = (f >> 2) % 6;
        // Over 24 frames the rows run 0, 0, 1, 2, 2, 1, a swing that rests on both ends and passes
        // the middle once each way.
        const uint32_t row = p <= 1 ? 0 : (p == 2 || p == 5) ? 1 : 2;
        v0 = 0.125f * static_cast<float>(row), v1 = v0 + 0.125f;
    } else if (g == 7) {
        u0 = 0.75f, u1 = 0.875f, v0 = 0, v1 = 0.125f;
    } else if (g == 8) {
        u0 = 0.875f, u1 = 1.0f, v0 = 0, v1 = 0.125f;
    } else if (g == 9) {
        u0 = 0.25f, u1 = 0.375f;
        const uint32_t p = (f >> 3) % 5;
        // Five steps of eight frames give rows 0, 0, 1, 2, 2 and then jump back to 0, without the
        // return through the middle.
        rows3(p <= 1 ? 0 : p == 2 ? 1 : 2);
    } else if (g == 10) {
        u0 = 0.9f, u1 = 0.95f, v0 = 0.9f, v1 = 0.95f;
    } else if (g == 11) {
        u0 = 0.125f, u1 = 0.25f;
        rows3((f >> 2) % 3);
    } else if (g == 12) {
        u0 = 0, u1 = 0.125f;
        rows3((f >> 4) % 3);
    } else if (g <= 14) {
        u0 = g == 13 ? 0.75f : 0.875f, u1 = u0 + 0.125f;
        // Bit 1 of the age swaps the two rows every two frames, starting with the one at 0.375.
        v0 = (f & 2) ? 0.25f : 0.375f, v1 = v0 + 0.125f;
    } else {
        u0 = 0, u1 = 0.25f, v0 = 0.75f, v1 = 1.0f;
    }
    setCell(q, u0, v0, u1, v1);
    // Alpha climbs by 32 a frame: 0 at frame 0, 96 at frame 3, 224 at frame 7, then full.
    setColour(q, g == 0 ? 0u : fadeIn(f));
    *halfSize = GetSize(g, f);
}

float EnemyTexture::GetSize(uint16_t g, uint32_t) const { return sheet::enemySize(g); }
int32_t EnemyTexture::GetSizeInt(uint16_t g, uint32_t) const { return sheet::enemySizeInt(g); }
// Hit sizes are in 256ths of a unit: graphic 0 gives 14 * 256 = 3584. Graphics 13 and 14 give
// 6144, or 24 units, although their drawn size is 32.
int32_t EnemyTexture::GetHitSize(uint16_t g) const { return sheet::enemyHitSize(g); }

// Bosses -----------------------------------------------------------------------------------------

namespace {
std::string bossFileName(uint16_t group) {
    char name[32];
    std::snprintf(name, sizeof name, "./img/bs%02d.tex", group);
    return name;
}
} // namespace

// The name is a temporary that lives until the base constructor returns. It is built from the
// parameter, because the member `group` is not yet set at that point.
BossTexture::BossTexture(uint16_t group) : SpriteTexture(bossFileName(group).c_str()), group(group) {}

// The id selects an animation within the sheet, while the size depends on the group alone.
void BossTexture::SetUV(uint16_t id, uint32_t f, ScreenVertex* q, float* halfSize) const {
    float u0, v0;
    if (id == 10) {
        // Id 10 uses cells of half the sheet's width and height, in reading order, 13 frames each,
        // so the loop takes 52 frames.
        const uint32_t p = (f / 13) & 3;
        u0 = (p & 1) ? 0.5f : 0.0f;
        v0 = (p & 2) ? 0.5f : 0.0f;
        setCell(q, u0, v0, u0 + 0.5f, v0 + 0.5f);
    } else {
        const uint32_t p = (f / 10) & 3;
        // Four steps of ten frames give 0, 0.25, 0.5, 0.25, so three cells make a swing of 40
        // frames.
        const float step = p == 0 ? 0.0f : p == 2 ? 0.5f : 0.25f;
        // Id 3 steps down the last column; the other ids step along a row, and ids without a row
        // of their own use the top one.
        if (id == 3) {
            u0 = 0.75f, v0 = step;
        } else {
            u0 = step;
            v0 = id == 2 ? 0.75f : id == 4 ? 0.25f : id == 5 ? 0.5f : 0.0f;
        }
        setCell(q, u0, v0, u0 + 0.25f, v0 + 0.25f);
    }
    setColour(q, 0xff000000u);
    *halfSize = GetSize(id, f);
}

float BossTexture::GetSize(uint16_t, uint32_t) const { return sheet::bossSize(group); }
// Not simply the float size truncated: group 6 gives 40 here and 48 from GetSize.
int32_t BossTexture::GetSizeInt(uint16_t, uint32_t) const { return sheet::bossSizeInt(group); }

// Bullets ----------------------------------------------------------------------------------------

BulletTexture::BulletTexture() : SpriteTexture("./img/b00.tex") {}

void BulletTexture::SetUV(uint16_t t, uint32_t f, ScreenVertex* q, float* halfSize) const {
    if (t >= 20 && t <= 27) {
        // 20 is a multiple of 4, so the low two bits give the column directly. Type 25 has column
        // 1 and row 5 >> 2 = 1, the cell at (0.25, 0.25).
        const float u0 = static_cast<float>(t & 3) * 0.25f;
        const float v0 = static_cast<float>((t - 20) >> 2) * 0.25f;
        setCell(q, u0, v0, u0 + 0.25f, v0 + 0.25f);
    } else {
        // The last digit is the column and the tens choose the row: type 53 takes the cell at
        // (0.375, 0.625). Digits 0 to 7 stay inside the sheet.
        const float u0 = static_cast<float>(t % 10) * 0.125f;
        const float v0 = (t >= 30 && t <= 47) ? 0.875f : (t >= 50 && t <= 57) ? 0.625f : 0.75f;
        setCell(q, u0, v0, u0 + 0.125f, v0 + 0.125f);
    }
    // Fade and scale share the first eight frames: frame 0 has alpha 0 at 3.3 times the size,
    // frame 7 has alpha 224 at 1.2 times.
    setColour(q, fadeIn(f));
    // A new bullet starts large and shrinks into place over its first eight frames.
    const float scale = f < 8 ? static_cast<float>(11 - static_cast<int>(f)) * 0.3f : 1.0f;
    *halfSize = GetSize(t, f) * scale;
}

float BulletTexture::GetSize(uint16_t t, uint32_t) const { return sheet::bulletSize(t); }
int32_t BulletTexture::GetSizeInt(uint16_t t, uint32_t) const { return sheet::bulletSizeInt(t); }
int32_t BulletTexture::GetHitSize(uint16_t t) const { return sheet::bulletHitSize(t); }

// Items ------------------------------------------------------------------------------------------

ItemTexture::ItemTexture() : SpriteTexture("./img/i00.tex") {}

void ItemTexture::SetUV(uint16_t id, uint32_t f, ScreenVertex* q, float* halfSize) const {
    float u0, v0;
    if (id == 0) {
        const uint32_t p = (f >> 3) & 3;
        u0 = p == 0 ? 0.0f : p == 2 ? 0.5f : 0.25f, v0 = 0;
    } else if (id >= 16 && id <= 18) {
        u0 = 0.5f, v0 = 0.25f;
    } else if (id == 32) {
        // A 64-frame loop: the first cell holds for steps 0 to 12, which is 52 frames, then 0.25,
        // 0.5 and 0.25 show for four frames each.
        const uint32_t p = (f >> 2) & 15;
        u0 = p == 14 ? 0.5f : (p == 13 || p == 15) ? 0.25f : 0.0f, v0 = 0.5f;
    } else {
        u0 = static_cast<float>((f >> 3) % 3) * 0.25f;
        // Each block of 16 ids shares a row, so ids up to 63 stay inside the sheet.
        v0 = static_cast<float>(id >> 4) * 0.25f;
    }
    setCell(q, u0, v0, u0 + 0.25f, v0 + 0.25f);
    setColour(q, 0xff000000u);
    *halfSize = GetSize(id, f);
}

float ItemTexture::GetSize(uint16_t id, uint32_t) const { return sheet::itemSize(id); }
int32_t ItemTexture::GetSizeInt(uint16_t id, uint32_t) const { return sheet::itemSizeInt(id); }

// Lasers -----------------------------------------------------------------------------------------

LaserTexture::LaserTexture() : SpriteTexture("./img/lsr00.tex") {}

// Does not use setCell because vertices 1 and 2 trade places: u runs from vertex 0 to 1 and v from
// vertex 0 to 2, which lays the cell transposed on the quad.
void LaserTexture::SetUV(uint16_t kind, uint32_t f, ScreenVertex* q, float* halfSize) const {
    const float left = kind == 0 ? 0.0f : 0.5f, right = left + 0.5f;
    q[0].u = left, q[0].v = 0;
    q[2].u = left, q[2].v = 0.5f;
    q[1].u = right, q[1].v = 0;
    q[4].u = right, q[4].v = 0.5f;
    setColour(q, 0xff000000u);
    *halfSize = GetSize(kind, f);
}

float LaserTexture::GetSize(uint16_t, uint32_t) const { return sheet::laserSize(); }
int32_t LaserTexture::GetSizeInt(uint16_t, uint32_t) const { return sheet::laserSizeInt(); }

// The player -------------------------------------------------------------------------------------

PlayerTexture::PlayerTexture() : SpriteTexture("./img/mychr00.tex") {}

// The id is the sheet row, and four columns of ten frames each make the walk along it. The vertex
// colour is not written, so the caller's colour stays in force.
void PlayerTexture::SetUV(uint16_t row, uint32_t f, ScreenVertex* q, float* halfSize) const {
    const float u0 = static_cast<float>((f / 10) & 3) * 0.25f;
    const float v0 = static_cast<float>(row) * 0.25f;
    setCell(q, u0, v0, u0 + 0.25f, v0 + 0.25f);
    *halfSize = GetSize(row, f);
}

float PlayerTexture::GetSize(uint16_t, uint32_t) const { return sheet::playerSize(); }
int32_t PlayerTexture::GetSizeInt(uint16_t, uint32_t) const { return sheet::playerSizeInt(); }

// Player shots -----------------------------------------------------------------------------------

MyBulletTexture::MyBulletTexture() : SpriteTexture("./img/myblt.tex") {}

void MyBulletTexture::SetUV(uint16_t kind, uint32_t f, ScreenVertex* q, float* halfSize) const {
    // Fetched before q is touched, so an invalid kind throws with the vertices and halfSize
    // unchanged.
    const float size = GetSize(kind, f); // throws for a kind above 5
    uint32_t colour = 0xff000000u;
    switch (kind) {
    case 0: {
        const float v0 = static_cast<float>((f >> 2) & 1) * 0.125f;
        setCell(q, 0, v0, 0.125f, v0 + 0.125f);
        colour = 0xff102050u;
        break;
    }
    case 1: {
        // Steps every two frames through a 6 by 6 block that starts at (0.25, 0.25) and repeats
        // after 72 frames. At f = 20, c is 10, so column 4 and row 1 give the cell at (0.75,
        // 0.375).
        const uint32_t c = f >> 1;
        const float u0 = static_cast<float>(c % 6) * 0.125f + 0.25f;
        const float v0 = static_cast<float>((c / 6) % 6) * 0.125f + 0.25f;
        setCell(q, u0, v0, u0 + 0.125f, v0 + 0.125f);
        break;
    }
    case 2:
        setCell(q, 0, 0, 1, 1);
        // Alpha 0 for the whole sheet; only the size and the hit values of this kind carry
        // meaning.
        colour = 0;
        break;
    case 3:
    case 4: {
        const float u0 = kind == 3 ? 0.0f : 0.125f;
        const float v0 = (f & 2) ? 0.75f : 0.875f;
        setCell(q, u0, v0, u0 + 0.125f, v0 + 0.125f);
        break;
    }
    default: // 5, the lightning beam
        setCell(q, 0.125f, 0, 0.25f, 0.25f);
        // Alpha rises 63, 126, 189, 252 over frames 0 to 3 and is full from 4 to 16. From frame 17
        // the unsigned difference is taken modulo 256, which falls from 239 by 16 a frame to 15 at
        // frame 31.
        if (f <= 3)
            colour = ((f + 1) * 63) << 24;
        else if (f >= 17)
            colour = ((255u - 16u * f) & 255u) << 24;
        break;
    }
    setColour(q, colour);
    *halfSize = size;
}

float MyBulletTexture::GetSize(uint16_t kind, uint32_t f) const { return sheet::shotSize(kind, f); }
// Growth moves in whole units here: kind 1 at frame 24 gives 16 + (24 >> 4) = 17, while GetSize
// gives 17.5.
int32_t MyBulletTexture::GetSizeInt(uint16_t kind, uint32_t f) const { return sheet::shotSizeInt(kind, f); }
int32_t MyBulletTexture::GetHitSize(uint16_t kind, uint32_t f) const { return sheet::shotHitSize(kind, f); }

// Bombs ------------------------------------------------------------------------------------------

BombTexture::BombTexture() : SpriteTexture("./img/bmb00.tex") {}

// Kind 3 uses the left half of the sheet's upper part and the other kinds the right. The colour is
// left to the caller.
void BombTexture::SetUV(uint16_t kind, uint32_t f, ScreenVertex* q, float* halfSize) const {
    const float size = GetSize(kind, f); // throws for a kind above 4
    const float u0 = kind == 3 ? 0.0f : 0.5f;
    setCell(q, u0, 0, u0 + 0.5f, 0.5f);
    *halfSize = size;
}

float BombTexture::GetSize(uint16_t kind, uint32_t) const { return sheet::bombSize(kind); }
int32_t BombTexture::GetSizeInt(uint16_t kind, uint32_t) const { return sheet::bombSizeInt(kind); }
// The radius is independent of the drawn size: kind 4 is drawn at 48 but reaches 480 units, given
// in 256ths.
int32_t BombTexture::GetHitSize(uint16_t kind) const { return sheet::bombHitSize(kind); }

namespace sheets {
// The boss sheet is not made here, because its constructor needs a group number.
void createStageSheets() {
    singleton<BulletTexture>::replace(new BulletTexture);
    singleton<LaserTexture>::replace(new LaserTexture);
    singleton<EnemyTexture>::replace(new EnemyTexture);
    singleton<ItemTexture>::replace(new ItemTexture);
    singleton<MyBulletTexture>::replace(new MyBulletTexture);
    singleton<BombTexture>::replace(new BombTexture);
    singleton<PlayerTexture>::replace(new PlayerTexture);
}

// Releases in the reverse of the order of creation.
void releaseStageSheets() {
    singleton<PlayerTexture>::release();
    singleton<BombTexture>::release();
    singleton<MyBulletTexture>::release();
    singleton<ItemTexture>::release();
    singleton<EnemyTexture>::release();
    singleton<LaserTexture>::release();
    singleton<BulletTexture>::release();
}
} // namespace sheets
