// The screen fade every scene owns, and the four-vertex screen quad it is built on.
#pragma once
#include <cstdint>

#include "platform/DG.h"

class CQuadBase {
public:
    CQuadBase();
    virtual void draw() = 0;
    virtual ~CQuadBase() = default;

    // Triangle-strip order: top-left, top-right, bottom-left, bottom-right.
    ScreenVertex vertices[4];
};

class CFade : public CQuadBase {
public:
    CFade();
    void fadeIn(int32_t frames, uint32_t mode);
    void fadeOut(int32_t frames, uint32_t mode);
    void step();
    void draw() override;
    // A fade runs while its counter is above 0.
    bool isRunning() const { return counter > 0; }
    // The cover's alpha this frame (0 to 255; 0 or less draws nothing).
    int32_t alpha() const;

    uint32_t direction = 0; // 0 in (the cover clears), 1 out (the cover grows)
    int32_t counter = 0;
    int32_t frames = 0;
    uint32_t mode = 0; // above 1 white, else black
};
