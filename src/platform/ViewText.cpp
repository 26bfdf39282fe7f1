/*
 * Builds textured quads for text and numbers in one vertex array and sends each line or number to
 * the device in a single call. print() lays glyphs rightwards from x, printMagnitude() lays digits
 * leftwards from it. Both bind the font and the vertex format, write quads from index 0 on with
 * setQuad(), and finish in draw(). Colours, cell size and spacing are read while the quads are
 * built, so they must be set before the call they are meant for.
 */
#include "platform/ViewText.h"

#include <cstring>

#include "core/Exception.h"
#include "core/Singleton.h"
#include "platform/Texture.h"

namespace {
// The glyph of a character code: its cell in the 16 x 8 font; codes without a picture print "?".
uint32_t glyphOf(unsigned char code) {
    const bool printable = (code >= 32 && code <= 126) || (code >= 0x80 && code <= 0x8F) || (code >= 0x96 && code <= 0x9F);
    // Cells count from the space character: 'A' (65) is cell 33, 0x80 is cell 96, and the
    // substitute '?' is cell 31.
    return static_cast<uint32_t>(((printable ? code : '?') - 32) & 0xFF);
}
constexpr uint32_t minusGlyph = '-' - 32;
constexpr uint32_t zeroGlyph = '0' - 32;
} // namespace

CViewText::CViewText() {
    if (!singleton<CDG>::exists()) throw VKT::CException("error@CViewText  DirectGraphicsを生成前に使おうとした");
    font = smart_ptr<CTexture>(new CTexture("./img/font.tex", 3, 3, 0, 0, 0, 0));
    for (int i = 0; i < maxCharacters; ++i) setQuad(i, 0, 0.0f, 0.0f);
}

CViewText::~CViewText() = default;

void CViewText::setColor(uint32_t colour) { setColor(colour, colour); }

void CViewText::setColor(uint32_t top, uint32_t bottom) {
    topColour = top;
    bottomColour = bottom;
}

void CViewText::setQuad(int index, uint32_t glyph, float x0, float y0) {
    const float x1 = x0 + cellWidth;
    const float y1 = y0 + cellHeight;
    // A cell is 1/16 of the texture wide and 1/8 high. Glyph 33 lies in column 1, row 2, so u0 is
    // 0.0625 and v0 is 0.25.
    const float u0 = static_cast<float>(glyph % 16) * 0.0625f;
    const float v0 = static_cast<float>(glyph / 16) * 0.125f;
    const float u1 = u0 + 0.0625f;
    const float v1 = v0 + 0.125f;
    // A triangle list shares no corners, so each quad takes six vertices; index must stay below
    // maxCharacters.
    ScreenVertex* q = &vertices[index * 6];
    q[0] = {x0, y0, 0.0f, 1.0f, topColour, u0, v0};
    q[1] = {x1, y0, 0.0f, 1.0f, topColour, u1, v0};
    q[2] = {x0, y1, 0.0f, 1.0f, bottomColour, u0, v1};
    q[3] = {x1, y0, 0.0f, 1.0f, topColour, u1, v0};
    q[4] = {x1, y1, 0.0f, 1.0f, bottomColour, u1, v1};
    q[5] = {x0, y1, 0.0f, 1.0f, bottomColour, u0, v1};
}

void CViewText::draw(int quads) {
    CDG* dg = singleton<CDG>::get();
    dg->device->drawPrimitiveUP(host::Primitive::TriangleList, static_cast<uint32_t>(quads * 2), vertices,
                                sizeof(ScreenVertex));
}

void CViewText::print(const char* text, float x, float y) {
    if (!text || !*text) return;
    CDG* dg = singleton<CDG>::get();
    dg->setTexture(font);
    dg->setFVF(kScreenVertexFVF);
    const size_t length = std::strlen(text);
    // The check has to come before the first setQuad(), because the array holds no more than 128
    // quads.
    if (length > maxCharacters) throw VKT::CException("error@CViewText  入力された文字列が長すぎる");
    const float step = cellWidth + spacing;
    for (size_t i = 0; i < length; ++i)
        setQuad(static_cast<int>(i), glyphOf(static_cast<unsigned char>(text[i])), x + static_cast<float>(i) * step, y);
    draw(static_cast<int>(length));
}

void CViewText::printNumber(int32_t value, float x, float y) {
    // The magnitude is taken unsigned, so the most negative value prints its own digits.
    const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
    printMagnitude(magnitude, value < 0, x, y);
}

void CViewText::printNumber(int64_t value, float x, float y) {
    // Negation in unsigned arithmetic also works for -2^63, whose magnitude does not fit in
    // int64_t.
    const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    printMagnitude(magnitude, value < 0, x, y);
}

void CViewText::printMagnitude(uint64_t magnitude, bool negative, float x, float y) {
    CDG* dg = singleton<CDG>::get();
    dg->setTexture(font);
    dg->setFVF(kScreenVertexFVF);
    const float step = cellWidth + spacing;
    int quads = 0;
    // The body runs before the test, so zero still prints one digit.
    do {
        ++quads;
        // The lowest digit comes first, each further one a step to the left: 305 at x = 100 with
        // step 32 puts 5 at 68, 0 at 36 and 3 at 4. A 64-bit value needs at most 19 digits and a
        // sign, well within the array.
        setQuad(quads - 1, zeroGlyph + static_cast<uint32_t>(magnitude % 10), x - static_cast<float>(quads) * step, y);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        ++quads;
        // The sign takes the next cell to the left of the leading digit, so the number's right
        // edge does not move.
        setQuad(quads - 1, minusGlyph, x - static_cast<float>(quads) * step, y);
    }
    draw(quads);
}
