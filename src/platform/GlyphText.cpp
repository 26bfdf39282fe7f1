/*
 * Lays out a CP932 line character by character in an image in memory, copies the used corner of it
 * into a texture and draws that as a screen quad. Each draw runs render, upload and drawQuad in
 * that order; they share the image and the box size that render works out. The constructor picks
 * the texel layout from the device's texture format, and Wide or Narrow supplies its arithmetic to
 * the glyph templates. Colours set with setColor stay in the quad for later draws.
 */
#include "platform/GlyphText.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>

#include "core/Log.h"
#include "core/Singleton.h"
#include "core/TextCodec.h"
#include "host/Glyphs.h"
#include "host/Host.h"

namespace {

// Texel writes of the two layouts. Every write lands inside the image or nowhere: a line too long or
// too tall for it is clipped.
struct Wide { // A8R8G8B8
    using Texel = uint32_t;
    // No alpha but full colour: the plain form adds only alpha to this, so partly covered texels
    // stay white instead of darkening.
    static constexpr Texel transparentWhite = 0x00FFFFFF;
    // Alpha sits in the top bits, so comparing two texels as integers compares alpha first; the
    // std::max calls below rely on it.
    static Texel black(uint32_t alpha) { return alpha << 24; }
    // Each channel is summed and capped on its own, so nothing carries into the next one: 0xF0 +
    // 0x40 gives 0xFF. Alpha is kept.
    static Texel addColour(Texel t, uint32_t v) {
        Texel out = t & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) out |= std::min<uint32_t>(((t >> shift) & 0xFF) + v, 0xFF) << shift;
        return out;
    }
    static Texel addAlpha(Texel t, uint32_t v) {
        return (t & 0x00FFFFFFu) | std::min<uint32_t>((t >> 24) + v, 0xFF) << 24;
    }
    // Outline alpha of level g, letter alpha and colour step of the raised level.
    static uint32_t outline(uint32_t g) { return (g / 2) * 16; }
    // Levels run 0..16, and 16 * 16 = 256 would not fit in eight bits, so 16 becomes 255; 15 gives
    // 240.
    static uint32_t letter(uint32_t raised) { return raised >= 16 ? 255 : raised * 16; }
    static uint32_t plain(uint32_t g) { return g >= 16 ? 255 : g * 16; }
};

struct Narrow { // A4R4G4B4
    using Texel = uint16_t;
    static constexpr Texel transparentWhite = 0x0FFF;
    static Texel black(uint32_t alpha) { return static_cast<Texel>(alpha << 12); }
    static Texel addColour(Texel t, uint32_t v) {
        uint32_t out = t & 0xF000u;
        for (int shift = 0; shift < 12; shift += 4) out |= std::min<uint32_t>(((t >> shift) & 0xF) + v, 0xF) << shift;
        return static_cast<Texel>(out);
    }
    static Texel addAlpha(Texel t, uint32_t v) {
        return static_cast<Texel>((t & 0x0FFFu) | std::min<uint32_t>((t >> 12) + v, 0xF) << 12);
    }
    static uint32_t outline(uint32_t g) { return g / 2; }
    static uint32_t letter(uint32_t raised) { return std::min<uint32_t>(raised, 15); }
    static uint32_t plain(uint32_t g) { return std::min<uint32_t>(g, 15); }
};

template <class L>
typename L::Texel* texelAt(std::vector<uint8_t>& image, int x, int y) {
    // The limits are cast to int so that a negative x or y is compared as signed. Callers must
    // test for null before writing.
    if (x < 0 || y < 0 || x >= static_cast<int>(CGlyphText::imageWidth) || y >= static_cast<int>(CGlyphText::imageHeight))
        return nullptr;
    return reinterpret_cast<typename L::Texel*>(image.data()) + static_cast<size_t>(y) * CGlyphText::imageWidth + x;
}

