// The glyph text's image: outline and letter levels, the plain form, the 16-bit form, clipping and the
// quad, on a made-up font whose bitmaps the tests choose, and on the installed face.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/TextCodec.h"
#include "host/Glyphs.h"
#include "platform/GlyphText.h"
#include "support/TestSupport.h"
#include "text/TextFixture.h"

namespace {

// A font of hand-made bitmaps: each character a box of levels at an origin, with its advance.
class MadeUpGlyphs : public host::Glyphs {
public:
    // The tests build a Shape by aggregate initialization, so the field order matters. originX is
    // the distance from the pen to the left column and originY the height of the top row above the
    // baseline: with the ascent of 14, an originY of 10 puts the top row at 14 - 10 = 4.
    struct Shape {
        uint32_t width, height;
        int32_t originX, originY, advance;
        std::vector<uint8_t> levels; // width x height, row by row
    };
    bool available() const override { return true; }
    std::string faceName() const override { return "made up"; }
    // The ascent of 14 is repeated in dot() and in the expected texel rows, and the height of 16
    // in textExtent(), so they have to change together.
    host::FontMetrics metrics() const override { return {14, 16}; }
    bool glyph(char32_t c, host::GlyphMetrics& out, uint8_t* bitmap, size_t size) override {
        // Recorded before the lookup, so a character the font then refuses still counts as
        // requested; ShiftJisCharacters relies on this for the z of "AzA".
        requested.push_back(c);
        auto it = shapes.find(c);
        if (it == shapes.end()) return false;
        const Shape& s = it->second;
        const uint32_t pitch = rowPitch(s.width);
        // The room needed is counted in padded rows, not in width x height, because the rows below
        // are written rowPitch bytes apart.
        if (pitch * s.height > size) return false;
        // Clears the padding bytes too, since the loop below writes only the first width bytes of
        // each row.
        std::fill(bitmap, bitmap + pitch * s.height, 0);
        for (uint32_t r = 0; r < s.height; ++r)
            for (uint32_t col = 0; col < s.width; ++col) bitmap[r * pitch + col] = s.levels[r * s.width + col];
        out = {s.width, s.height, s.originX, s.originY, s.advance};
        return true;
    }
    // Measures without touching requested, so that list holds glyph() calls alone. A character
    // without a shape still takes its advanceOf() width, which is why "AzA" measures 3 x 8 = 24
    // even though z cannot be drawn.
    void textExtent(const std::string& cp932, int32_t& width, int32_t& height) override {
        width = 0;
        height = 16;
        for (char32_t c : textcodec::cp932ToUtf32(cp932)) {
            auto it = shapes.find(c);
            width += it == shapes.end() ? advanceOf(c) : it->second.advance;
        }
    }
    std::map<char32_t, Shape> shapes;
    std::vector<char32_t> requested;
};

class GlyphTextTest : public texttest::DeviceFixture {
protected:
    // The cast is unchecked and holds because DeviceFixture installs the headless host before a
    // test builds its text.
    host::HeadlessTexture& image(CGlyphText& t) { return static_cast<host::HeadlessTexture&>(*t.texture); }
    // One texel-high dot of level g whose letter lands at (1, 1) of the box: origin (0, ascent).
    static MadeUpGlyphs::Shape dot(uint8_t level, int32_t advance = 8) { return {1, 1, 0, 14, advance, {level}}; }
};

TEST_F(GlyphTextTest, LevelsOfLetterAndOutline) {
    // The letter values follow min(255, (level + 3) * 16) in all four channels for levels from 1
    // up, and the outline is black with alpha (level / 2) * 16. Level 12 gives 15 * 16 = 0xF0 and
    // 6 * 16 = 0x60; level 13 reaches 256 and is capped at 0xFF while its outline stays at 0x60.
    // The 16-bit columns keep the upper four bits of each channel.
    struct Case {
        uint8_t level;
        uint32_t letter, outline;         // A8R8G8B8
        uint32_t letter16, outline16;     // A4R4G4B4
    } cases[] = {
        {0, 0x00000000, 0x00000000, 0x0000, 0x0000},  {1, 0x40404040, 0x00000000, 0x4444, 0x0000},
        {2, 0x50505050, 0x10000000, 0x5555, 0x1000},  {8, 0xB0B0B0B0, 0x40000000, 0xBBBB, 0x4000},
        {12, 0xF0F0F0F0, 0x60000000, 0xFFFF, 0x6000}, {13, 0xFFFFFFFF, 0x60000000, 0xFFFF, 0x6000},
        {15, 0xFFFFFFFF, 0x70000000, 0xFFFF, 0x7000}, {16, 0xFFFFFFFF, 0x80000000, 0xFFFF, 0x8000},
    };
    for (uint32_t format : {host::format::A8R8G8B8, host::format::A4R4G4B4}) {
        // The device has to exist before the text, because the text's texture takes its format
        // from the device settings. The text is local to the loop body, so it is gone before the
        // next round replaces the device.
        makeDevice(format);
        const bool wide = format == host::format::A8R8G8B8;
        CGlyphText text;
        MadeUpGlyphs font;
        text.font = &font;
        ASSERT_EQ(text.texture->format(), format);
        for (const Case& c : cases) {
            // The bitmap changes under the same text object and the same character, so the test
            // passes only if each draw fetches the glyph from the font again.
            font.shapes[U'a'] = dot(c.level);
            text.drawString("a", 0, 0);
            host::HeadlessTexture& t = image(text);
            const std::string name = std::string(wide ? "32-bit" : "16-bit") + " level " + std::to_string(c.level);
            EXPECT_EQ(t.texel(1, 1), wide ? c.letter : c.letter16) << name;
            // Only the four direct neighbours of the dot carry an outline; the diagonal ones are
            // checked to be empty below.
            for (auto [x, y] : {std::pair{1, 0}, {2, 1}, {1, 2}, {0, 1}})
                EXPECT_EQ(t.texel(x, y), wide ? c.outline : c.outline16) << name << " outline at " << x << "," << y;
            EXPECT_EQ(t.texel(0, 0), 0u) << name << ": corners are not neighbours";
            EXPECT_EQ(t.texel(2, 2), 0u) << name;
        }
    }
}

TEST_F(GlyphTextTest, OverlappingGlyphs) {
    CGlyphText text;
    MadeUpGlyphs font;
    text.font = &font;
    // Two characters without advance fall on the same texels.
    font.shapes[U'a'] = dot(4, 0);
    // Level 16 outlines with alpha 0x80 and level 2 with 0x10, so the pair tells "keeps the
    // stronger" apart from both "adds" (0x90) and "last one wins" (0x10).
    font.shapes[U'b'] = dot(16, 0);
    font.shapes[U'c'] = dot(2, 0);
    // An advance of 1 moves the next character one texel right, so its letter lands on (2, 1),
    // which is part of d's outline.
    font.shapes[U'd'] = dot(16, 1);
    text.drawString("aa", 0, 0);
    // Level 4 is 0x70 in each channel. The second letter adds its colour, 0x70 + 0x70 = 0xE0, but
    // the alpha stays at 0x70.
    EXPECT_EQ(image(text).texel(1, 1), 0x70E0E0E0u) << "letters add their colour: the overlap brightens";

    text.drawString("bc", 0, 0);
    EXPECT_EQ(image(text).texel(1, 0), 0x80000000u) << "the outline keeps the stronger value";
    EXPECT_EQ(image(text).texel(1, 1), 0xFFFFFFFFu) << "colour saturates";

    // c one texel right of d: its outline falls on d's letter, its letter on d's outline.
    text.drawString("dc", 0, 0);
    EXPECT_EQ(image(text).texel(1, 1), 0xFFFFFFFFu) << "an outline never darkens a letter";
    // The alpha 0x80 comes from d's outline and the colour 0x50 from c's level 2 letter, added to
    // the outline's black.
    EXPECT_EQ(image(text).texel(2, 1), 0x80505050u) << "a weak letter on a strong outline keeps the alpha, adds colour";
}

TEST_F(GlyphTextTest, PlainFormAddsAlphaToWhite) {
    // In the plain form the level goes into the alpha alone, 16 steps per level: level 8 gives
    // 0x80, and level 16 gives 256, capped at 0xFF. Overlapping dots add up, so 12 and 12 make
    // 0x180 and are capped as well. In 16 bits, 9 + 9 = 18 is capped at 15.
    struct Case {
        const char* name;
        uint32_t format;
        std::vector<uint8_t> levels; // dots drawn on one texel
        uint32_t expected;
    } cases[] = {
        {"level 8", host::format::A8R8G8B8, {8}, 0x80FFFFFF},
        {"full level", host::format::A8R8G8B8, {16}, 0xFFFFFFFF},
        {"two overlapping saturate", host::format::A8R8G8B8, {12, 12}, 0xFFFFFFFF},
        {"16-bit level 8", host::format::A4R4G4B4, {8}, 0x8FFF},
        {"16-bit full level", host::format::A4R4G4B4, {16}, 0xFFFF},
        {"16-bit saturates", host::format::A4R4G4B4, {9, 9}, 0xFFFF},
    };
    for (const Case& c : cases) {
        makeDevice(c.format);
        CGlyphText text;
        MadeUpGlyphs font;
        text.font = &font;
        std::string line;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            const char32_t ch = U'a' + static_cast<char32_t>(i);
            // All dots but the last have no advance, so they pile up on one texel; the last one's
            // 8 gives the line its width. The origin (3, 10) lands on texel (3, 14 - 10) = (3, 4),
            // because the plain form has no one-texel margin for an outline.
            font.shapes[ch] = {1, 1, 3, 10, i + 1 == c.levels.size() ? 8 : 0, {c.levels[i]}};
            line.push_back(static_cast<char>('a' + i));
        }
        text.drawStringAt(line.c_str(), 0, 0);
        host::HeadlessTexture& t = image(text);
        EXPECT_EQ(t.texel(3, 4), c.expected) << c.name;
        // The plain form's empty texels are white with zero alpha, unlike the outlined form's,
        // which are zero throughout.
        EXPECT_EQ(t.texel(4, 4), c.format == host::format::A8R8G8B8 ? 0x00FFFFFFu : 0x0FFFu) << c.name << ": no outline";
    }
}

