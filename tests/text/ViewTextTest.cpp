// The bitmap font's quads: positions, glyph cells, colours and the one draw per line or number.
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "platform/Texture.h"
#include "platform/ViewText.h"
#include "text/TextFixture.h"

namespace {

using Call = host::HeadlessGpu::Call;

// The corners are top left and bottom right on screen; glyph is the cell number in the font image,
// counted row by row with 16 cells to a row.
struct Quad {
    float x0, y0, x1, y1;
    int glyph;
};

// The quads of one recorded draw, each checked for the fixed corner order and read back as a glyph cell.
std::vector<Quad> quadsOf(const host::HeadlessGpu::Draw& d, uint32_t top, uint32_t bottom) {
    std::vector<Quad> out;
    EXPECT_EQ(d.type, host::Primitive::TriangleList);
    // Seven four-byte fields: x, y, z, rhw, the colour, u and v.
    EXPECT_EQ(d.stride, 28u);
    EXPECT_EQ(d.vertexCount, d.primitiveCount * 3);
    // Two triangles, that is six separate vertices, make one quad.
    for (uint32_t q = 0; q < d.primitiveCount / 2; ++q) {
        ScreenVertex v[6];
        for (int i = 0; i < 6; ++i) v[i] = d.vertex<ScreenVertex>(q * 6 + i);
        const float x0 = v[0].x, y0 = v[0].y, x1 = v[4].x, y1 = v[4].y;
        // The first triangle is top left, top right, bottom left; the second is top right, bottom
        // right, bottom left. Vertices 0 and 4 are thus opposite corners and are enough to derive
        // the other four.
        const float xs[6] = {x0, x1, x0, x1, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, xs[i]) << "quad " << q << " vertex " << i;
            EXPECT_FLOAT_EQ(v[i].y, ys[i]) << "quad " << q << " vertex " << i;
            EXPECT_FLOAT_EQ(v[i].z, 0.0f);
            EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
            EXPECT_EQ(v[i].diffuse, ys[i] == y0 ? top : bottom) << "quad " << q << " vertex " << i;
        }
        // The font image has 16 columns of 0.0625 and 8 rows of 0.125. Adding 0.5 rounds to the
        // nearest cell, and the checks below then prove that the coordinates sit on its edges. For
        // 'A', u 0.0625 and v 0.25 give column 1 and row 2, which is cell 2 * 16 + 1 = 33.
        const int column = static_cast<int>(v[0].u / 0.0625f + 0.5f);
        const int row = static_cast<int>(v[0].v / 0.125f + 0.5f);
        EXPECT_FLOAT_EQ(v[0].u, column * 0.0625f);
        EXPECT_FLOAT_EQ(v[4].u, column * 0.0625f + 0.0625f);
        EXPECT_FLOAT_EQ(v[0].v, row * 0.125f);
        EXPECT_FLOAT_EQ(v[4].v, row * 0.125f + 0.125f);
        EXPECT_FLOAT_EQ(v[2].u, v[0].u);
        EXPECT_FLOAT_EQ(v[1].v, v[0].v);
        out.push_back({x0, y0, x1, y1, row * 16 + column});
    }
    return out;
}

// The characters the glyph cells stand for.
std::string textOf(const std::vector<Quad>& quads) {
    std::string s;
    // Cell 0 is the space, code 32, so cell 33 reads back as 65, 'A'.
    for (const Quad& q : quads) s.push_back(static_cast<char>(q.glyph + 32));
    return s;
}

class ViewTextTest : public texttest::DeviceFixture {};

