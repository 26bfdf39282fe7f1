/*
 * Measures how well texts can be read on a 640x480 frame. bitmapText, bitmapNumber and glyphText
 * turn a text into the pixel boxes of its runs, which runsOf parts at blanks and thin marks;
 * textContrast samples the frame inside those boxes, and expectReadable compares the result with
 * kReadable. The boxes come from the layout alone, so a text must be described with the position
 * and cell size it was drawn with.
 */
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/TextCodec.h"

namespace testsupport {

namespace {

// Characters whose ink is too thin to measure: ASCII, then the full-width blank, comma, stop, middle dot,
// colon, long vowel mark, dash and minus (CP932).
bool thin(const std::string& character) {
    static const char* const kThin[] = {" ",        "-",        "/",        ":",        ".",        ",",
                                        "'",        "`",        "\x81\x40", "\x81\x41", "\x81\x42", "\x81\x45",
                                        "\x81\x46", "\x81\x5B", "\x81\x5C", "\x81\x7C"};
    for (const char* t : kThin)
        if (character == t) return true;
    return false;
}

// The runs of measurable characters of a text: first and last column (inclusive), one column a byte
// when wide characters count twice, else one a character.
std::vector<std::pair<int, int>> runsOf(const std::string& text, bool wideTwice) {
    std::vector<std::pair<int, int>> runs;
    int column = 0;
    bool open = false;
    for (size_t i = 0; i < text.size();) {
        // The limit matters for a text cut off after the first byte of a wide character: the
        // length stays within the text.
        const size_t length =
            wideTwice
                ? std::min<size_t>(textcodec::cp932CharLength(static_cast<unsigned char>(text[i])), text.size() - i)
                : 1;
        const std::string character = text.substr(i, length);
        const int columns = static_cast<int>(length);
        // A thin character closes the run but still takes up its columns: "AB-C" gives the runs 0
        // to 1 and 3 to 3.
        if (thin(character)) {
            open = false;
        } else {
            if (!open) runs.push_back({column, column});
            runs.back().second = column + columns - 1;
            open = true;
        }
        column += columns;
        i += length;
    }
    return runs;
}

} // namespace

TextLine bitmapText(const std::string& text, float x, float y, float cellWidth, float cellHeight, float spacing) {
    const float step = cellWidth + spacing;
    TextLine line{Lettering::Bitmap, {}};
    // The right edge is the last cell's own width without the spacing after it. With cells of 16
    // and a spacing of -2, "AB" at x = 10 covers 10 to 40.
    for (const auto& [first, last] : runsOf(text, false))
        line.runs.push_back({static_cast<int>(x + step * first), static_cast<int>(y),
                             static_cast<int>(x + step * last + cellWidth), static_cast<int>(y + cellHeight)});
    return line;
}

TextLine bitmapNumber(long long value, float x, float y, float cellWidth, float cellHeight, float spacing) {
    const std::string digits = std::to_string(value);
    // Each digit moves the start left by a full step, spacing included: three digits with a step
    // of 14 at x = 100 start at 58. A minus sign counts as a digit.
    return bitmapText(digits, x - (cellWidth + spacing) * static_cast<float>(digits.size()), y, cellWidth, cellHeight,
                      spacing);
}

TextLine glyphText(const std::string& text, int x, int y, float scale) {
    // One full-width character fills columns 0 and 1, so at x = 0 and scale 1 its box runs from 1
    // to 17.
    TextLine line{Lettering::Glyph, {}};
    // The letters stand one pixel inside the outlined box, each in a square of 16 pixels (8 a byte).
    for (const auto& [first, last] : runsOf(text, true))
        line.runs.push_back({x + static_cast<int>((1 + 8 * first) * scale), y + static_cast<int>(scale),
                             x + static_cast<int>((1 + 8 * (last + 1)) * scale), y + static_cast<int>(17 * scale)});
    return line;
}

double ScreenPicture::textContrast(const TextLine& text) const {
    const int width = static_cast<int>(text.lettering);
    std::vector<double> figures, pixels;
    for (const Box& box : text.runs) {
        // A run 30 pixels wide with letters of 14 is cut into 2 cells; a run narrower than half a
        // letter still gets one.
        const int cells = std::max(1, static_cast<int>(std::lround(static_cast<double>(box.x1 - box.x0) / width)));
        for (int c = 0; c < cells; ++c) {
            pixels.clear();
            // Both edges are computed from the cell's index, so neighbouring cells meet without a
            // gap or an overlap even when the width does not divide evenly.
            const int left = box.x0 + (box.x1 - box.x0) * c / cells,
                      right = box.x0 + (box.x1 - box.x0) * (c + 1) / cells;
            // Boxes are clipped to the frame, and a cell that lies wholly outside it has no pixels
            // and is left out of the median.
            for (int y = std::max(box.y0, 0); y < std::min(box.y1, 480); ++y)
                for (int x = std::max(left, 0); x < std::min(right, 640); ++x) pixels.push_back(luminance(x, y));
            if (pixels.empty()) continue;
            std::sort(pixels.begin(), pixels.end());
            auto percentile = [&](double p) {
                return pixels[static_cast<size_t>(std::lround(p * (pixels.size() - 1)))];
            };
            // The 0.05 on both sides is the usual term of the contrast ratio: it keeps black from
            // dividing by zero and makes white on black 1.05 / 0.05 = 21.
            figures.push_back((percentile(0.9) + 0.05) / (percentile(0.1) + 0.05));
        }
    }
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    const size_t half = figures.size() / 2;
    return figures.size() % 2 ? figures[half] : (figures[half - 1] + figures[half]) / 2;
}

void expectReadable(const ScreenPicture& picture, const std::vector<ScreenText>& texts) {
    // EXPECT goes on after a failure, so one run reports each unreadable text.
    for (const ScreenText& t : texts) EXPECT_GE(picture.textContrast(t.line), kReadable) << t.name;
}

void linkGameData(std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        // Errors are dropped, so a link that already exists stays as it is.
        std::error_code ignored;
        std::filesystem::create_directory_symlink(std::filesystem::path(QS_GAME_DIR) / folder, folder, ignored);
    }
}

} // namespace testsupport
