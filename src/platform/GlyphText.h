// One line of Japanese (CP932) text at a time: rendered from the glyph outlines into a 1024 x 32 image,
// copied into a texture and drawn as one quad tinted by the vertex colours. The usual form draws white
// letters with a one-pixel black outline, readable on any background; the plain form has no outline.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Gpu.h"
#include "platform/DG.h"

namespace host {
class Glyphs;
}

class CGlyphText {
public:
    static constexpr uint32_t imageWidth = 1024;
    static constexpr uint32_t imageHeight = 32;

    CGlyphText();
    ~CGlyphText();
    CGlyphText(const CGlyphText&) = delete;
    CGlyphText& operator=(const CGlyphText&) = delete;

    // White letters with a black outline; the line box's top-left corner at (x, y).
    void drawString(const char* text, int x, int y);
    void drawString(const std::string& text, int x, int y);
    // Letters without outline.
    void drawStringAt(const char* text, int x, int y);
    void setColor(uint32_t colour);
    void setColor(uint32_t top, uint32_t bottom);

    float scale = 1.0f;
    // The texel layout: 2 for A8R8G8B8 (4 bytes a texel), else 1 (A4R4G4B4, 2 bytes).
    uint32_t texelShift = 2;
    // Null when no Japanese face was found.
    host::Glyphs* font = nullptr;
    std::unique_ptr<host::Texture> texture;
    ScreenVertex quad[4];

private:
    void render(const char* text, bool outlined, uint32_t& boxWidth, uint32_t& boxHeight);
    void drawGlyphOutlined(int x0, int y0, uint32_t width, uint32_t height, uint32_t pitch);
    void drawGlyphPlain(int x0, int y0, uint32_t width, uint32_t height, uint32_t pitch);
    void upload(uint32_t boxWidth, uint32_t boxHeight);
    void drawQuad(int x, int y, uint32_t boxWidth, uint32_t boxHeight);

    std::vector<uint8_t> image;
    std::vector<uint8_t> glyphBuffer;
    void* codec = nullptr; // CP932 to UTF-32, one character at a time
};
