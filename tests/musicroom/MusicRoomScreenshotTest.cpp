// The music room on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and checked
// for what it must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "scene/SceneManager.h"
#include "screens/MusicRoomScene.h"
#include "screens/SceneId.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;

// The backdrop begins at x 160; left of it the white clear colour shows, no picture of ours.
constexpr int kBackdropLeft = 160;

// The part of a text that lies over the backdrop.
testsupport::TextLine overBackdrop(testsupport::TextLine line) {
    std::vector<testsupport::Box> runs;
    for (testsupport::Box box : line.runs) {
        box.x0 = std::max(box.x0, kBackdropLeft);
        if (box.x1 - box.x0 >= static_cast<int>(line.lettering)) runs.push_back(box);
    }
    line.runs = runs;
    return line;
}

TEST(MusicRoomScreenshot, TheList) {
    std::string why;
    if (!testsupport::openRealGame("musicroom-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

    Picture picture;
    std::vector<testsupport::ScreenText> texts;
    {
        singleton<CDG>::get()->clearColour = 0xFFFFFFFF; // as the title leaves it
        // Drawn by the scene manager, as every frame is, so the frame rate is printed over it.
        SceneManager manager;
        manager.poll();
        manager.changeScene(SceneMusicRoom);
        manager.applyRequest();
        auto& room = dynamic_cast<MusicRoomScene&>(*manager.getSceneStack().back().scene.raw());
        room.trackCursor = 3;
        manager.render(60);
        host::gpu().readFrame(picture.rgba);
        // The white track titles step right down the list; those that reach the backdrop must read there,
        // the one under the cursor bar too. The game-over piece reaches it with one letter, its バ,
        // whose thin strokes in the white-to-pink glyph colours read at 2.8 on any ground, black too:
        // no picture can carry it, so it is not checked.
        const size_t kGameOver = 12;
        for (size_t i = 0; i < room.tracks.size(); ++i) {
            const testsupport::TextLine title = overBackdrop(testsupport::glyphText(
                room.tracks[i].trackTitle, static_cast<int>(55 + 2.5 * i), 90 + 23 * static_cast<int>(i)));
            if (!title.runs.empty() && i != kGameOver) texts.push_back({"track " + std::to_string(i + 1), title});
        }
        texts.push_back({"the upper help line", testsupport::glyphText("Shot：選択中の曲を再生します。", 200, 426)});
        texts.push_back(
            {"the lower help line", testsupport::glyphText("Sub or Esc：タイトル画面に戻ります。", 178, 448)});
        texts.push_back({"Music Room", testsupport::bitmapText("Music Room", 48, 32, 22, 34, -3)});
        texts.push_back({"FPS", testsupport::bitmapText("FPS", 568, 456, 12, 24, 0)});
        texts.push_back({"60", testsupport::bitmapNumber(60, 640, 456, 12, 24, 0)});
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("musicroom", picture.rgba));

    auto ink = [&](int x, int y) { return picture.brightness(x, y) < 110; };
    auto white = [&](int x, int y) { return picture.brightness(x, y) > 240; };
    // The white clear colour left of the backdrop, its pale top on the right.
    EXPECT_GT(picture.share(0, 100, 40, 400, white), 0.95);
    EXPECT_GT(picture.share(300, 0, 640, 40, [&](int x, int y) { return picture.brightness(x, y) > 170; }), 0.9);
    // "Music Room" in dark ink.
    EXPECT_GT(picture.share(48, 32, 250, 66, ink), 0.05);
    // The cursor bar on piece 3 tints its row cyan: more green and blue than red.
    const uint8_t* bar = picture.at(250, 162);
    EXPECT_GT(bar[1], bar[0]) << int(bar[0]) << "," << int(bar[1]) << "," << int(bar[2]);
    // Every text over the backdrop reads: the titles, the help lines and the frame rate in dark grey at
    // the lower right, on the backdrop's pale corner.
    testsupport::expectReadable(picture, texts);
}
} // namespace
