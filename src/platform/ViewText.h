// The bitmap font ./img/font.tex: ASCII text, the special picture codes and decimal numbers, each
// character one textured quad, a line or a number one draw call.
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"
#include "platform/DG.h"

class CTexture;

class CViewText {
public:
    static constexpr int maxCharacters = 128;

    CViewText();
    ~CViewText();
    CViewText(const CViewText&) = delete;
    CViewText& operator=(const CViewText&) = delete;

    void setColor(uint32_t colour);
    // A vertical gradient: the upper corners take `top`, the lower ones `bottom`.
    void setColor(uint32_t top, uint32_t bottom);
    // One line with its top-left corner at (x, y); more than 128 characters throw.
    void print(const char* text, float x, float y);
    // A signed decimal number whose last digit ends at x - spacing.
    void printNumber(int32_t value, float x, float y);
    void printNumber(int64_t value, float x, float y);

    float cellWidth = 32.0f;
    float cellHeight = 64.0f;
    float spacing = 0.0f;
    ScreenVertex vertices[maxCharacters * 6];
    uint32_t topColour = 0xff000000;
    uint32_t bottomColour = 0xff000000;
    smart_ptr<CTexture> font;

private:
    void setQuad(int index, uint32_t glyph, float x0, float y0);
    void printMagnitude(uint64_t magnitude, bool negative, float x, float y);
    void draw(int quads);
};