template <class L>
void keepStronger(std::vector<uint8_t>& image, int x, int y, typename L::Texel value) {
    if (auto* t = texelAt<L>(image, x, y)) *t = std::max(*t, value);
}

// The whole outline is drawn first, then the letter over it. In a single pass, the black edge of a
// fully covered neighbour (alpha 128 in Wide) could replace a faint letter texel of alpha 64 and
// wipe out its white.
template <class L>
void outlined(std::vector<uint8_t>& image, const uint8_t* bitmap, int x0, int y0, uint32_t width, uint32_t height,
              uint32_t pitch) {
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col) {
            const uint32_t g = std::min<uint32_t>(bitmap[row * pitch + col], 16);
            const auto edge = L::black(L::outline(g));
            const int x = x0 + static_cast<int>(col), y = y0 + static_cast<int>(row);
            // These four texels surround (x + 1, y + 1), where the letter texel goes, so the
            // result is two texels wider and taller than the bitmap.
            keepStronger<L>(image, x + 1, y, edge);
            keepStronger<L>(image, x + 2, y + 1, edge);
            keepStronger<L>(image, x + 1, y + 2, edge);
            keepStronger<L>(image, x, y + 1, edge);
        }
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col) {
            const uint32_t g = std::min<uint32_t>(bitmap[row * pitch + col], 16);
            // Partial coverage is lifted so that thin strokes stand out from the outline: level 5
            // becomes 8, and 13 or more becomes solid. Zero stays zero, so the outline around the
            // letter is not whitened.
            const uint32_t raised = (g >= 1 && g <= 15) ? g + 3 : g;
            auto* t = texelAt<L>(image, x0 + 1 + static_cast<int>(col), y0 + 1 + static_cast<int>(row));
            if (!t) continue;
            *t = std::max(*t, L::black(L::letter(raised)));
            *t = L::addColour(*t, L::letter(raised));
        }
}

// Relies on render having filled the image with transparent white. Where glyphs overlap, their
// alphas add up, at most to opaque.
template <class L>
void plain(std::vector<uint8_t>& image, const uint8_t* bitmap, int x0, int y0, uint32_t width, uint32_t height,
           uint32_t pitch) {
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col) {
            const uint32_t g = std::min<uint32_t>(bitmap[row * pitch + col], 16);
            if (auto* t = texelAt<L>(image, x0 + static_cast<int>(col), y0 + static_cast<int>(row)))
                *t = L::addAlpha(*t, L::plain(g));
        }
}

template <class L>
void fill(std::vector<uint8_t>& image, typename L::Texel value) {
    // L must be the layout the image was sized for: Wide on a 16-bit image would write past its
    // end, Narrow on a 32-bit one would fill half.
    auto* t = reinterpret_cast<typename L::Texel*>(image.data());
    std::fill(t, t + CGlyphText::imageWidth * CGlyphText::imageHeight, value);
}

// The code point of one CP932 character, or 0 when the bytes are no character.
char32_t decode(void* codec, const char* bytes, size_t length) {
    if (!codec) return 0;
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    unsigned char out[4];
    char* dst = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv_t cd = static_cast<iconv_t>(codec);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // One UTF-32 value fills the four bytes exactly, so a partly filled buffer counts as no
    // character. A lone lead byte fails too, as incomplete input.
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || outLeft != 0) return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
}

// Big enough for a glyph of the 16-pixel cell at 4 bytes a texel, as the image needs no more.
constexpr size_t glyphBufferSize(uint32_t texelShift) { return texelShift == 2 ? 2304 : 1152; }

} // namespace

