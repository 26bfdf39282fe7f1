// The stage title card: two strips of ./img/sttl%d.tex that fade in at a stage start, drift apart,
// then stretch flat and fade out.
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"
#include "platform/DG.h"
#include "platform/Texture.h"

class CStageTitle {
public:
    static constexpr uint32_t kFirstFrame = 80;

    CStageTitle();
    void load(uint16_t stage);
    void update();
    void draw();

    uint32_t frame = 0;
    uint32_t length = 250;
    float speed = 3.0f;
    uint32_t colour = 0;
    // Quad A (upper half of the texture) is vertices 0 to 5, quad B (lower half) 6 to 11.
    ScreenVertex vertices[12];
    smart_ptr<CTexture> texture;

private:
    // Corners of a quad: left, right, top, bottom.
    void setQuad(int quad, float x0, float x1, float y0, float y1);
    void moveQuad(int quad, float left, float right, float top, float bottom);
};
