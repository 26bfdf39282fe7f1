#include "stage/draw/WeaponSelector.h"

#include <algorithm>

#include "stage/draw/HudQuad.h"

namespace {
struct Place {
    float x, size;
};
// Where each icon goes (fire, wind, lightning) for each selected weapon.
constexpr Place kTargets[3][3] = {
    {{527, 23}, {588, 16}, {466, 16}},
    {{466, 16}, {527, 23}, {588, 16}},
    {{588, 16}, {466, 16}, {527, 23}},
};
constexpr float kRightEnd = 649, kReentry = 416, kPanelLeft = 410, kRowY = 257;

// The weapon's row of the picture column; the top edges keep clear of the neighbouring row.
void row(uint32_t weapon, float& v0, float& v1) {
    v0 = weapon == 0 ? 0.0001f : weapon == 1 ? 0.1251f : 0.25f;
    v1 = weapon == 0 ? 0.1251f : weapon == 1 ? 0.25f : 0.375f;
}
} // namespace

void WeaponSelector::init() {
    leaving = 2;
    const float xs[4] = {466, 527, 588, 649}, sizes[4] = {16, 23, 16, 16};
    std::copy(xs, xs + 4, x);
    std::copy(sizes, sizes + 4, size);
}

void WeaponSelector::draw(uint32_t subWeapon, ScreenVertex* vertices, uint32_t& count) {
    const uint32_t selected = subWeapon < 3 ? subWeapon : 0;
    for (int i = 0; i < 3; ++i) {
        const Place& target = kTargets[selected][i];
        if (target.x + 100 < x[i]) { // from the right end to the left: leave right, come back left
            x[3] = x[i];
            size[3] = size[i];
            leaving = static_cast<uint32_t>(i);
            x[i] = kReentry;
        }
        if (x[i] < target.x)
            x[i] += (target.x - x[i]) * 0.3f;
        else
            x[i] = target.x; // icons only move right and snap when they arrive
        size[i] += (target.size - size[i]) * 0.05f;
    }
    if (x[3] < kRightEnd) x[3] += (kRightEnd - x[3]) * 0.3f;
    size[3] += (16 - size[3]) * 0.4f;

    ScreenVertex* v = vertices + count;
    for (int i = 0; i < 4; ++i) {
        float v0, v1;
        row(i < 3 ? static_cast<uint32_t>(i) : leaving, v0, v1);
        hudquad::put(v + 6 * i, std::max(x[i] - size[i], kPanelLeft), kRowY - size[i], x[i] + size[i], kRowY + size[i],
                     0.875f, v0, 1.0f, v1, 0xff000000u);
    }
    float v0, v1;
    row(selected, v0, v1);
    hudquad::put(v + 24, 435, 46, 618, 228, 0.875f, v0, 1.0f, v1, 0xff000000u);
    count += 30;
}
