// Lasers: straight beams that follow the enemy that fired them.
#pragma once
#include <cstdint>

#include "stage/actors/ObjectBase.h"

struct Enemy;

struct LaserSpawn {
    uint16_t kind = 0;
    int32_t x = 0, y = 0;
    int32_t lifetime = 0;
    int32_t fullWidth = 0;
    int32_t direction = 0;
    int32_t angularVelocity = 0;
    Enemy* owner = nullptr;
};

struct Laser {
    uint16_t slot = 0;
    uint16_t kind = 0;
    int32_t frame = 0;
    int32_t x = 0, y = 0;
    int32_t lifetime = 0;
    // Half widths, 24.8: 1 pixel while the warning line shows.
    int32_t width = 0;
    int32_t fullWidth = 0;
    int32_t direction = 0;
    int32_t angularVelocity = 0;
    Laser* next = nullptr;
    Laser* prev = nullptr;
    Enemy* owner = nullptr;
    Laser* nextInOwner = nullptr;
    Laser* prevInOwner = nullptr;
};

// Whether (px, py) stands inside the beam of half width w (24.8) from (ox, oy) along angle step d,
// from its origin forward: what a fully wide laser hits.
bool insideLaserBeam(int64_t ox, int64_t oy, int32_t d, int64_t w, int64_t px, int64_t py);

class LaserAction : public ObjectBase {
public:
    static constexpr int32_t kLength = 570;

    void init(Laser& l, const LaserSpawn& spawn) const;
    // Once a frame, after the owner moved the origin; may kill the laser.
    void update(Laser& l) const;
    // Stage::killLaser: out of the owner's list.
    void unlink(Laser& l) const;
    void buildVertices(const Laser& l, ScreenVertex* quad) const;
};
