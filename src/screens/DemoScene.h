// The title's attract mode: the first stage of ./dat/demo.dat for 30 seconds, or until a key.
#pragma once
#include "screens/GameScene.h"

class DemoScene : public GameScene {
public:
    static constexpr uint32_t kLength = 1800;
    static constexpr const char* kFileName = "./dat/demo.dat";

    DemoScene();
    void update() override;
    void drawOverlay() override;

private:
    void step();
};
