// Stage 3: a wide surface seen from above, two layers of one texture drifting apart while they
// stream toward the witch, a horizon band, two overlay planes and 64 screen-space particles. The
// whole scene changes colour over time, so this background drives the fog itself every frame.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Texture.h"
#include "stage/background/BackFieldBase.h"

class BackField03 : public BackFieldBase {
public:
    explicit BackField03(Fog* fog);
    // Tests choose LIMITEDEFFECT.
    BackField03(Fog* fog, bool limitedEffect);
    ~BackField03() override;

    void update(int frame) override;
    void draw(MatrixStack& stack) override;
    void nextPhase() override;
    // The colours and the fog are set in every draw instead.
    void setup(Fog*) override {}

    void applyFog();

    static constexpr int kParticles = 64;
    struct Particle {
        float x, y, age;
    };

    WorldVertex backdrop[6];
    WorldVertex surface[12];
    WorldVertex overlay[12];
    ScreenVertex particles[kParticles * 6];
    float surfaceU1 = 0, surfaceV1 = 1.0f, surfaceU2 = 0, surfaceV2 = 1.0f, overlayV1 = 0, overlayV2 = -0.5f;
    Particle particleData[kParticles];
    uint32_t particleSide[kParticles];
    std::unique_ptr<CTexture> surfaceTexture;
    std::unique_ptr<CTexture> overlayTexture; // only without LIMITEDEFFECT
    std::unique_ptr<CTexture> backdropTexture;
    std::unique_ptr<CTexture> particleTexture;
    uint32_t frames = 0;
    float height = 87.0f, pitch = 1.2f, roll = 0, speed = 0.012f;
    float targetHeight = 87.0f, targetPitch = 1.2f, targetRoll = 0, targetSpeed = 0.012f;
    uint32_t fogRed = 255, fogGreen = 255, fogBlue = 255;
    uint32_t targetFogRed = 255, targetFogGreen = 255, targetFogBlue = 255;
    float fogStart = 20.0f, fogEnd = 40.0f;
    float targetFogStart = 20.0f, targetFogEnd = 40.0f;
    uint32_t overlayRed = 255, overlayGreen = 255, overlayBlue = 255, overlayAlpha = 0;
    uint32_t targetOverlayRed = 255, targetOverlayGreen = 255, targetOverlayBlue = 255, targetOverlayAlpha = 0;
    uint32_t farRed = 255, farGreen = 255, farBlue = 255;
    uint32_t targetFarRed = 255, targetFarGreen = 255, targetFarBlue = 255;
    uint32_t nearRed = 255, nearGreen = 255, nearBlue = 255;
    uint32_t targetNearRed = 255, targetNearGreen = 255, targetNearBlue = 255;
    uint32_t backdropAlpha = 255, targetBackdropAlpha = 255;
    float particleAlpha = 1.5f, targetParticleAlpha = 1.5f;
    Fog* sharedFog;

private:
    const bool limited;
};