TEST_F(GlyphTextTest, TheQuadCoversTheBox) {
    // Box sizes are in texels before scaling. "ab" is 8 + 8 = 16 wide and 16 high, and the
    // outlined form adds one texel on each side, giving 18 x 18. Two hundred letters would need
    // 1602 texels and are cut to the image width of 1024.
    struct Case {
        const char* name;
        bool plain;
        std::string text;
        float scale;
        uint32_t boxWidth, boxHeight;
    } cases[] = {
        {"outlined: extent + 2", false, "ab", 1.0f, 18, 18},
        {"plain: the extent", true, "ab", 1.0f, 16, 16},
        {"scaled", false, "ab", 1.5f, 18, 18},
        {"full width", false, "\x82\xA0", 1.0f, 18, 18}, // あ
        {"too long for the image", false, std::string(200, 'a'), 1.0f, 1024, 18},
    };
    for (const Case& c : cases) {
        CGlyphText text;
        MadeUpGlyphs font;
        text.font = &font;
        font.shapes[U'a'] = dot(16);
        font.shapes[U'b'] = dot(16);
        font.shapes[U'あ'] = {2, 2, 0, 10, 16, {16, 16, 16, 16}};
        text.scale = c.scale;
        text.setColor(0x80FF0000, 0xFF0000FF);
        // Drops whatever building the text recorded, so that draws[0] is the draw under test.
        gpu->clearRecord();
        if (c.plain)
            text.drawStringAt(c.text.c_str(), 40, 50);
        else
            text.drawString(c.text, 40, 50);
        ASSERT_EQ(gpu->draws.size(), 1u) << c.name;
        const host::HeadlessGpu::Draw& d = gpu->draws[0];
        EXPECT_EQ(d.type, host::Primitive::TriangleStrip) << c.name;
        EXPECT_EQ(d.primitiveCount, 2u) << c.name;
        EXPECT_EQ(d.fvf, kScreenVertexFVF) << c.name;
        EXPECT_EQ(d.texture, text.texture.get()) << c.name;
        EXPECT_EQ(d.stageState(host::tss::ColorOp), host::top::Modulate) << c.name;
        // The scale stretches the quad on screen but not the part of the image it shows. At 1.5
        // the 18-texel box ends at 40 + 27 = 67, while u1 stays 18 / 1024.
        const float x1 = 40 + c.boxWidth * c.scale, y1 = 50 + c.boxHeight * c.scale;
        const float u1 = c.boxWidth / 1024.0f, v1 = c.boxHeight / 32.0f;
        const struct {
            float x, y, u, v;
            uint32_t colour;
        } corners[4] = {{40, 50, 0, 0, 0x80FF0000}, {x1, 50, u1, 0, 0x80FF0000}, {40, y1, 0, v1, 0xFF0000FF},
                        {x1, y1, u1, v1, 0xFF0000FF}};
        for (int i = 0; i < 4; ++i) {
            const ScreenVertex v = d.vertex<ScreenVertex>(i);
            EXPECT_FLOAT_EQ(v.x, corners[i].x) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(v.y, corners[i].y) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(v.u, corners[i].u) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(v.v, corners[i].v) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(v.z, 1.0f);
            EXPECT_FLOAT_EQ(v.rhw, 1.0f);
            EXPECT_EQ(v.diffuse, corners[i].colour) << c.name << " corner " << i;
        }
    }
}

