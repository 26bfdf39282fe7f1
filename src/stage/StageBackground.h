// The stage's ties to what the drawing side owns: the 3D background controller, the weapon
// selector of the side panel and the sprite-sheet singletons. When those have not been built into
// this tree yet, the stage keeps inert stand-ins so that play runs without them.
#pragma once
#include <cstdint>

#if __has_include("stage/background/BackFieldCtrl.h")
#include "stage/background/BackFieldCtrl.h"
#define QS_STAGE_HAS_BACKGROUND 1
#else
// Stand-in: no background to move or draw.
class BackFieldCtrl {
public:
    explicit BackFieldCtrl(uint16_t) {}
    void update() {}
    void draw() {}
    void nextPhase() {}
};
#endif

#if __has_include("stage/draw/WeaponSelector.h")
#include "stage/draw/WeaponSelector.h"
using StageWeaponSelector = WeaponSelector;
#else
struct StageWeaponSelector {
    void init() {}
};
#endif

namespace stagebackground {
// The sprite-sheet singletons of a stage: made at construction, destroyed at release.
void createSheets();
void destroySheets();
} // namespace stagebackground
