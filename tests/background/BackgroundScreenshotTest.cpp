// Every stage background on the real OpenGL device in the play field's viewport and view, written as
// PNGs and checked for what each must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "platform/Matrix.h"
#include "stage/background/BackFieldCtrl.h"
#include "support/RealHost.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {

// Each stage background is rendered for a number of frames on the real device, and the last frame
// is copied into a picture whose pixels are then checked. The pictures are all taken first, then
// the services are deleted and the headless host is restored, and the checks run on the copies
// alone. The play field covers x from 20 to 410, so pixels at x 500 or 600 show the clear colour.
// Inside the field the checks count distinct shades instead of comparing exact pixels.
struct Picture : testsupport::ScreenPicture {
    int red(int x, int y) const { return at(x, y)[0]; }
    int green(int x, int y) const { return at(x, y)[1]; }
    int blue(int x, int y) const { return at(x, y)[2]; }
    // Distinct shades in a rectangle (coarsened to 16 levels a channel): a textured layer has many.
    size_t shades(int x0, int y0, int x1, int y1) const {
        // Every second pixel in both directions is sampled, with the right and bottom edges
        // excluded.
        std::vector<uint32_t> seen;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const uint8_t* p = at(x, y);
                // Four bits a channel pack into 12 bits, so 0xF0 and 0xFF count as the same level
                // and slight shading adds few shades.
                seen.push_back((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        // unique drops only neighbouring repeats, so the values have to be sorted first.
        std::sort(seen.begin(), seen.end());
        return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
};

// Draws `frames` frames of the stage's background as the game scene does and reads the last.
Picture shoot(uint16_t stage, int phases, int frames) {
    Picture picture;
    // Reseeding comes before the controller is built, so random values taken from its construction
    // onward repeat from run to run and do not depend on earlier stages.
    CRandom::reseedAllForTests(0);
    CDG& dg = *singleton<CDG>::get();
    BackFieldCtrl ctrl(stage);
    // The phases are stepped before the first update, so all the requested frames run in the last
    // phase and eased values have that long to settle.
    for (int i = 0; i < phases; ++i) ctrl.nextPhase();
    for (int frame = 0; frame < frames; ++frame) {
        ctrl.update();
        if (dg.beginScene()) {
            dg.setViewport(20, 0, 390, 480, 200);
            // The eye is 100 above the origin looking straight down, which is why the up vector is
            // +z and not the usual +y.
            dg.device->setTransform(host::transform::View, matrix::lookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
            dg.setFVF(kWorldVertexFVF);
            ctrl.draw();
        }
        dg.endScene();
    }
    // The frame is read while the controller still exists and after the scene has ended.
    host::gpu().readFrame(picture.rgba);
    return picture;
}

TEST(BackgroundScreenshot, EveryStageBackground) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    testsupport::linkGameData({"img"});
    // The images and the windowed setting are put in place before the services are created.
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});

    struct Case {
        const char* name;
        uint16_t stage;
        // How often nextPhase is called before drawing, and how many frames are drawn; the check
        // sees just the last one.
        int phases, frames;
        std::function<void(const Picture&)> check;
    } cases[] = {
        {"background1", 1, 0, 60,
         [](const Picture& p) {
             // The pale sky of the street beside the field, the clear colour alone.
             EXPECT_NEAR(p.red(600, 240), 0xF8, 3);
             EXPECT_NEAR(p.blue(600, 240), 0xFF, 3);
             EXPECT_GT(p.shades(40, 240, 390, 470), 8u) << "the road and the houses near the witch";
         }},
        {"background2", 2, 5, 400,
         [](const Picture& p) {
             EXPECT_GT(p.shades(20, 240, 410, 480), 8u) << "the grass of the hill";
             EXPECT_GT(p.shades(20, 0, 410, 200), 6u) << "the sky, the sun and its ghosts";
         }},
        {"background5", 5, 0, 60,
         [](const Picture& p) {
             // Red 0xA0 and blue 0xB0 are the channels of the stage's clear colour, with a small
             // tolerance.
             EXPECT_NEAR(p.red(600, 240), 0xA0, 3);
             EXPECT_NEAR(p.blue(600, 240), 0xB0, 3);
             EXPECT_GT(p.shades(20, 0, 410, 480), 8u) << "the mountains, the valley and the puffs";
         }},
        {"background5-canyon", 5, 5, 300,
         [](const Picture& p) { EXPECT_GT(p.shades(20, 0, 410, 480), 8u) << "the canyon walls"; }},
        {"background3", 3, 2, 560,
         [](const Picture& p) {
             // Dusk: the rose-grey sky beside the field, where only the clear colour shows.
             EXPECT_NEAR(p.red(500, 240), 0xA0, 4);
             EXPECT_NEAR(p.green(500, 240), 0x90, 4);
             EXPECT_NEAR(p.blue(500, 240), 0x98, 4);
             EXPECT_GT(p.shades(40, 240, 390, 470), 6u) << "the surface near the witch is textured";
         }},
        {"background4", 4, 2, 150,
         [](const Picture& p) {
             EXPECT_GT(p.shades(40, 40, 390, 440), 12u) << "the panels' pictures";
             // No tolerance here: the clear colour must come through exactly.
             EXPECT_EQ(p.red(600, 240), 0x7C);
             EXPECT_EQ(p.green(600, 240), 0x90);
         }},
        {"background6", 6, 0, 60,
         [](const Picture& p) {
             EXPECT_LT(p.brightness(600, 240), 8) << "a black sky";
             EXPECT_GT(p.shades(20, 0, 410, 480), 12u) << "the tunnel wall";
         }},
    };
    std::vector<Picture> pictures;
    // No check runs inside this loop, so a failing one cannot leave the real host and the services
    // installed.
    for (const Case& c : cases) pictures.push_back(shoot(c.stage, c.phases, c.frames));
    deleteServices();
    testsupport::restoreHeadlessHost();

    for (size_t i = 0; i < pictures.size(); ++i) {
        const Case& c = cases[i];
        // The checks index straight into the pixels, so a picture of the wrong size has to end the
        // test before they run.
        ASSERT_EQ(pictures[i].rgba.size(), 640u * 480u * 4u) << c.name;
        // Written before its check, so a picture that fails can still be looked at.
        EXPECT_TRUE(testsupport::writeScreenshot(c.name, pictures[i].rgba)) << c.name;
        SCOPED_TRACE(c.name);
        c.check(pictures[i]);
    }
}

} // namespace
