// The records viewer on the real OpenGL device (SDL's offscreen driver, Mesa): the score ranking and
// the titles page written as PNGs and checked for what they must show.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "records/RecordDatabase.h"
#include "screens/HistoryScene.h"
#include "support/Png.h"
#include "support/Screen.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

using Picture = testsupport::ScreenPicture;

TEST(HistoryScreenshot, RankingAndTitlesPages) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    const fs::path dir = testsupport::freshDir("history-shot");
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    testsupport::linkGameData({"img", "snd", "bgm"});
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});

    Picture list, titles;
    {
        RecordDatabase& db = *singleton<RecordDatabase>::get();
        ScoreRecord& top = *db.scoreTable->entries[0];
        top.valid = 1;
        std::strcpy(top.name, "Lize");
        std::strcpy(top.date, "2026/12/18 10:20:30");
        top.score = 98765432;
        top.maxRate = 64;
        db.titles->stageBits[0] = 0x1 | 0x100 | 0x2000 | 0x50000000;
        db.titles->stageBits[3] = 0x20 | 0x8000 | 0x10000;
        db.titles->commonBits = 0x3;

        CDG& dg = *singleton<CDG>::get();
        dg.clearColour = 0xFFFFFFFF; // as the title leaves it
        HistoryScene scene;
        auto run = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                scene.update();
                if (dg.beginScene()) scene.draw();
                dg.endScene();
            }
        };
        run(90);
        host::gpu().readFrame(list.rgba);
        scene.table = 0;
        scene.listCursor = 0;
        scene.pageFrame = 0;
        scene.buildTitleTable();
        scene.subCursor = 18;
        scene.updateHandler = &HistoryScene::updateTitleList;
        scene.drawHandler = &HistoryScene::drawTitleList;
        run(40);
        host::gpu().readFrame(titles.rgba);
    }
    deleteServices();
    testsupport::restoreHeadlessHost();
    ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    ASSERT_EQ(list.rgba.size(), 640u * 480u * 4u);
    ASSERT_EQ(titles.rgba.size(), 640u * 480u * 4u);

    const fs::path out = fs::path(QS_BINARY_DIR) / "screenshots";
    fs::create_directories(out);
    EXPECT_TRUE(testsupport::writePng((out / "history-list.png").string(), 640, 480, list.rgba));
    EXPECT_TRUE(testsupport::writePng((out / "history-titles.png").string(), 640, 480, titles.rgba));

    auto ink = [](const Picture& p) { return [&p](int x, int y) { return p.brightness(x, y) < 110; }; };
    auto pale = [](const Picture& p) { return [&p](int x, int y) { return p.brightness(x, y) > 170; }; };
    auto white = [](const Picture& p) { return [&p](int x, int y) { return p.brightness(x, y) > 240; }; };
    // The page is pale under dark text: "History", the heading and the rows.
    EXPECT_GT(list.share(20, 160, 620, 400, pale(list)), 0.8);
    EXPECT_GT(list.share(240, 30, 420, 70, ink(list)), 0.05);
    EXPECT_GT(list.share(32, 90, 600, 110, ink(list)), 0.03);
    EXPECT_GT(list.share(23, 120, 600, 140, ink(list)), 0.03);
    // The help lines: white letters with a black outline.
    EXPECT_GT(list.share(128, 420, 512, 468, white(list)), 0.01);

    // Title marks stand in the glyph columns; the won whole-game names are drawn on their line.
    EXPECT_GT(titles.share(162, 140, 182, 160, ink(titles)), 0.02) << "the first mark of stage 1";
    EXPECT_GT(titles.share(150, 342, 490, 358, white(titles)), 0.01);
    EXPECT_GT(titles.share(20, 380, 620, 420, white(titles)), 0.01) << "both description lines";
}
} // namespace
