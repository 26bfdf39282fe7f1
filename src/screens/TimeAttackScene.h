// The time attack: one stage chosen on the title, recorded, without continues, then the result screen.
#pragma once
#include "screens/GameScene.h"

class TimeAttackScene : public GameScene {
public:
    TimeAttackScene();
    void update() override;

private:
    void step();
};
