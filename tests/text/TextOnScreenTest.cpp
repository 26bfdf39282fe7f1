// Both fonts on the real OpenGL device with the device's own states: the bitmap font's black texels
// take the print colour inside pale rims, the glyph text's white letters take the quad colour inside
// black outlines.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Texture.h"
#include "platform/ViewText.h"
#include "support/RealHost.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class TextOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!testsupport::installRealHost(&why)) GTEST_SKIP() << "no GL context: " << why;
        std::filesystem::create_directories("img");
        std::filesystem::copy_file(std::string(QS_GAME_DIR) + "/img/font.tex", "img/font.tex",
                                   std::filesystem::copy_options::overwrite_existing);
        DeviceSettings s;
        s.fullscreen = 0;
        singleton<CDG>::replace(new CDG(s));
    }
    void TearDown() override {
        singleton<CDG>::release();
        testsupport::restoreHeadlessHost();
        std::filesystem::remove_all("img");
    }

    // The pixels of a rectangle of the frame, counted by colour class.
    struct Census {
        int background = 0, ink = 0, dark = 0, light = 0, tinted = 0, other = 0;
    };
    static Census census(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, Rgb background, Rgb ink) {
        Census c;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * 640 + x) * 4;
                const Rgb p{rgba[at], rgba[at + 1], rgba[at + 2]};
                if (p == background)
                    ++c.background;
                else if (p == ink)
                    ++c.ink;
                else if (p.r <= background.r && p.g <= background.g && p.b <= background.b)
                    ++c.dark;
                else if (p.r >= background.r && p.g >= background.g && p.b >= background.b)
                    ++c.light;
                else if (p.r > background.r + 40 && p.g > background.g + 20 && p.b < background.b)
                    ++c.tinted;
                else
                    ++c.other;
            }
        return c;
    }
};

TEST_F(TextOnScreen, LettersTakeThePrintColour) {
    CDG* dg = singleton<CDG>::get();
    CViewText text;
    CGlyphText glyphs;
    ASSERT_NE(text.font->texture, nullptr);
    dg->clearColour = 0xff204080;
    ASSERT_TRUE(dg->beginScene());
    text.cellWidth = 24;
    text.cellHeight = 48;
    text.setColor(0xffff2000);
    text.print("HIW 1234", 20, 20);
    text.printNumber(-305, 620, 20);
    glyphs.setColor(0xffffff00);
    glyphs.drawString("星降りのリゼ 選択データのリプレイ", 20, 120);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(dg->device->readFrame(rgba));
    testsupport::saveScreenshot("text");
    dg->endScene();

    const Rgb background{0x20, 0x40, 0x80};
    // Bitmap font: solid strokes in the print colour, a pale rim around them (the print colour added
    // to the rim's white stays white), the rest of the cells untouched.
    const Census bitmap = census(rgba, 20, 20, 20 + 8 * 24, 68, background, {0xff, 0x20, 0x00});
    EXPECT_GT(bitmap.ink, 300);
    EXPECT_GT(bitmap.light, 300) << "the rims";
    EXPECT_GT(bitmap.background, bitmap.ink + bitmap.light);
    EXPECT_EQ(bitmap.dark, 0) << "the font's texels darken nothing of their own";
    const Census number = census(rgba, 620 - 4 * 24, 20, 620, 68, background, {0xff, 0x20, 0x00});
    EXPECT_GT(number.ink, 150);
    // Glyph text: yellow letters (white times the colour) inside a darker outline. The quad's corners
    // sit on pixel centres, so the texture is sampled between texels and the strokes come out soft.
    const Census line = census(rgba, 20, 120, 20 + 26 * 8 + 2, 138, background, {0xff, 0xff, 0x00});
    EXPECT_GT(line.ink + line.tinted, 200);
    EXPECT_GT(line.dark, 200);
    const Census below = census(rgba, 20, 140, 300, 160, background, {0xff, 0xff, 0x00});
    EXPECT_EQ(below.background, 280 * 20) << "nothing is drawn outside the line box";
}

} // namespace
