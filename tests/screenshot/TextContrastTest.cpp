// The measure the screenshot tests judge every fixed text by, on pictures painted here: letter cells,
// the contrast of their light and dark tenths, the median over a text; and where a text's runs lie,
// against what the fonts draw on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TextCodec.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/GlyphText.h"
#include "platform/ViewText.h"
#include "support/Screen.h"
#include "text/TextFixture.h"

namespace {

using testsupport::Box;
using testsupport::Lettering;
using testsupport::ScreenPicture;

ScreenPicture filled(uint8_t grey) {
    ScreenPicture p;
    p.rgba.assign(640u * 480u * 4u, 255);
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = grey;
    return p;
}

void paint(ScreenPicture& p, int x0, int y0, int x1, int y1, uint8_t grey) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 640 + x) * 4];
            px[0] = px[1] = px[2] = grey;
        }
}

// Strokes of `ink` over the left `share` of every 14 x 20 cell from x 100, y 100, `cells` cells.
void letters(ScreenPicture& p, int cells, double share, uint8_t ink, int from = 0) {
    for (int c = from; c < from + cells; ++c)
        paint(p, 100 + 14 * c, 100, 100 + 14 * c + static_cast<int>(14 * share), 120, ink);
}

TEST(TextContrast, CellsJudgeTheirLightAndDarkTenths) {
    const testsupport::TextLine line{Lettering::Bitmap, {Box{100, 100, 170, 120}}}; // five cells
    struct Case {
        const char* name;
        uint8_t ground, ink;
        double share;
        double expected;
    } cases[] = {
        {"black strokes on white", 255, 0, 0.3, 21.0},
        {"white strokes on black", 0, 255, 0.3, 21.0},
        {"black strokes on mid grey: the grey's own ratio to black", 128, 0, 0.3, (0.21586 + 0.05) / 0.05},
        {"strokes under a tenth of the cell are not seen", 255, 0, 1.0 / 14, 1.0},
        {"no strokes", 200, 200, 0.3, 1.0},
    };
    for (const Case& c : cases) {
        ScreenPicture p = filled(c.ground);
        letters(p, 5, c.share, c.ink);
        EXPECT_NEAR(p.textContrast(line), c.expected, 0.01) << c.name;
    }
}

TEST(TextContrast, AMedianOverTheCellsJudgesATextWhereItsLettersAre) {
    // Black strokes in all five cells; the last two lie on black, where they cannot be seen.
    ScreenPicture p = filled(255);
    paint(p, 100 + 14 * 3, 100, 170, 120, 0);
    letters(p, 3, 0.3, 0);
    const testsupport::TextLine line{Lettering::Bitmap, {Box{100, 100, 170, 120}}};
    EXPECT_NEAR(p.textContrast(line), 21.0, 0.01) << "three of five cells on white";
    paint(p, 100 + 14 * 2, 100, 170, 120, 0);
    EXPECT_NEAR(p.textContrast(line), 1.0, 0.01) << "three of five cells on black";
    EXPECT_EQ(p.textContrast({Lettering::Bitmap, {}}), 0.0) << "nothing to measure";
}

// The game's graphics on the recording device while a test lasts.
class TextContrastOnDevice : public texttest::DeviceFixture {};

// The rectangle some drawn vertices cover.
struct Edges {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();

    void cover(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void cover(const Edges& e) { cover(e.x0, e.y0), cover(e.x1, e.y1); }
    // As the helpers' boxes hold it: whole pixels, an edge inside a pixel taken down to it.
    std::array<int, 4> pixels() const {
        return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::floor(x1)),
                static_cast<int>(std::floor(y1))};
    }
};

std::array<int, 4> corners(const Box& b) { return {b.x0, b.y0, b.x1, b.y1}; }

Edges edgesOf(const host::HeadlessGpu::Draw& d, size_t first, size_t count) {
    Edges e;
    for (size_t i = first; i < first + count; ++i) {
        const ScreenVertex v = d.vertex<ScreenVertex>(i);
        e.cover(v.x, v.y);
    }
    return e;
}

// The one draw that `draw` makes, or null when it makes none or several.
template <class Drawing>
const host::HeadlessGpu::Draw* onlyDraw(host::HeadlessGpu& gpu, Drawing draw) {
    gpu.clearRecord();
    draw();
    EXPECT_EQ(gpu.draws.size(), 1u) << "draws of one line";
    return gpu.draws.size() == 1 ? &gpu.draws[0] : nullptr;
}

enum class Font { Print, Number, Glyph };

// A text drawn by one of the fonts and the characters of its runs.
struct TextCase {
    const char* name;
    Font font;
    std::string text; // a number's decimal digits for Number
    float x, y;
    float cellWidth, cellHeight, spacing; // the bitmap font's
    float scale;                          // the glyph text's
    std::vector<std::pair<int, int>> runs; // first and last character of each, counted left to right
};

