// Reaching the top of the stack, it asks for every scene to be popped: the program then ends.
#pragma once
#include "scene/Scene.h"

class ExitScene : public Scene {
public:
    void update() override;
    void draw() override {}
};
