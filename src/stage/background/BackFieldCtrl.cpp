/*
 * Builds one stage's background with the fog and matrix stack it draws through, then hands it each
 * frame's update, draw and phase change. Construction runs in a fixed order: stack, background,
 * then the background's own setup, which receives the same fog object that draw later switches on
 * and off. With no background, updates, draws and phase changes do nothing.
 */
#include "stage/background/BackFieldCtrl.h"

#include "core/Singleton.h"
#include "platform/DG.h"
#include "stage/background/BackField03.h"
#include "stage/background/BackField04.h"
#include "stage/background/BackField06.h"
#include "stage/background/BackField01.h"
#include "stage/background/BackField02.h"
#include "stage/background/BackField05.h"

void BackFieldBase::setup(Fog*) { singleton<CDG>::get()->clearColour = 0xFF000000; }

BackFieldCtrl::BackFieldCtrl(uint16_t stage) { build(stage); }

BackFieldCtrl::BackFieldCtrl(uint16_t stage, bool fogEnabled) : fog(fogEnabled) { build(stage); }

void BackFieldCtrl::build(uint16_t stage) {
    stack = std::make_unique<MatrixStack>();
    background = makeBackField(stage, &fog);
    if (background) background->setup(&fog);
}

BackFieldCtrl::~BackFieldCtrl() {
    // The background goes before the stack and, as a member, the fog goes after both.
    background.reset();
    stack.reset();
    // Transparent black, not the device's opaque default: what the next screen clears with.
    if (singleton<CDG>::exists()) singleton<CDG>::get()->clearColour = 0;
}

void BackFieldCtrl::update() {
    if (background) background->update(0);
}

void BackFieldCtrl::draw() {
    if (!background) return;
    const bool fogged = background->usesFog();
    // A background without fog needs this call too, because a Fog whose gate is on starts out
    // enabled.
    fog.setEnable(fogged ? 1 : 0);
    background->draw(*stack);
    if (fogged) fog.setEnable(0);
}

void BackFieldCtrl::nextPhase() {
    if (background) background->nextPhase();
}

std::unique_ptr<BackFieldBase> makeBackField(uint16_t stage, Fog* fog) {
    // The six stage backgrounds join here as they become part of the game.
    switch (stage) {
    case 2: return std::make_unique<BackField02>();
    case 3: return std::make_unique<BackField03>(fog);
    case 4: return std::make_unique<BackField04>();
    case 5: return std::make_unique<BackField05>();
    case 6: return std::make_unique<BackField06>();
    default: return std::make_unique<BackField01>();
    }
}
