// The name entry page on the real OpenGL device (SDL's offscreen driver, Mesa), written as a PNG and
// checked for what the page must show: dark letters on the pale background.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "records/RecordDatabase.h"
#include "screens/ResultScene.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;
using testsupport::bitmapText;
using Texts = std::vector<testsupport::ScreenText>;

// The page's texts where the scene draws them: the heading, the lines of the game, the name typed so
// far, the keyboard (the cursor's key also on its own) and, on the replay page, its help lines.
Texts textsOf(const ResultScene& scene) {
    auto line = [](const std::string& s, float x, float y) { return bitmapText(s, x, y, 18, 24, -4); };
    Texts texts = {
        {"the heading", bitmapText(scene.mode == 0 ? "Congratulations!" : "Save the Replay?", 144, 30, 30, 40, -8)},
        {"the name", line(scene.nameText, 208, 280)}};
    for (int k = scene.mode == 0 ? 0 : 1; k < 7; ++k)
        texts.push_back({"line " + std::to_string(k), line(scene.lines[k], 96, 90 + 23.0f * k)});
    const int rows = scene.mode == 0 ? 4 : 3;
    for (int r = 0; r < rows; ++r) {
        const char* keys = scene.mode == 0 ? scene.rankingKeys[r] : scene.replayKeys[r];
        texts.push_back({"key row " + std::to_string(r), bitmapText(keys, 86, 320 + 23.0f * r, 18, 24, 0)});
    }
    const int column = static_cast<int>(scene.cursor % 26), row = static_cast<int>(scene.cursor / 26);
    const char* keys = scene.mode == 0 ? scene.rankingKeys[row] : scene.replayKeys[row];
    texts.push_back({"the selected key",
                     bitmapText(std::string(1, keys[column]), 86 + 18.0f * column, 320 + 23.0f * row, 18, 24, 0)});
    if (scene.mode == 1) {
        texts.push_back({"the first help line", testsupport::glyphText("今回のリプレイを保存できます。", 205, 420)});
        texts.push_back({"the second help line",
                         testsupport::glyphText("保存しない場合は何も入力せずにENDを選択してください。", 115, 440)});
    }
    return texts;
}

// The result scene on the real device after 70 frames (its fade-in over), with "Lize" typed and the
// cursor on key 30 ('e', row 1, column 4), written as <name>.png, and the texts it shows. False, with
// the reason, when the real host cannot be had.
bool shootResult(const char* name, bool ranked, Picture& picture, Texts& texts, std::string& why) {
    if (!testsupport::openRealGame(std::string("result-shot-") + name, {"img", "snd", "bgm"}, &why)) return false;
    TemporaryRecordData* game = new TemporaryRecordData();
    for (int i = 0; i < 6; ++i) {
        game->replays[i]->status.stage = static_cast<uint16_t>(i + 1);
        game->replays[i]->notSavable = 0;
        // Unranked, the scene opens on the replay page.
        game->replays[i]->stageCleared = ranked ? 1 : 0;
        game->stageTimes[i]->time = 3000 + 77 * static_cast<uint32_t>(i);
    }
    game->score->score = 98765432;
    singleton<TemporaryRecordData>::replace(game);
    {
        ResultScene scene;
        std::strcpy(scene.nameText, "Lize");
        scene.length = 4;
        scene.cursor = 30;
        CDG& dg = *singleton<CDG>::get();
        for (int frame = 0; frame < 70; ++frame) {
            scene.update();
            if (dg.beginScene()) scene.draw();
            dg.endScene();
        }
        host::gpu().readFrame(picture.rgba);
        texts = textsOf(scene);
    }
    if (!testsupport::closeRealGame() || picture.rgba.size() != 640u * 480u * 4u) {
        why = "no frame read back";
        return false;
    }
    EXPECT_TRUE(testsupport::writeScreenshot(name, picture.rgba));
    return true;
}

TEST(ResultScreenshot, TheRankingNameEntry) {
    Picture picture;
    Texts texts;
    std::string why;
    if (!shootResult("result", true, picture, texts, why)) GTEST_SKIP() << why;

    auto pale = [&](int x, int y) { return picture.brightness(x, y) > 170; };
    auto ink = [&](int x, int y) { return picture.brightness(x, y) < 110; };
    // The background shows between the blocks of text.
    EXPECT_GT(picture.share(20, 250, 620, 272, pale), 0.9);
    // The heading, the page lines, the typed name and the keyboard are dark letters.
    EXPECT_GT(picture.share(144, 30, 500, 70, ink), 0.05);
    EXPECT_GT(picture.share(96, 90, 560, 250, ink), 0.02);
    EXPECT_GT(picture.share(208, 280, 264, 304, ink), 0.05);
    EXPECT_GT(picture.share(86, 320, 554, 412, ink), 0.05);
    // Nothing is typed past the name.
    EXPECT_LT(picture.share(290, 282, 400, 302, ink), 0.01);

    // The two highlights add a faint white (+24 at their top to +48 at their foot): they must stand out
    // from the cells beside them, so the picture there must leave room above it.
    auto cell = [&](int column, int row) {
        return picture.medianBrightness(86 + 18 * column, 320 + 23 * row, 104 + 18 * column, 344 + 23 * row);
    };
    const int key = cell(4, 1);
    for (const auto& [name, other] : {std::pair{"left", cell(3, 1)}, {"right", cell(5, 1)},
                                      {"above", cell(4, 0)}, {"below", cell(4, 2)}}) {
        EXPECT_GE(key - other, 20) << "the selected key against the key " << name;
    }
    const int typing = picture.medianBrightness(264, 280, 282, 304);
    EXPECT_GE(typing - picture.medianBrightness(282, 280, 300, 304), 20) << "the typing position";
    // Every text reads, the highlighted key too, and the last row of keys, which lies where the option
    // screen puts its upper help line.
    testsupport::expectReadable(picture, texts);
}

TEST(ResultScreenshot, TheReplayPageHelpLines) {
    Picture picture;
    Texts texts;
    std::string why;
    if (!shootResult("result-replay", false, picture, texts, why)) GTEST_SKIP() << why;
    // Every text of the replay page reads: its three rows of keys and its white help lines.
    testsupport::expectReadable(picture, texts);
}
} // namespace