TEST_F(GlyphTextTest, StateIsRestoredAfterDrawing) {
    CDG* dg = singleton<CDG>::get();
    // Both states are set to something other than what the text draws with (kScreenVertexFVF and
    // Modulate), otherwise a missing restore would go unnoticed.
    dg->setFVF(kWorldVertexFVF);
    dg->device->setTextureStageState(0, host::tss::ColorOp, host::top::Add);
    CGlyphText text;
    MadeUpGlyphs font;
    text.font = &font;
    font.shapes[U'a'] = dot(16);
    text.drawString("a", 0, 0);
    // CDG's record of the vertex format and the GPU's own state are checked separately, since they
    // must not drift apart.
    EXPECT_EQ(dg->currentFVF, kWorldVertexFVF);
    EXPECT_EQ(gpu->currentFVF, kWorldVertexFVF);
    EXPECT_EQ(dg->device->getTextureStageState(0, host::tss::ColorOp), host::top::Add);
}

TEST_F(GlyphTextTest, GlyphsOutsideTheImageAreClipped) {
    CGlyphText text;
    MadeUpGlyphs font;
    text.font = &font;
    std::vector<uint8_t> full(20 * 40, 16);
    // In the plain form T covers columns -5 to 14 and rows 14 - 30 = -16 to 23, so it crosses the
    // left and top edges at once.
    font.shapes[U'T'] = {20, 40, -5, 30, 16, full}; // taller than the image, left of the pen and above the top
    font.shapes[U'W'] = {20, 20, 0, 14, 16, std::vector<uint8_t>(400, 16)};
    // Eighty advances of 16 put T's pen at 1280, beyond the 1024 columns of the image.
    text.drawString(std::string(80, 'W') + "T", 0, 0); // ends far right of the image
    text.drawString("T", 0, 0);
    // Drawn last, because the texel checks below read the picture this call leaves.
    text.drawStringAt("TW", 0, 0);
    host::HeadlessTexture& t = image(text);
    // Only the part inside the image is drawn; the sanitizer build checks no write lands outside it.
    EXPECT_EQ(t.texel(0, 0), 0xFFFFFFFFu) << "plain T covers the top-left corner";
    // T ends at column 14 and W starts at 16, so column 15 is blank. The outlined T drawn just
    // before covered it, so this also shows that a draw starts from a cleared image.
    EXPECT_EQ(t.texel(15, 0), 0x00FFFFFFu) << "right of T's clipped part";
}

