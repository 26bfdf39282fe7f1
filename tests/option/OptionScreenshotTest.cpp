// The option menu on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and checked
// for what the menu must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Input.h"

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "screens/OptionScene.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;
using testsupport::bitmapText;
using testsupport::glyphText;

TEST(OptionScreenshot, TheMenu) {
    std::string why;
    if (!testsupport::openRealGame("option-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

    Picture picture;
    std::vector<testsupport::ScreenText> texts;
    {
        OptionScene scene;
        testsupport::runFrames(scene, 70);
        host::gpu().readFrame(picture.rgba);
        // The menu's items and the key table in the 15 x 20 font, the help of the item under the cursor
        // centred below.
        auto item = [](const std::string& s, float x, float y) { return bitmapText(s, x, y, 15, 20, -3); };
        auto centred = [](const std::string& s, int y) {
            return glyphText(s, static_cast<int>(320 - 4 * s.size()), y);
        };
        texts = {{"Option", bitmapText("Option", 256, 30, 30, 40, -8)},
                 {"Life", item("Life", 50, 140)},
                 {"Beep", item("Beep", 50, 188)},
                 {"On", item("On", 158, 188)},
                 {"Off", item("Off", 200, 188)},
                 {"KeyConfig...", item("KeyConfig...", 50, 236)},
                 {"Return to Title", item("Return to Title", 50, 308)},
                 {"Key Configuration", item("Key Configuration", 365, 94)},
                 {"the upper help line", centred("初期ライフ(初期値は３)", 400)},
                 {"the lower help line", centred("左右キーで設定を変更できます。", 419)}};
        for (int n = 1; n <= 5; ++n)
            texts.push_back({"life " + std::to_string(n), testsupport::bitmapNumber(n, 150 + 20 * n, 140, 15, 20, -3)});
        const char* const keys[] = {"UP", "DOWN", "LEFT", "RIGHT", "SHOT", "SUB-SHOT", "BOMB", "WPN-SWAP", "START"};
        smart_ptr<CControler> controler = singleton<CInput>::get()->getControler();
        for (int i = 0; i < 9; ++i) {
            const float y = 140 + 24.0f * i;
            texts.push_back({keys[i], item(keys[i], 375, y)});
            texts.push_back(
                {std::string("the key of ") + keys[i], item(scene.inputName(controler->getKey(i)), 500, y)});
        }
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("option", picture.rgba));

    auto pale = [&](int x, int y) { return picture.brightness(x, y) > 170; };
    auto ink = [&](int x, int y) { return picture.brightness(x, y) < 110; };
    EXPECT_GT(picture.share(20, 100, 360, 135, pale), 0.9);
    // "Option", the highlighted "Life" and the key names are dark.
    EXPECT_GT(picture.share(256, 30, 400, 70, ink), 0.05);
    EXPECT_GT(picture.share(50, 140, 100, 160, ink), 0.05);
    EXPECT_GT(picture.share(500, 140, 600, 350, ink), 0.01);
    // Every text reads: the dim items, the key table and the white help lines, the upper of which lies
    // where the result puts its last row of keys.
    testsupport::expectReadable(picture, texts);
}
} // namespace
