// For tests that look at what the screen shows: a 640x480 frame read back from the device, and the
// game data laid out in the working directory as the game finds it beside itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

// The width of a letter's cell: the bitmap font's letters as the game mostly spaces them, the glyph
// text's full-width characters.
enum class Lettering { Bitmap = 14, Glyph = 16 };

// Every fixed text on a screen reads at this contrast or more.
constexpr double kReadable = 3.0;

// Pixels x0..x1-1 by y0..y1-1: an edge that falls inside a pixel is taken down to it.
struct Box {
    int x0, y0, x1, y1;
};

// A text as the screen shows it: its lettering and the boxes of its runs of letters, digits and marks.
// Blanks and thin punctuation (dashes, the long vowel mark, dots, colons, slashes) part the runs: their
// strokes cover less than a tenth of a cell, too little for the percentiles to see.
struct TextLine {
    Lettering lettering;
    std::vector<Box> runs;
};

// A line of the bitmap font printed at (x, y) with the font's cell size and spacing, as CViewText::print
// lays out its quads.
TextLine bitmapText(const std::string& text, float x, float y, float cellWidth, float cellHeight, float spacing);
// A number of the bitmap font right-aligned at x, as CViewText::printNumber lays it out.
TextLine bitmapNumber(long long value, float x, float y, float cellWidth, float cellHeight, float spacing);
// A line of glyph text (CP932 bytes, 8 pixels a byte) drawn with its outlined box's top-left corner at
// (x, y): its letters lie on a 16-pixel line one pixel inside.
TextLine glyphText(const std::string& text, int x, int y, float scale = 1.0f);

struct ScreenPicture {
    std::vector<uint8_t> rgba; // 640x480, 4 bytes a pixel, top row first
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * 640 + x) * 4]; }
    int brightness(int x, int y) const { return (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3; }
    // Share of the rectangle's pixels that pass the test.
    template <class Test>
    double share(int x0, int y0, int x1, int y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) hits += test(x, y) ? 1 : 0;
        return static_cast<double>(hits) / all;
    }
    // Relative luminance of a pixel, 0 (black) to 1 (white).
    double luminance(int x, int y) const {
        auto linear = [](uint8_t c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const uint8_t* p = at(x, y);
        return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
    }
    // The middle brightness of the rectangle: what most of it shows, the backdrop behind thin letters.
    int medianBrightness(int x0, int y0, int x1, int y1) const {
        std::vector<int> all;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) all.push_back(brightness(x, y));
        std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
        return all[all.size() / 2];
    }
    // How plainly a text reads: each of its runs is cut into letter cells of its lettering's width;
    // a cell's figure is the contrast ratio (1 to 21) between the 90th and the 10th percentile of its
    // pixels' relative luminance, its strokes against what lies behind them whichever is the darker;
    // the text's figure is the median over all its cells, so a text that crosses two backgrounds is
    // judged where its letters are. A text with no run to measure reads as 0.
    double textContrast(const TextLine& text) const;
};

// A fixed text of a screen by the name a failure reports it with.
struct ScreenText {
    std::string name;
    TextLine line;
};

// Expects every text to read at kReadable or more on the picture; a failure names the text and its figure.
void expectReadable(const ScreenPicture& picture, const std::vector<ScreenText>& texts);

// Links the built game's data folders (img, snd, bgm, dat) into the working directory.
void linkGameData(std::initializer_list<const char*> folders = {"img", "snd", "bgm", "dat"});

} // namespace testsupport