CGlyphText::CGlyphText() {
    CDG* dg = singleton<CDG>::get();
    texelShift = dg->textureFormat == host::format::A8R8G8B8 ? 2 : 1;
    // Only the two layouts above exist; any other device format gets 16-bit texels that match them.
    const uint32_t format = texelShift == 2 ? host::format::A8R8G8B8 : host::format::A4R4G4B4;
    texture = dg->device->createTexture(imageWidth, imageHeight, format);

    host::Glyphs& glyphs = host::glyphs();
    if (glyphs.available()) font = &glyphs;
    scale = 1.0f;
    // Corners in triangle strip order: top left, top right, bottom left, bottom right. drawQuad
    // replaces the positions and texture coordinates on each draw.
    quad[0] = {0.0f, 0.0f, 1.0f, 1.0f, 0xffffffff, 0.0f, 0.0f};
    quad[1] = {1.0f, 0.0f, 1.0f, 1.0f, 0xffffffff, 1.0f, 0.0f};
    quad[2] = {0.0f, 1.0f, 1.0f, 1.0f, 0xffffffff, 0.0f, 1.0f};
    quad[3] = {1.0f, 1.0f, 1.0f, 1.0f, 0xffffffff, 1.0f, 1.0f};
    image.assign(static_cast<size_t>(imageWidth) * imageHeight << texelShift, 0);
    glyphBuffer.assign(glyphBufferSize(texelShift), 0);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // iconv_open reports failure as -1; null lets decode and the destructor test for it. Without a
    // converter every character is skipped, spaces included.
    codec = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
    writeLog(font ? "日本語フォントが使えます" : "error : 日本語フォントが使えません");
}

CGlyphText::~CGlyphText() {
    if (codec) iconv_close(static_cast<iconv_t>(codec));
}

void CGlyphText::setColor(uint32_t colour) { setColor(colour, colour); }

void CGlyphText::setColor(uint32_t top, uint32_t bottom) {
    quad[0].diffuse = quad[1].diffuse = top;
    quad[2].diffuse = quad[3].diffuse = bottom;
}

void CGlyphText::drawString(const std::string& text, int x, int y) { drawString(text.c_str(), x, y); }

void CGlyphText::drawString(const char* text, int x, int y) {
    if (!text || !*text || !font || !texture) return;
    uint32_t width = 0, height = 0;
    render(text, true, width, height);
    upload(width, height);
    drawQuad(x, y, width, height);
}

void CGlyphText::drawStringAt(const char* text, int x, int y) {
    if (!text || !*text || !font || !texture) return;
    uint32_t width = 0, height = 0;
    render(text, false, width, height);
    upload(width, height);
    drawQuad(x, y, width, height);
}

// The pen may run past the right edge on a long line; the clamped box and the bounds test in
// texelAt cut off the rest.
void CGlyphText::render(const char* text, bool outline, uint32_t& boxWidth, uint32_t& boxHeight) {
    const int32_t ascent = font->metrics().ascent;
    int32_t extentWidth = 0, extentHeight = 0;
    font->textExtent(text, extentWidth, extentHeight);
    // Room for the outline, one texel on each side: an extent of 100 x 16 gives a box of 102 x 18.
    const int32_t margin = outline ? 2 : 0;
    boxWidth = static_cast<uint32_t>(std::clamp<int32_t>(extentWidth + margin, 0, imageWidth));
    boxHeight = static_cast<uint32_t>(std::clamp<int32_t>(extentHeight + margin, 0, imageHeight));

    const bool wide = texelShift == 2;
    // Glyph writes combine with what is already in the image, so the previous line has to be
    // cleared before the first glyph.
    if (outline)
        std::fill(image.begin(), image.end(), 0);
    else if (wide)
        fill<Wide>(image, Wide::transparentWhite);
    else
        fill<Narrow>(image, Narrow::transparentWhite);

    int32_t pen = 0;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        size_t charLength = static_cast<size_t>(textcodec::cp932CharLength(static_cast<unsigned char>(text[i])));
        // A lead byte at the very end would claim a byte past the text; its length is cut to what
        // is left, and decode then rejects it.
        if (i + charLength > length) charLength = length - i;
        const char32_t codePoint = decode(codec, text + i, charLength);
        i += charLength;
        if (codePoint == 0) continue;
        if (codePoint == U' ') { // no ink, as the font's own space
            pen += 8;
            continue;
        }
        host::GlyphMetrics m;
        if (!font->glyph(codePoint, m, glyphBuffer.data(), glyphBuffer.size())) {
            pen += host::Glyphs::advanceOf(codePoint); // a character the face lacks is skipped
            continue;
        }
        const int x0 = pen + m.originX;
        // Turns a height above the baseline into a row from the top: ascent 14 and originY 12
        // start the bitmap at row 2.
        const int y0 = ascent - m.originY;
        const uint32_t pitch = host::Glyphs::rowPitch(m.width);
        if (outline)
            drawGlyphOutlined(x0, y0, m.width, m.height, pitch);
        else
            drawGlyphPlain(x0, y0, m.width, m.height, pitch);
        pen += m.advance;
    }
}

