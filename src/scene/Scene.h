// The screen interface: only the top scene of the stack is updated and drawn.
#pragma once
#include <cstdint>

#include "scene/Fade.h"

class Scene {
public:
    Scene() = default;
    virtual ~Scene() = default;
    virtual void update() = 0;
    virtual void draw() = 0;
    // Reserved: never overridden, never called.
    virtual void reserved(int32_t, int32_t) {}

    CFade fade;
};

class EmptyScene : public Scene {
public:
    void update() override {}
    void draw() override {}
};
