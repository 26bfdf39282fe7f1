// Stage 1: a street seen steeply from above, houses and trees on either side streaming toward the
// witch over a scrolling road; the camera banks and climbs at the script's phases.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "stage/background/BackFieldBase.h"

class BackField01 : public BackFieldBase {
public:
    BackField01();
    ~BackField01() override;

    void update(int frame) override;
    void draw(MatrixStack& stack) override;
    void nextPhase() override;
    void setup(Fog* fog) override;

    // Loads one mesh into its slot; throws when the file does not load.
    void loadmesh(uint32_t slot, const char* file);

    struct Prop {
        uint32_t mesh;
        float x, z, angle;
        uint32_t shifted;
    };
    Prop props[24];
    WorldVertex ground[4];
    float groundScroll = 1.0f;
    std::unique_ptr<CMesh> meshes[4];
    std::unique_ptr<CTexture> houseTexture, treeTexture, groundTexture;
    float height = 94.0f, pitch = 1.1f, roll = 0.0f, speed = 0.011f;
    float targetHeight = 94.0f, targetPitch = 1.1f, targetRoll = 0.0f, targetSpeed = 0.011f;
};
