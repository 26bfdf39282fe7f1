// Stage 5: a valley of mountains over a textured ground seen through streaming puffs; later the
// ground fades, the camera climbs and a stepped canyon closes in until only it and the puffs remain.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "stage/background/BackFieldBase.h"

class BackField05 : public BackFieldBase {
public:
    BackField05();
    ~BackField05() override;

    void update(int frame) override;
    void draw(MatrixStack& stack) override;
    void nextPhase() override;
    void setup(Fog* fog) override;

    // Loads and recolours the mountain; throws when it does not load or has another vertex format.
    void loadmesh(const char* file);

    struct Mountain {
        float x, z, angle;
        uint32_t hidden;
    };
    struct Puff {
        uint32_t half;
        float x, y, z;
    };
    struct CanyonPoint {
        float outer, inner, z, wallX;
    };
    Mountain mountains[14];
    WorldVertex ground[4];
    float groundScroll = 1.0f;
    Puff puffData[16];
    WorldVertex puffQuads[16][6];
    std::unique_ptr<CMesh> mountainMesh;
    CanyonPoint canyonPoints[64];
    uint32_t leftHead = 0, rightHead = 32;
    WorldVertex wallSegments[63][18];
    std::unique_ptr<CTexture> puffTexture, groundTexture, wallTexture;
    float height = 85.0f, pitch = 1.5f, roll = 0, speed = 0.0015f;
    float targetHeight = 85.0f, targetPitch = 1.5f, targetRoll = 0, targetSpeed = 0.0015f;
    float leftWallX = -10.0f, targetLeftWallX = -10.0f;
    float rightWallX = 10.0f, targetRightWallX = 10.0f;
    uint32_t groundColour = 0xFFFFFFFF, targetGroundColour = 0xFFFFFFFF;

private:
    void buildSegment(WorldVertex* slot, const CanyonPoint& a, const CanyonPoint& b);
};
