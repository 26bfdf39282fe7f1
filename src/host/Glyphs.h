// Grey glyph bitmaps of a Japanese gothic font in a 16-pixel cell, laid out as the game's
// fixed-pitch font was: half-width characters advance 8 pixels, full-width ones 16.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

struct GlyphMetrics {
    uint32_t width = 0;  // bitmap size in texels (the black box)
    uint32_t height = 0;
    int32_t originX = 0; // the bitmap's left edge, right of the pen
    int32_t originY = 0; // the bitmap's top edge, above the baseline
    int32_t advance = 0; // pen step to the next character
};

struct FontMetrics {
    int32_t ascent = 0; // baseline below the cell top
    int32_t height = 0; // cell height
};

class Glyphs {
public:
    static constexpr int32_t cellHeight = 16;
    static constexpr uint32_t maxLevel = 16;

    virtual ~Glyphs() = default;
    // False when no Japanese face was found; every other call then reports nothing.
    virtual bool available() const = 0;
    virtual std::string faceName() const = 0; // UTF-8
    virtual FontMetrics metrics() const = 0;
    // Renders one character as levels 0..16, one byte a texel, rows padded to a multiple of 4 bytes.
    // False when the font lacks the character or the bitmap does not fit `size` bytes; a character
    // without ink (a space) gives true with an empty box.
    virtual bool glyph(char32_t codePoint, GlyphMetrics& out, uint8_t* bitmap, size_t size) = 0;
    // Width and height in pixels of one line of CP932 text.
    virtual void textExtent(const std::string& cp932, int32_t& width, int32_t& height) = 0;

    // 8 for the characters CP932 keeps in one byte (ASCII, half-width katakana), else 16.
    static int32_t advanceOf(char32_t codePoint) {
        return (codePoint < 0x80 || (codePoint >= 0xFF61 && codePoint <= 0xFF9F)) ? 8 : 16;
    }
    static uint32_t rowPitch(uint32_t width) { return (width + 3u) & ~3u; }
};

} // namespace host
