// The stage's background controller: the fog, the matrix stack and the background of the stage
// number, updated and drawn first in every frame. The fog is on only while the background draws.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Matrix.h"
#include "stage/background/BackFieldBase.h"
#include "stage/background/Fog.h"

class BackFieldCtrl {
public:
    explicit BackFieldCtrl(uint16_t stage);
    // Tests choose the fog's FOGENABLE.
    BackFieldCtrl(uint16_t stage, bool fogEnabled);
    ~BackFieldCtrl();
    BackFieldCtrl(const BackFieldCtrl&) = delete;
    BackFieldCtrl& operator=(const BackFieldCtrl&) = delete;

    void update();
    void draw();
    // The stage script's background statement.
    void nextPhase();

    // Member order is construction order: the fog first, then the stack, then the background.
    Fog fog;
    std::unique_ptr<MatrixStack> stack;
    std::unique_ptr<BackFieldBase> background;

private:
    void build(uint16_t stage);
};

// The background of a stage number (any number outside 1..6 takes stage 1's); null while that
// stage's background is not part of the game. Only stage 3's takes the fog at construction.
std::unique_ptr<BackFieldBase> makeBackField(uint16_t stage, Fog* fog);