// Each run of a bitmap-font line or number as drawn: the union of its characters' quads.
std::vector<Edges> bitmapRuns(host::HeadlessGpu& gpu, CViewText& font, const TextCase& c) {
    font.cellWidth = c.cellWidth;
    font.cellHeight = c.cellHeight;
    font.spacing = c.spacing;
    const host::HeadlessGpu::Draw* d = onlyDraw(gpu, [&] {
        if (c.font == Font::Number)
            font.printNumber(static_cast<int64_t>(std::stoll(c.text)), c.x, c.y);
        else
            font.print(c.text.c_str(), c.x, c.y);
    });
    if (!d) return {};
    std::vector<Edges> quads;
    for (size_t q = 0; q * 6 < d->vertexCount; ++q) quads.push_back(edgesOf(*d, q * 6, 6));
    EXPECT_EQ(quads.size(), c.text.size()) << "quads, one a character";
    if (quads.size() != c.text.size()) return {};
    // A number's digits are drawn from the last.
    std::sort(quads.begin(), quads.end(), [](const Edges& a, const Edges& b) { return a.x0 < b.x0; });
    std::vector<Edges> runs;
    for (const auto& [first, last] : c.runs) {
        Edges run;
        for (int k = first; k <= last; ++k) run.cover(quads[k]);
        runs.push_back(run);
    }
    return runs;
}

// Each run of a glyph text line as drawn. The one quad is the outlined box, the letters one of the text's
// pixels inside it; a run starts where the letters of the characters before it end, as drawing those
// alone shows, and ends where the letters up to its last end.
std::vector<Edges> glyphRuns(host::HeadlessGpu& gpu, CGlyphText& font, const TextCase& c) {
    font.scale = c.scale;
    std::vector<std::string> characters;
    for (size_t i = 0; i < c.text.size();) {
        const size_t length = textcodec::cp932CharLength(static_cast<unsigned char>(c.text[i]));
        characters.push_back(c.text.substr(i, length));
        i += length;
    }
    auto boxOfFirst = [&](size_t count) -> std::optional<Edges> {
        std::string text;
        for (size_t k = 0; k < count && k < characters.size(); ++k) text += characters[k];
        const auto* d = onlyDraw(gpu, [&] { font.drawString(text, static_cast<int>(c.x), static_cast<int>(c.y)); });
        if (!d || d->vertexCount == 0) return std::nullopt;
        return edgesOf(*d, 0, d->vertexCount);
    };
    const float inset = c.scale;
    const std::optional<Edges> whole = boxOfFirst(characters.size());
    if (!whole) return {};
    std::vector<Edges> runs;
    for (const auto& [first, last] : c.runs) {
        const std::optional<Edges> before = first > 0 ? boxOfFirst(first) : whole, through = boxOfFirst(last + 1);
        if (!before || !through) return {};
        runs.push_back({first > 0 ? before->x1 - inset : whole->x0 + inset, whole->y0 + inset, through->x1 - inset,
                        whole->y1 - inset});
    }
    return runs;
}

TEST_F(TextContrastOnDevice, TextsLieWhereTheFontsDrawThem) {
    CViewText bitmap;
    CGlyphText glyphs;
    ASSERT_NE(glyphs.font, nullptr) << "no Japanese face installed";
    const TextCase cases[] = {
        {"a line split at its blank", Font::Print, "no entry", 23, 120, 20, 20, -6, 1, {{0, 1}, {3, 7}}},
        {"dashes, dots and colons part the runs", Font::Print, "12.30 --:--", 0, 0, 20, 20, -6, 1, {{0, 1}, {3, 4}}},
        {"cells set apart", Font::Print, "1UP 2UP", 400, 8, 12, 20, 3, 1, {{0, 2}, {4, 6}}},
        {"a line between pixels", Font::Print, "HI", 20.5f, 30.5f, 12, 20, -3, 1, {{0, 1}}},
        {"a number right-aligned", Font::Number, "52000", 322, 160, 20, 20, -6, 1, {{0, 4}}},
        {"a negative number's minus stands apart", Font::Number, "-305", 100, 40, 10, 24, 2, 1, {{1, 3}}},
        {"glyph text", Font::Glyph, "上下：カ", 100, 50, 0, 0, 0, 1, {{0, 1}, {3, 3}}},
        {"glyph text of both widths", Font::Glyph, "Shot：選択 A", 160, 436, 0, 0, 0, 1, {{0, 3}, {5, 6}, {8, 8}}},
        {"glyph text at scale 1.5", Font::Glyph, "Ab", 10, 20, 0, 0, 0, 1.5f, {{0, 1}}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool glyph = c.font == Font::Glyph;
        const testsupport::TextLine line =
            glyph ? testsupport::glyphText(c.text, static_cast<int>(c.x), static_cast<int>(c.y), c.scale)
            : c.font == Font::Number
                ? testsupport::bitmapNumber(std::stoll(c.text), c.x, c.y, c.cellWidth, c.cellHeight, c.spacing)
                : testsupport::bitmapText(c.text, c.x, c.y, c.cellWidth, c.cellHeight, c.spacing);
        const std::vector<Edges> drawn = glyph ? glyphRuns(*gpu, glyphs, c) : bitmapRuns(*gpu, bitmap, c);
        EXPECT_EQ(line.lettering, glyph ? Lettering::Glyph : Lettering::Bitmap) << c.name;
        EXPECT_EQ(line.runs.size(), c.runs.size()) << c.name;
        for (size_t r = 0; r < std::min(line.runs.size(), drawn.size()); ++r)
            EXPECT_EQ(corners(line.runs[r]), drawn[r].pixels()) << c.name << ", run " << r + 1;
    }
}

} // namespace