TEST_F(ViewTextTest, NumbersAreRightAligned) {
    // firstX0 is x minus one step of width + spacing per character: "-305" takes 4 * 12 = 48, so
    // it starts at 100 - 48 = 52. The most negative values are included because their magnitude
    // does not fit the signed type they come in.
    struct Case {
        const char* name;
        int64_t value;
        bool wide;
        float x, width, spacing;
        std::string digits; // left to right
        float firstX0;
    } cases[] = {
        {"-305", -305, false, 100, 10, 2, "-305", 52},
        {"zero", 0, false, 100, 10, 2, "0", 88},
        {"-7", -7, false, 640, 12, 0, "-7", 616},
        {"most negative 32-bit", std::numeric_limits<int32_t>::min(), false, 300, 10, 0, "-2147483648", 190},
        {"largest 32-bit", std::numeric_limits<int32_t>::max(), false, 300, 10, 0, "2147483647", 200},
        {"most negative 64-bit", std::numeric_limits<int64_t>::min(), true, 400, 10, 0, "-9223372036854775808", 200},
        {"largest 64-bit", std::numeric_limits<int64_t>::max(), true, 400, 10, 0, "9223372036854775807", 210},
        {"64-bit zero", 0, true, 50, 8, -2, "0", 44},
        {"negative spacing", -305, true, 100, 10, -4, "-305", 76},
    };
    CViewText text;
    for (const Case& c : cases) {
        gpu->clearRecord();
        text.cellWidth = c.width;
        text.cellHeight = 24;
        text.spacing = c.spacing;
        text.setColor(0xff102030);
        // Chooses between the 64-bit and the 32-bit overload; without the cast below, both
        // branches would call the 64-bit one.
        if (c.wide)
            text.printNumber(c.value, c.x, 7.0f);
        else
            text.printNumber(static_cast<int32_t>(c.value), c.x, 7.0f);
        ASSERT_EQ(gpu->draws.size(), 1u) << c.name;
        std::vector<Quad> quads = quadsOf(gpu->draws[0], 0xff102030, 0xff102030);
        ASSERT_EQ(quads.size(), c.digits.size()) << c.name;
        // Drawn units first; sorted left to right they must spell the number.
        std::vector<Quad> leftToRight(quads.rbegin(), quads.rend());
        // printNumber emits the units digit first and the minus sign last, so the quads are
        // reversed before they are read as text.
        EXPECT_EQ(textOf(leftToRight), c.digits) << c.name;
        const float step = c.width + c.spacing;
        for (size_t k = 0; k < leftToRight.size(); ++k) {
            EXPECT_FLOAT_EQ(leftToRight[k].x0, c.firstX0 + k * step) << c.name << " place " << k;
            EXPECT_FLOAT_EQ(leftToRight[k].x1, leftToRight[k].x0 + c.width) << c.name;
            EXPECT_FLOAT_EQ(leftToRight[k].y0, 7.0f) << c.name;
            EXPECT_FLOAT_EQ(leftToRight[k].y1, 31.0f) << c.name;
        }
        // The spacing is applied after the last digit as well. With -4 the number therefore ends
        // at 104, right of the x of 100 it was given.
        EXPECT_FLOAT_EQ(leftToRight.back().x1, c.x - c.spacing) << c.name << ": the last digit ends at x - spacing";
    }
}

TEST_F(ViewTextTest, PrintMapsCodesToCells) {
    // A printable code maps to the cell code - 32, so 0x80 gives 128 - 32 = 96 and 0x9F the last
    // cell, 127. The codes of the last two cases give cell 31, the question mark. Codes from 0x80
    // up have to be read as unsigned, since a plain char may be negative there.
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> glyphs;
    } cases[] = {
        {"letters and digits", "A0-z", {33, 16, 13, 90}},
        {"space and tilde", " ~", {0, 94}},
        {"keyboard keys", "\x80\x81\x82\x86", {96, 97, 98, 102}},
        {"title marks", "\x87\x8F\x96\x9F", {103, 111, 118, 127}},
        {"0xE9 and 0x90 print ?", "\xE9\x90", {31, 31}},
        {"DEL, 0x95, 0xA0, 0xFF and controls print ?", "\x7F\x95\xA0\xFF\x1F\x01", {31, 31, 31, 31, 31, 31}},
    };
    CViewText text;
    text.cellWidth = 20;
    text.cellHeight = 40;
    text.spacing = 3;
    text.setColor(0xffffffff, 0xff000080);
    for (const Case& c : cases) {
        gpu->clearRecord();
        text.print(c.text.c_str(), 15.0f, 100.0f);
        ASSERT_EQ(gpu->draws.size(), 1u) << c.name;
        std::vector<Quad> quads = quadsOf(gpu->draws[0], 0xffffffff, 0xff000080);
        ASSERT_EQ(quads.size(), c.glyphs.size()) << c.name;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].glyph, c.glyphs[i]) << c.name << " character " << i;
            // The step is the cell width of 20 plus the spacing of 3.
            EXPECT_FLOAT_EQ(quads[i].x0, 15.0f + i * 23.0f) << c.name;
            EXPECT_FLOAT_EQ(quads[i].x1, 35.0f + i * 23.0f) << c.name;
            EXPECT_FLOAT_EQ(quads[i].y0, 100.0f) << c.name;
            EXPECT_FLOAT_EQ(quads[i].y1, 140.0f) << c.name;
        }
        EXPECT_EQ(gpu->draws[0].fvf, kScreenVertexFVF) << c.name;
    }
}

