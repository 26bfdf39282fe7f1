// The 3D background behind the play field of a stage: a small scene that scrolls toward the
// witch, sways with a camera that changes at scripted phases, and sits in coloured fog. Each
// stage's background derives from this base; the controller owns it.
#pragma once
#include <cstdint>

#include "platform/Matrix.h"

class Fog;

class BackFieldBase {
public:
    BackFieldBase() = default;
    BackFieldBase(const BackFieldBase&) = delete;
    BackFieldBase& operator=(const BackFieldBase&) = delete;
    virtual ~BackFieldBase() = default;

    // One frame of motion; the controller always passes 0.
    virtual void update(int frame) = 0;
    // Draws with every world matrix composed on `stack`.
    virtual void draw(MatrixStack& stack) = 0;
    // The next phase: counts it; a derived background makes the change it stands for.
    virtual void nextPhase() { ++phase; }
    // Once after construction: the clear colour and the fog of the stage. Here: a black sky.
    virtual void setup(Fog* fog);
    virtual bool usesFog() const { return true; }

    uint16_t phase = 0;
};
