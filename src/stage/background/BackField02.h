// Stage 2: the crest of a huge rolling hill turning toward the witch, trees riding on it, a flat
// sky behind, and a drifting sun with lens-flare ghosts over everything.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "stage/background/BackFieldBase.h"

class BackField02 : public BackFieldBase {
public:
    BackField02();
    ~BackField02() override;

    void update(int frame) override;
    void draw(MatrixStack& stack) override;
    void nextPhase() override;
    void setup(Fog* fog) override;

    struct Tree {
        float x, angle;
    };
    Tree trees[5];
    std::unique_ptr<CMesh> treeMesh;
    WorldVertex sky[4];
    WorldVertex hill[10];
    ScreenVertex glare[4];
    uint32_t frames = 0;
    float glarePoint[3] = {-30, 0, -30};
    float hillScroll = 0;
    float hillSpeed = 0.00383972f;
    std::unique_ptr<CTexture> skyTexture, hillTexture, glareTexture, treeTexture;
    float roll = 0, yaw = 0, pitch = -0.16f, depth = -20.0f;
    float targetRoll = 0, targetYaw = 0, targetPitch = -0.16f, targetDepth = -20.0f;

private:
    void sprite(host::Gpu* device, float cx, float cy, float size, uint32_t colour, float u0, float v0);
};