TEST_F(ViewTextTest, LineLengthLimit) {
    CViewText text;
    // 128 characters fill the vertex array exactly: 128 * 6 = 768 vertices, or 256 triangles.
    const std::string longest(128, 'W');
    text.print(longest.c_str(), 0, 0);
    ASSERT_EQ(gpu->draws.size(), 1u);
    EXPECT_EQ(gpu->draws[0].primitiveCount, 256u);

    gpu->clearRecord();
    const std::string tooLong(129, 'W');
    // Caught by hand instead of with EXPECT_THROW, because the message is compared too.
    try {
        text.print(tooLong.c_str(), 0, 0);
        ADD_FAILURE() << "129 characters printed";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@CViewText  入力された文字列が長すぎる");
    }
    // The length is checked before anything is drawn, so a text that is too long leaves no partial
    // line behind.
    EXPECT_TRUE(gpu->draws.empty());

    text.print("", 0, 0);
    EXPECT_TRUE(gpu->draws.empty()) << "an empty text draws nothing";
}

TEST_F(ViewTextTest, FontTextureIsBoundWhenItLoads) {
    // The font file is looked up relative to the working directory when the text is built, so it
    // must be in place before the constructor runs.
    std::filesystem::create_directories("img");
    std::filesystem::copy_file(std::string(QS_GAME_DIR) + "/img/font.tex", "img/font.tex",
                               std::filesystem::copy_options::overwrite_existing);
    {
        CViewText text;
        ASSERT_NE(text.font->texture, nullptr);
        EXPECT_EQ(text.font->texture->width(), 512u);
        text.print("Hi", 0, 0);
        ASSERT_EQ(gpu->draws.size(), 1u);
        EXPECT_EQ(gpu->draws[0].texture, text.font->texture);
    }
    // The file is removed only after the first text has left its scope, and the text built next
    // finds no font. That is no error: its font object exists, but the texture in it is null.
    std::filesystem::remove_all("img");
    CViewText untextured;
    EXPECT_EQ(untextured.font->texture, nullptr);
    gpu->clearRecord();
    untextured.print("Hi", 0, 0);
    ASSERT_EQ(gpu->draws.size(), 1u) << "a font that failed to load still prints quads";
    EXPECT_EQ(gpu->draws[0].texture, nullptr);
}

TEST_F(ViewTextTest, InitialSettingsAndMissingDevice) {
    {
        CViewText text;
        EXPECT_FLOAT_EQ(text.cellWidth, 32.0f);
        EXPECT_FLOAT_EQ(text.cellHeight, 64.0f);
        EXPECT_FLOAT_EQ(text.spacing, 0.0f);
        EXPECT_EQ(text.topColour, 0xff000000u);
        EXPECT_EQ(text.bottomColour, 0xff000000u);
        // The constructor already lays out the positions with the default cell size. Vertex 4 is
        // the first quad's bottom right corner, and 767 is the last vertex of the last quad, on
        // its bottom edge.
        EXPECT_FLOAT_EQ(text.vertices[4].x, 32.0f);
        EXPECT_FLOAT_EQ(text.vertices[767].y, 64.0f);
    }
    // TearDown releases the device once more, so release() has to tolerate that there is none.
    singleton<CDG>::release();
    try {
        CViewText text;
        ADD_FAILURE() << "built without a device";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@CViewText  DirectGraphicsを生成前に使おうとした");
    }
}

} // namespace
