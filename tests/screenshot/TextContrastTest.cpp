// The measure the screenshot tests judge every fixed text by, on pictures painted here: letter cells,
// the contrast of their light and dark tenths, the median over a text, and where a text's runs lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Screen.h"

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

TEST(TextContrast, TextsLieWhereTheFontsDrawThem) {
    auto runs = [](const testsupport::TextLine& line) { return line.runs; };
    auto same = [](const std::vector<Box>& a, const std::vector<Box>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x0 != b[i].x0 || a[i].y0 != b[i].y0 || a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1) return false;
        return true;
    };
    struct Case {
        const char* name;
        testsupport::TextLine line;
        Lettering lettering;
        std::vector<Box> expected;
    } cases[] = {
        // Quads 20 wide, 14 apart: a run ends with its last quad.
        {"a line split at its blank",
         testsupport::bitmapText("no entry", 23, 120, 20, 20, -6),
         Lettering::Bitmap,
         {{23, 120, 57, 140}, {65, 120, 141, 140}}},
        {"dashes, dots and colons part the runs",
         testsupport::bitmapText("12.30 --:--", 0, 0, 20, 20, -6),
         Lettering::Bitmap,
         {{0, 0, 34, 20}, {42, 0, 76, 20}}},
        // The last digit ends at x - spacing.
        {"a number right-aligned",
         testsupport::bitmapNumber(52000, 322, 160, 20, 20, -6),
         Lettering::Bitmap,
         {{252, 160, 328, 180}}},
        // 8 pixels a byte, one pixel inside the outlined box; the full-width colon parts the runs.
        {"glyph text",
         testsupport::glyphText("上下：カ", 100, 50),
         Lettering::Glyph,
         {{101, 51, 133, 67}, {149, 51, 165, 67}}},
        {"glyph text at scale 1.5", testsupport::glyphText("Ab", 10, 20, 1.5f), Lettering::Glyph, {{11, 21, 35, 45}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line.lettering, c.lettering) << c.name;
        EXPECT_TRUE(same(runs(c.line), c.expected)) << c.name;
    }
}

} // namespace
