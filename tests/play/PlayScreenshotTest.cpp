// The story game on the real OpenGL device: the paper sheet of the stage-start intro over the field,
// then the title card and the pause menu over the running stage, written as PNGs and checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "scene/SceneManager.h"
#include "screens/NormalGameScene.h"
#include "support/RealHost.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {
using Picture = testsupport::ScreenPicture;
} // namespace

TEST(PlayScreenshot, TheIntroSheetThenTheTitleCardUnderThePauseMenu) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    testsupport::linkGameData();
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    CRandom::reseedAllForTests(0);
    createServices(AppArguments{});

    Picture intro, paused;
    {
        SceneManager manager;
        NormalGameScene scene;
        CDG& dg = *singleton<CDG>::get();
        auto frame = [&](bool start) {
            CInput* input = singleton<CInput>::get();
            input->poll();
            input->getControler()->update();
            if (start) input->getControler()->pressed |= 0x100;
            scene.update();
            singleton<CSoundEffectTable>::get()->update();
            if (dg.beginScene()) scene.draw();
            dg.endScene();
        };
        for (int i = 0; i < 31; ++i) frame(false);
        host::gpu().readFrame(intro.rgba);
        for (int i = 0; i < 119; ++i) frame(false);
        frame(true);
        for (int i = 0; i < 40; ++i) frame(false);
        host::gpu().readFrame(paused.rgba);
        EXPECT_EQ(scene.state, GameScene::kPause);
    }
    deleteServices();
    testsupport::restoreHeadlessHost();
    ASSERT_EQ(intro.rgba.size(), 640u * 480u * 4u);
    ASSERT_EQ(paused.rgba.size(), 640u * 480u * 4u);
    EXPECT_TRUE(testsupport::writeScreenshot("play-intro", intro.rgba));
    EXPECT_TRUE(testsupport::writeScreenshot("play-paused", paused.rgba));

    // Frame 30: the folding sheet covers the middle of the field with its parchment (right of the
    // result's night window, x 118 to 245 here), under the half-finished fade-in, which the intro
    // frames draw over everything.
    auto bright = [&](const Picture& p) { return [&p](int x, int y) { return p.brightness(x, y) > 33; }; };
    EXPECT_GT(intro.share(255, 180, 385, 300, bright(intro)), 0.8);
    EXPECT_LT(intro.share(20, 0, 410, 480, [&](int x, int y) { return intro.brightness(x, y) > 166; }), 0.05)
        << "nothing is drawn at full brightness while the fade-in runs";
    // Paused at frame 151: the band darkens the middle of the field and the menu's letters sit on it.
    auto mean = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += paused.brightness(x, y);
        return sum / ((x1 - x0) * (y1 - y0));
    };
    EXPECT_LT(mean(40, 200, 390, 280), mean(40, 300, 390, 380)) << "the band is darker than the street below it";
    auto coloured = [&](int x, int y) { return paused.brightness(x, y) > 13; };
    EXPECT_GT(paused.share(165, 230, 285, 250, coloured), 0.05) << "\"Continue\"";
    // The menu's dark letters read on the band, the idle line's dim ones too.
    auto item = [](const char* s, float x, float y) { return testsupport::bitmapText(s, x, y, 15, 20, -3); };
    testsupport::expectReadable(paused, {{"Pause", item("Pause", 185, 190)},
                                         {"Continue", item("Continue", 165, 230)},
                                         {"Retire", item("Retire", 179, 260)}});
    // The title card's long strip (its ribbon, drifted left from 160..400) shows under the band.
    EXPECT_GT(paused.share(110, 265, 330, 278, coloured), 0.5);
    EXPECT_GT(paused.share(20, 300, 100, 380, coloured), 0.5) << "the street of stage 1 behind the field";
}
