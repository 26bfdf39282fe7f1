// The glyph renderer on the installed Japanese face, as the glyph text sees it.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "host/Glyphs.h"
#include "host/Host.h"

namespace {

// The height is exact because line boxes are computed from it, while the ascent is allowed a small
// range.
TEST(Glyphs, FaceAndCellMetrics) {
    host::Glyphs& g = host::glyphs();
    ASSERT_TRUE(g.available());
    EXPECT_EQ(g.faceName(), "IPAGothic");
    EXPECT_EQ(g.metrics().height, 16);
    EXPECT_GE(g.metrics().ascent, 12);
    EXPECT_LE(g.metrics().ascent, 15);
}

TEST(Glyphs, CharactersAreLevelBitmapsInsideTheCell) {
    host::Glyphs& g = host::glyphs();
    struct Case {
        const char* name;
        char32_t codePoint;
        int32_t advance;
    } cases[] = {
        {"A", U'A', 8}, {"g (descender)", U'g', 8}, {"hiragana a", U'あ', 16}, {"kanji", U'星', 16},
        {"half-width katakana", U'ｱ', 8}, {"full-width A", U'Ａ', 16}, {"full stop", U'。', 16},
    };
    // One buffer serves all cases, so from the second case on it holds the previous glyph's bytes.
    // The blank padding check below therefore also shows that glyph() clears the padding itself.
    std::vector<uint8_t> bitmap(1152);
    for (const Case& c : cases) {
        host::GlyphMetrics m;
        ASSERT_TRUE(g.glyph(c.codePoint, m, bitmap.data(), bitmap.size())) << c.name;
        EXPECT_EQ(m.advance, c.advance) << c.name;
        ASSERT_GT(m.width, 0u) << c.name;
        ASSERT_GT(m.height, 0u) << c.name;
        EXPECT_LE(m.width, 17u) << c.name;
        EXPECT_LE(m.height, 17u) << c.name;
        // A glyph may reach one texel past its advance cell on either side, which is as much as
        // the outlined form's margin takes in.
        EXPECT_GE(m.originX, -1) << c.name;
        EXPECT_LE(m.originX + static_cast<int32_t>(m.width), c.advance + 1) << c.name;
        EXPECT_LE(m.originY, g.metrics().ascent + 1) << c.name;
        // Rows are rowPitch bytes apart, so indexing by width would shear every glyph whose width
        // is not already a full pitch.
        const uint32_t pitch = host::Glyphs::rowPitch(m.width);
        uint8_t top = 0;
        for (uint32_t row = 0; row < m.height; ++row)
            for (uint32_t col = 0; col < pitch; ++col) {
                const uint8_t level = bitmap[row * pitch + col];
                // Levels run from 0 to 16 inclusive, which makes 17 values and not 16.
                ASSERT_LE(level, 16) << c.name;
                if (col >= m.width) {
                    ASSERT_EQ(level, 0) << c.name << ": padding is blank";
                }
                top = std::max(top, level);
            }
        EXPECT_GE(top, 12) << c.name << ": the strokes reach near full level";
    }
}

TEST(Glyphs, WhatCannotBeRendered) {
    host::Glyphs& g = host::glyphs();
    std::vector<uint8_t> bitmap(1152);
    host::GlyphMetrics m;
    EXPECT_FALSE(g.glyph(U'\U0010FFFD', m, bitmap.data(), bitmap.size())) << "a character the face lacks";
    // The buffer is large enough; only the size passed in is too small, so the refusal has to come
    // from that argument.
    EXPECT_FALSE(g.glyph(U'星', m, bitmap.data(), 16)) << "a buffer too small";
    // A space succeeds with an empty bitmap, so callers must accept a width of 0 and still move on
    // by the advance.
    ASSERT_TRUE(g.glyph(U' ', m, bitmap.data(), bitmap.size())) << "a space has no ink";
    EXPECT_EQ(m.width, 0u);
    EXPECT_EQ(m.advance, 8);
}

// Half-width characters count 8 and full-width ones 16: "Sub or Esc" is 80, the colon 16 and the
// four katakana 64, together 160.
TEST(Glyphs, TextExtentOfShiftJisLines) {
    host::Glyphs& g = host::glyphs();
    struct Case {
        const char* text;
        int32_t width;
    } cases[] = {
        {"", 0}, {"A", 8}, {"Shot", 32}, {"星降りのリゼ", 96}, {"Sub or Esc：タイトル", 160}, {"ｱｲｳ", 24},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that both results are written even for the empty text, which has no
        // width but keeps the line height of 16.
        int32_t width = -1, height = -1;
        g.textExtent(c.text, width, height);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, 16) << c.text;
    }
}

} // namespace
