// Playback of one stored stage over the records viewer, and the title's attract-mode demo.
#pragma once
#include "screens/GameScene.h"

class ReplayScene : public GameScene {
public:
    ReplayScene();
    void update() override;
    void drawOverlay() override;

private:
    void step();
};
