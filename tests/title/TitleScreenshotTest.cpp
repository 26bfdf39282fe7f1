// The title menu on the real OpenGL device (SDL's offscreen driver, Mesa) once its menu has slid in,
// written as a PNG and checked for what the screen must show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/SceneId.h"
#include "screens/TitleScene.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

struct Picture : testsupport::ScreenPicture {
    bool white(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
    bool night(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 120 && p[1] < 120 && p[2] > p[1];
    }
    // Strongly coloured: far from grey.
    bool coloured(int x, int y) const {
        const uint8_t* p = at(x, y);
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        return hi - lo > 60;
    }
};


using Texts = std::vector<testsupport::ScreenText>;

// The fixed texts of the title where it draws them: the frame rate the manager prints over every
// scene and, once a list is chosen, the time attack's heading and its stage lines.
Texts textsOf(const TitleScene& title) {
    Texts texts = {{"FPS", testsupport::bitmapText("FPS", 568, 456, 12, 24, 0)},
                   {"60", testsupport::bitmapNumber(60, 640, 456, 12, 24, 0)}};
    if (!title.leaving) return texts;
    texts.push_back({"the list's heading",
                     testsupport::bitmapText(" Time Attack   record", title.stageItems[0].x, 120, 15, 24, -4)});
    for (int s = 0; s < 6; ++s)
        texts.push_back({title.recordLines[s], testsupport::bitmapText(title.recordLines[s], title.stageItems[s].x,
                                                                       150 + 36.0f * s, 20, 32, -4)});
    return texts;
}

// The title on the real device after the given number of frames, and the texts it shows; before each
// update, act (when given) may drive the scene. False, with the reason, when the real host cannot be had.
bool shootTitle(const char* name, int frames, const std::function<void(TitleScene&, int)>& act, Picture& picture,
                Texts& texts, std::string& why) {
    if (!testsupport::openRealGame(std::string("title-screenshot-") + name, {"img", "snd", "bgm"}, &why))
        return false;
    // Best times for stages 1 and 2 (61.01 and 125.50 seconds); the others have none.
    singleton<RecordDatabase>::get()->getStageTable(1)->select(0)->time = 3661;
    singleton<RecordDatabase>::get()->getStageTable(2)->select(0)->time = 7530;
    {
        SceneManager manager;
        manager.poll();
        manager.changeScene(SceneTitle);
        manager.applyRequest();
        auto& title = dynamic_cast<TitleScene&>(*manager.getSceneStack().back().scene.raw());
        for (int frame = 0; frame < frames; ++frame) {
            if (act) act(title, frame);
            manager.poll();
            manager.update();
            EXPECT_FALSE(manager.applyRequest()) << "no request without input, frame " << frame;
        }
        manager.render(60);
        host::gpu().readFrame(picture.rgba);
        texts = textsOf(title);
    }
    EXPECT_TRUE(testsupport::closeRealGame());
    if (picture.rgba.size() != 640u * 480u * 4u) {
        why = "no frame read back";
        return false;
    }
    EXPECT_TRUE(testsupport::writeScreenshot(name, picture.rgba));
    return true;
}
} // namespace

TEST(TitleScreenshot, TheMenuAfterItsSlideIn) {
    Picture picture;
    Texts texts;
    std::string why;
    // The fade-in ends at 60 frames; by 400 the bars and the logo have all but reached their places.
    if (!shootTitle("title", 400, nullptr, picture, texts, why)) GTEST_SKIP() << why;

    auto white = [&](int x, int y) { return picture.white(x, y); };
    auto night = [&](int x, int y) { return picture.night(x, y); };
    auto coloured = [&](int x, int y) { return picture.coloured(x, y); };
    auto marked = [&](int x, int y) { return !picture.white(x, y); };
    // The strip left of the picture shows the white clear colour, below the logo and left of the bars.
    EXPECT_GT(picture.share(0, 270, 34, 450, white), 0.99);
    // The night picture fills the right of the screen.
    EXPECT_GT(picture.share(420, 0, 640, 200, night), 0.8);
    // The chosen bar is drawn opaque in its colours; the others let the white through.
    EXPECT_GT(picture.share(250, 212, 300, 232, coloured), 0.9);
    EXPECT_LT(picture.share(130, 412, 158, 432, coloured), 0.5);
    EXPECT_LT(picture.share(130, 412, 158, 432, white), 0.1) << "yet the last bar is there";
    // The title logo in its colours over the white strip.
    EXPECT_GT(picture.share(20, 40, 160, 170, coloured), 0.1);
    // The version line in grey at the bottom left.
    EXPECT_GT(picture.share(10, 460, 80, 478, marked), 0.05);
    EXPECT_LT(picture.share(10, 460, 80, 478, coloured), 0.01);
    // The frame rate in dark grey at the lower right, on the picture's lamplit corner.
    testsupport::expectReadable(picture, texts);
}

TEST(TitleScreenshot, TheStageListReadsOverThePicture) {
    Picture picture;
    Texts texts;
    std::string why;
    // Past the fade-in, the cursor goes down to the time attack and it is chosen; the stage list then
    // slides in and the other bars fade away.
    auto choose = [](TitleScene& title, int frame) {
        if (frame == 70) title.updateMainMenu(TitleScene::inputDown);
        if (frame == 71) title.updateMainMenu(TitleScene::inputDecide);
    };
    if (!shootTitle("title-stages", 500, choose, picture, texts, why)) GTEST_SKIP() << why;

    // Each line is "Stage%d - " and a time; the times begin at x 50 + 9 x 16 and end by 294, well onto
    // the picture (x 160 on). Every line must read, and the backdrop there is the picture's light mist,
    // not the night sky.
    testsupport::expectReadable(picture, texts);
    for (int line : {0, 1, 2, 5})
        EXPECT_GT(picture.medianBrightness(194, 150 + 36 * line, 294, 182 + 36 * line), 200) << "line " << line + 1;
}