TEST_F(GlyphTextTest, ShiftJisCharacters) {
    // boxWidth is the sum of the advances plus 2 for the outline: "A\x82\xA0" gives 8 + 16 + 2 =
    // 26. The space is missing from the requested list but still counts 8 towards the width.
    struct Case {
        const char* name;
        std::string text;
        std::u32string requested;
        uint32_t boxWidth;
    } cases[] = {
        {"lead and trail byte", "A\x82\xA0", U"Aあ", 26},
        {"half-width katakana", "\xB1\xB2", U"ｱｲ", 18},
        {"a space is not rendered", "A B", U"AB", 26},
        {"a lone lead byte at the end", "A\x82", U"A", 10},
        {"missing characters are skipped", "AzA", U"AzA", 26},
    };
    for (const Case& c : cases) {
        CGlyphText text;
        // A new font for each case, so that requested starts out empty.
        MadeUpGlyphs font;
        text.font = &font;
        font.shapes[U'A'] = dot(16);
        font.shapes[U'あ'] = {2, 2, 0, 10, 16, {16, 16, 16, 16}};
        font.shapes[U'ｱ'] = dot(16);
        font.shapes[U'ｲ'] = dot(16);
        gpu->clearRecord();
        text.drawString(c.text, 0, 0);
        EXPECT_EQ(std::u32string(font.requested.begin(), font.requested.end()), c.requested) << c.name;
        ASSERT_EQ(gpu->draws.size(), 1u) << c.name;
        // Vertex 3 is the bottom right corner. With the text at x 0 and scale 1, its x equals the
        // box width.
        EXPECT_FLOAT_EQ(gpu->draws[0].vertex<ScreenVertex>(3).x, static_cast<float>(c.boxWidth)) << c.name;
    }
    // The second A of "AzA" stands where it would with z drawn.
    CGlyphText text;
    MadeUpGlyphs font;
    text.font = &font;
    font.shapes[U'A'] = dot(16);
    text.drawString("AzA", 0, 0);
    // The pen stands at 16 after two advances of 8, and the outline margin adds 1. The skipped z
    // would have had its dot at 8 + 1 = 9.
    EXPECT_EQ(image(text).texel(17, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image(text).texel(9, 1), 0x00000000u);
}

TEST_F(GlyphTextTest, NothingIsDrawnWithoutTextOrFont) {
    CGlyphText text;
    gpu->clearRecord();
    text.drawString("", 0, 0);
    text.drawStringAt("", 0, 0);
    text.drawString(std::string(), 0, 0);
    EXPECT_TRUE(gpu->draws.empty());
    // Empty text returns before the image is even locked, so it costs no texture upload.
    EXPECT_EQ(image(text).lockCount, 0);
    text.font = nullptr;
    text.drawString("A", 0, 0);
    text.drawStringAt("A", 0, 0);
    EXPECT_TRUE(gpu->draws.empty());
}

TEST_F(GlyphTextTest, TheInstalledFace) {
    CGlyphText text;
    ASSERT_NE(text.font, nullptr);
    // The fixture removes log.txt before it builds the device, so the message stems from this
    // test's own setup.
    EXPECT_NE(testsupport::readFile("log.txt").find("日本語フォントが使えます\r\n"), std::string::npos);
    text.drawString("星降りのリゼ", 10, 20);
    ASSERT_EQ(gpu->draws.size(), 1u);
    // Six full-width characters of 16 make 96, plus 2 for the outline; the height is 16 + 2.
    EXPECT_FLOAT_EQ(gpu->draws[0].vertex<ScreenVertex>(3).x, 10.0f + 98.0f);
    EXPECT_FLOAT_EQ(gpu->draws[0].vertex<ScreenVertex>(3).y, 20.0f + 18.0f);
    // White letters inside black outlines: both kinds of texel are there, and nothing else.
    host::HeadlessTexture& t = image(text);
    int white = 0, outline = 0;
    for (uint32_t y = 0; y < 18; ++y)
        for (uint32_t x = 0; x < 98; ++x) {
            const uint32_t v = t.texel(x, y);
            const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            // Holds for partly covered texels too, because a letter adds the same amount to red,
            // green and blue and an outline contributes alpha only.
            ASSERT_TRUE(r == g && g == b) << "grey texels only at " << x << "," << y;
            // Counts only fully white texels, which a letter reaches from level 13 up; the greys
            // of softer edges fall into neither count.
            if (v == 0xFFFFFFFF) ++white;
            if (r == 0 && (v >> 24) != 0) ++outline;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(outline, 50);
}

} // namespace
