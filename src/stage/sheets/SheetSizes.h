// The sprite sizes the play simulation reads: field margins, hit radii, damage and effect
// parameters. The sprite sheets answer their size queries from these, so play and drawing agree.
#pragma once
#include <cstdint>

#include "core/Exception.h"

namespace sheet {

// Enemy sheet, by graphic id (an enemy's margin uses its type index in place of the graphic).
constexpr float enemySize(uint32_t g) {
    return g <= 5 ? 14.0f : g == 6 ? 15.0f : g <= 8 ? 28.0f : g == 9 ? 30.0f : g <= 11 ? 16.0f : g == 12 ? 24.0f : g <= 14 ? 32.0f : 48.0f;
}
constexpr int32_t enemySizeInt(uint32_t g) { return static_cast<int32_t>(enemySize(g)); }
constexpr int32_t enemyHitSize(uint32_t g) { return g == 13 || g == 14 ? 6144 : enemySizeInt(g) * 256; }

// Boss sheet, by group (boss file number / 10).
constexpr float bossSize(uint32_t group) { return group == 2 || group == 3 || group == 5 ? 38.0f : group == 6 ? 48.0f : 24.0f; }
constexpr int32_t bossSizeInt(uint32_t group) { return group == 6 ? 40 : 26; }

// Bullet sheet, by type (family x 10 + colour). The drawn size of a bullet younger than 8 frames is
// larger; these are the unscaled sizes that play reads.
constexpr float bulletSize(uint32_t t) {
    return t >= 10 && t <= 17 ? 12.0f : t >= 20 && t <= 27 ? 20.0f : t >= 30 && t <= 37 ? 12.0f : t >= 40 && t <= 47 ? 20.0f : t >= 50 && t <= 57 ? 7.0f : 8.0f;
}
constexpr int32_t bulletSizeInt(uint32_t t) { return static_cast<int32_t>(bulletSize(t)); }
constexpr int32_t bulletHitSize(uint32_t t) {
    return t >= 10 && t <= 17 ? 1792 : t >= 20 && t <= 27 ? 3840 : t >= 30 && t <= 37 ? 1280 : t >= 40 && t <= 47 ? 2304 : 1024;
}

// Item sheet, by id.
constexpr float itemSize(uint32_t id) { return id == 32 ? 20.0f : 12.0f; }
constexpr int32_t itemSizeInt(uint32_t id) { return id == 32 ? 20 : 10; }

// Laser sheet: one size for every kind.
constexpr float laserSize() { return 8.0f; }
constexpr int32_t laserSizeInt() { return 8; }

// Player sheet: one size for every id.
constexpr float playerSize() { return 32.0f; }
constexpr int32_t playerSizeInt() { return 32; }

// Player shots, kinds 0 to 5.
struct ShotKind {
    float size;
    float growth;
    int32_t sizeInt;
    int32_t growthShift;
    int32_t hitSize;
    uint32_t damage;
};
constexpr ShotKind kShotKinds[6] = {
    {16.0f, 0.0f, 16, 0, 16, 40},     {16.0f, 0.0625f, 16, 4, 16, 1200}, {18.0f, 0.0f, 18, 0, 18, 600},
    {10.0f, 0.125f, 10, 3, 10, 230}, {10.0f, 0.125f, 10, 3, 10, 230},   {12.0f, 0.0f, 12, 0, 15, 35},
};
inline const ShotKind& shotKind(uint32_t kind, const char* query) {
    if (kind > 5) throw VKT::CException(std::string("error@MyBulletTexture : invalid id_in@") + query);
    return kShotKinds[kind];
}
inline float shotSize(uint32_t kind, uint32_t frame) {
    const ShotKind& k = shotKind(kind, "GetSize");
    return k.growth == 0.0f ? k.size : k.size + static_cast<float>(frame) * k.growth;
}
inline int32_t shotSizeInt(uint32_t kind, uint32_t frame) {
    const ShotKind& k = shotKind(kind, "GetSizeInt");
    return k.growthShift == 0 ? k.sizeInt : k.sizeInt + static_cast<int32_t>(frame >> k.growthShift);
}
inline int32_t shotHitSize(uint32_t kind, uint32_t frame) {
    const ShotKind& k = shotKind(kind, "GetHitSize");
    return (k.growthShift == 0 ? k.hitSize : k.hitSize + static_cast<int32_t>(frame >> k.growthShift)) * 256;
}
inline uint32_t shotDamage(uint32_t kind) { return shotKind(kind, "GetSize").damage; }

// Bombs, kinds 0 to 4.
struct BombKind {
    int32_t sizeInt;
    float size;
    int32_t radius;
    uint32_t damage;
    uint32_t lifetime;
};
constexpr BombKind kBombKinds[5] = {
    {48, 48.0f, 48 * 256, 10, 60}, {64, 64.0f, 64 * 256, 60, 30}, {48, 48.0f, 48 * 256, 10, 80},
    {32, 32.0f, 32 * 256, 60, 600}, {48, 48.0f, 480 * 256, 60, 30},
};
inline const BombKind& bombKind(uint32_t kind) {
    if (kind > 4) throw VKT::CException("error@BombTexture : あり得ないID");
    return kBombKinds[kind];
}
inline float bombSize(uint32_t kind) { return bombKind(kind).size; }
inline int32_t bombSizeInt(uint32_t kind) { return bombKind(kind).sizeInt; }
inline int32_t bombHitSize(uint32_t kind) { return bombKind(kind).radius; }
inline uint32_t bombDamage(uint32_t kind) { return bombKind(kind).damage; }

} // namespace sheet
