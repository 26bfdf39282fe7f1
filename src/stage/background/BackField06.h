// Stage 6: a winding tunnel of 20 rough rings streaming toward the witch. Each ring enters at the
// far end offset to one side and drifts back onto the axis, so the tunnel bends and straightens.
// Inside: a translucent floor, two pulsing glows at the far end and, late, a tumbling square.
// LIMITEDEFFECT drops the inner glow.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Texture.h"
#include "stage/background/BackFieldBase.h"

class BackField06 : public BackFieldBase {
public:
    BackField06();
    // Tests choose LIMITEDEFFECT.
    explicit BackField06(bool limitedEffect);
    ~BackField06() override;

    void update(int frame) override;
    void draw(MatrixStack& stack) override;
    void nextPhase() override;
    void setup(Fog* fog) override;

    static constexpr int kRings = 20;
    static constexpr int kSides = 12;
    static constexpr int kTubeVertices = (kRings - 1) * kSides * 6;

    struct Ring {
        float centreX, centreY, z;
        float basePoints[kSides][3];
        float points[kSides][3];
    };

    Ring rings[kRings];
    WorldVertex tube[kTubeVertices];
    uint32_t firstRing = 0;
    WorldVertex glow[6];
    WorldVertex floor[4];
    WorldVertex square[4];
    std::unique_ptr<CTexture> glowTexture;
    std::unique_ptr<CTexture> tubeTexture;
    std::unique_ptr<CTexture> floorTexture;
    std::unique_ptr<CTexture> squareTexture;
    float floorU = 0;
    float floorScroll = 1.0f;
    float newRingX = 8.0f, newRingY = -3.0f;
    float height = 97.5f, pitch = 1.05f, roll = 0, speed = 0.25f;
    float targetHeight = 97.5f, targetPitch = 1.05f, targetRoll = 0, targetSpeed = 0.25f;
    float floorY = -4.0f, targetFloorY = -4.0f;
    uint32_t squareColour = 0, targetSquareColour = 0;
    float ringScale = 1.0f;
    uint32_t pulse2 = 0, pulse1 = 0;
    float tumbleYaw = 0, tumblePitch = 0, tumbleRoll = 0;

private:
    void setGlow(float x, float y);
    const bool limited;
};
