// The stage's ties to what the drawing side owns: the 3D background controller, the weapon selector
// of the side panel and the sprite-sheet singletons made and destroyed with each stage.
#pragma once
#include "stage/background/BackFieldCtrl.h"
#include "stage/draw/WeaponSelector.h"

namespace stagebackground {
void createSheets();
void destroySheets();
} // namespace stagebackground
