// The sub-weapon display of the side panel: the selected weapon's large picture and a carousel of
// three icons in which the selected one sits enlarged in the middle. Drawing also advances it.
#pragma once
#include <cstdint>

#include "platform/DG.h"

class WeaponSelector {
public:
    WeaponSelector() { init(); }
    void init();
    // One animation step, then five quads (30 vertices) appended at vertices + count.
    void draw(uint32_t subWeapon, ScreenVertex* vertices, uint32_t& count);

    // The icon shown by the fourth, leaving item.
    uint32_t leaving = 2;
    // Centres and half sizes of the fire, wind and lightning icons and of the leaving item.
    float x[4] = {};
    float size[4] = {};
};
