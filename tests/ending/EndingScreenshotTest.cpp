// The ending on the real OpenGL device (SDL's offscreen driver, Mesa) with the game's own ed.dat and
// pictures, once the first cover has cleared: written as a PNG and checked for the witch, the bell
// tower and the story line in its band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "screens/EndingScene.h"
#include "screens/PlaySettings.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * 640 + x) * 4]; }
    template <class Test>
    double share(int x0, int y0, int x1, int y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) hits += test(at(x, y)) ? 1 : 0;
        return static_cast<double>(hits) / all;
    }
};

TEST(EndingScreenshot, TheWitchAndTheTowerOverTheDawnTown) {
    std::string why;
    if (!testsupport::openRealGame("ending-shot", {"img", "snd", "bgm", "dat"}, &why)) GTEST_SKIP() << why;
    PlaySettings::reset();

    Picture picture;
    std::string line;
    {
        EndingScene scene;
        ASSERT_GT(scene.lines.size(), 3u);
        // The fade, the first line under the cover, then the cover's 200 frames.
        for (int frame = 0; frame < 60 + 201 + 205; ++frame) scene.update();
        ASSERT_EQ(scene.coverAlpha, 0.0f);
        ASSERT_LT(scene.current, scene.lines.size());
        testsupport::runFrames(scene, 2);
        host::gpu().readFrame(picture.rgba);
        line = scene.lines[scene.current];
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("ending", picture.rgba));

    auto skin = [](const uint8_t* p) { return p[0] > 230 && p[1] > 185 && p[2] > 140 && p[0] > p[2]; };
    auto blue = [](const uint8_t* p) { return p[2] > p[0] + 30; };
    auto white = [](const uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; };
    auto dark = [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    // The witch's face in the left piece, the tower's blue roof in the right one.
    EXPECT_GT(picture.share(205, 260, 245, 295, skin), 0.4);
    EXPECT_GT(picture.share(555, 270, 585, 305, blue), 0.3);
    // The sky above the pieces is neither of them.
    EXPECT_LT(picture.share(420, 20, 480, 60, skin), 0.05);
    // The story line: white letters with dark outlines inside the band, nothing lettered past its end.
    EXPECT_GT(picture.share(60, 392, 340, 412, white), 0.01);
    EXPECT_GT(picture.share(60, 392, 340, 412, dark), 0.02);
    EXPECT_LT(picture.share(420, 392, 500, 412, white), 0.002);
    // And it reads: white glyph text at scale 1.2 from (60, 390), over the town and the band.
    testsupport::expectReadable(testsupport::ScreenPicture{picture.rgba},
                                {{"the story line", testsupport::glyphText(line, 60, 390, 1.2f)}});
}

TEST(EndingScreenshot, TheFirstLineReadsUnderTheDawnCover) {
    std::string why;
    if (!testsupport::openRealGame("ending-cover-shot", {"img", "snd", "bgm", "dat"}, &why)) GTEST_SKIP() << why;
    PlaySettings::reset();

    testsupport::ScreenPicture picture;
    std::string line;
    {
        EndingScene scene;
        // Past the fade-in, the first line shows under the opaque cover.
        testsupport::runFrames(scene, 100);
        EXPECT_EQ(scene.coverAlpha, 1.0f);
        host::gpu().readFrame(picture.rgba);
        line = scene.lines[scene.current];
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);
    EXPECT_TRUE(testsupport::writeScreenshot("ending-cover", picture.rgba));

    // White letters at glyph scale 1.2 from (60, 390), against the cover behind the text band.
    testsupport::expectReadable(picture, {{"the first line", testsupport::glyphText(line, 60, 390, 1.2f)}});
}
} // namespace