void CGlyphText::drawGlyphOutlined(int x0, int y0, uint32_t width, uint32_t height, uint32_t pitch) {
    if (texelShift == 2)
        outlined<Wide>(image, glyphBuffer.data(), x0, y0, width, height, pitch);
    else
        outlined<Narrow>(image, glyphBuffer.data(), x0, y0, width, height, pitch);
}

void CGlyphText::drawGlyphPlain(int x0, int y0, uint32_t width, uint32_t height, uint32_t pitch) {
    if (texelShift == 2)
        plain<Wide>(image, glyphBuffer.data(), x0, y0, width, height, pitch);
    else
        plain<Narrow>(image, glyphBuffer.data(), x0, y0, width, height, pitch);
}

void CGlyphText::upload(uint32_t boxWidth, uint32_t boxHeight) {
    uint32_t pitch = 0;
    auto* dst = static_cast<uint8_t*>(texture->lock(&pitch));
    if (!dst) return;
    // The texture's pitch can differ from the image's, so rows are copied one by one and never
    // beyond a texture row.
    const size_t rowBytes = std::min<size_t>(static_cast<size_t>(boxWidth) << texelShift, pitch);
    const size_t imagePitch = static_cast<size_t>(imageWidth) << texelShift;
    const uint32_t rows = std::min(boxHeight, texture->height());
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(dst + static_cast<size_t>(row) * pitch, image.data() + row * imagePitch, rowBytes);
    texture->unlock();
}

void CGlyphText::drawQuad(int x, int y, uint32_t boxWidth, uint32_t boxHeight) {
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    // The scale stretches the quad on screen only. The texture coordinates still cover the
    // unscaled box: 256 texels wide gives u1 = 256 / 1024 = 0.25.
    const float x1 = x0 + static_cast<float>(boxWidth) * scale;
    const float y1 = y0 + static_cast<float>(boxHeight) * scale;
    const float u1 = static_cast<float>(boxWidth) / imageWidth;
    const float v1 = static_cast<float>(boxHeight) / imageHeight;
    quad[0].x = x0, quad[0].y = y0, quad[0].u = 0.0f, quad[0].v = 0.0f;
    quad[1].x = x1, quad[1].y = y0, quad[1].u = u1, quad[1].v = 0.0f;
    quad[2].x = x0, quad[2].y = y1, quad[2].u = 0.0f, quad[2].v = v1;
    quad[3].x = x1, quad[3].y = y1, quad[3].u = u1, quad[3].v = v1;

    CDG* dg = singleton<CDG>::get();
    // Both states are read before they are changed and put back after the draw, so drawing text
    // does not disturb the caller's setup.
    const uint32_t previousFVF = dg->currentFVF;
    const uint32_t previousColourOp = dg->device->getTextureStageState(0, host::tss::ColorOp);
    dg->setFVF(kScreenVertexFVF);
    // Multiplies texel by vertex colour: white letters take on the colour, while the black outline
    // stays black.
    dg->device->setTextureStageState(0, host::tss::ColorOp, host::top::Modulate);
    dg->setTexture(texture.get());
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
    dg->device->setTextureStageState(0, host::tss::ColorOp, previousColourOp);
    dg->setFVF(previousFVF);
}
