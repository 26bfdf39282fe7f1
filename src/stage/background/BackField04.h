// Stage 4: a row of 18 slanted panels, each one cell of a picture atlas, streams toward the witch
// under two translucent drifting planes; the row turns and shifts at the phase changes, one change
// late. LIMITEDEFFECT drops the planes and freezes the row.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Texture.h"
#include "stage/background/BackFieldBase.h"

class BackField04 : public BackFieldBase {
public:
    BackField04();
    // Tests choose LIMITEDEFFECT.
    explicit BackField04(bool limitedEffect);
    ~BackField04() override;

    void update(int frame) override;
    void draw(MatrixStack& stack) override;
    void nextPhase() override;
    void setup(Fog* fog) override;

    static constexpr int kPanels = 18;

    WorldVertex panels[kPanels * 6];
    uint32_t firstPanel = 0;
    WorldVertex overlay[12];
    float panelZ[kPanels];
    float overlayV1 = 0, overlayV2 = -0.5f;
    std::unique_ptr<CTexture> panelTexture;
    std::unique_ptr<CTexture> overlayTexture; // only without LIMITEDEFFECT
    float turnY = 0, turnZ = 0, shift = 0;
    float targetTurnY = 0, targetTurnZ = 0, targetShift = 0;

private:
    const bool limited;
};
