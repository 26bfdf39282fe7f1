// The records viewer on the real OpenGL device (SDL's offscreen driver, Mesa): the score ranking and
// the titles page written as PNGs and checked for what they must show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "records/RecordDatabase.h"
#include "screens/HistoryScene.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;

TEST(HistoryScreenshot, RankingAndTitlesPages) {
    std::string why;
    if (!testsupport::openRealGame("history-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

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
        testsupport::runFrames(scene, 90);
        host::gpu().readFrame(list.rgba);
        scene.table = 0;
        scene.listCursor = 0;
        scene.pageFrame = 0;
        scene.buildTitleTable();
        scene.subCursor = 18;
        scene.updateHandler = &HistoryScene::updateTitleList;
        scene.drawHandler = &HistoryScene::drawTitleList;
        testsupport::runFrames(scene, 40);
        host::gpu().readFrame(titles.rgba);
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(list.rgba.size(), 640u * 480u * 4u);
    ASSERT_EQ(titles.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writeScreenshot("history-list", list.rgba));
    EXPECT_TRUE(testsupport::writeScreenshot("history-titles", titles.rgba));

    auto ink = [](const Picture& p) { return [&p](int x, int y) { return p.brightness(x, y) < 110; }; };
    auto pale = [](const Picture& p) { return [&p](int x, int y) { return p.brightness(x, y) > 170; }; };
    // The page is pale under its dark heading and upper rows, and deepens below, where white help lines
    // share the picture with the lower rows.
    EXPECT_GT(list.share(20, 160, 620, 280, pale(list)), 0.8);
    // The last two rows lie where the other pages put white glyph lines (y 380 to 420): the picture
    // there is a middle tone that serves both.
    for (int row = 0; row < 10; ++row)
        EXPECT_GT(list.textContrast(23, 120 + 30 * row, 620, 140 + 30 * row, 0.08), row < 8 ? 3.0 : 2.3)
            << "row " << row + 1;
    // The cursor bar on the first row (additive white) stands out from the row below it.
    EXPECT_GE(list.medianBrightness(20, 120, 620, 140) - list.medianBrightness(20, 150, 620, 170), 20);
    EXPECT_GT(list.share(240, 30, 420, 70, ink(list)), 0.05);
    EXPECT_GT(list.share(32, 90, 600, 110, ink(list)), 0.03);
    EXPECT_GT(list.share(23, 120, 600, 140, ink(list)), 0.03);
    // The help lines, white letters with a black outline, stand out from the picture behind them.
    for (int y : {420, 436, 452}) EXPECT_GT(list.textContrast(160, y, 480, y + 16, 0.08), 4.5) << "help line at " << y;

    // Title marks stand in the glyph columns; the won whole-game names are drawn on their line.
    EXPECT_GT(titles.share(162, 140, 182, 160, ink(titles)), 0.02) << "the first mark of stage 1";
    // White glyph lines where the other pages put dark rows: the picture there is a middle tone that
    // serves both.
    EXPECT_GT(titles.textContrast(150, 342, 490, 358, 0.08), 2.2) << "the whole-game titles";
    EXPECT_GT(titles.textContrast(100, 380, 540, 396, 0.08), 2.2) << "the upper description line";
    EXPECT_GT(titles.textContrast(100, 404, 540, 420, 0.08), 2.2) << "the lower description line";
    for (int y : {436, 452}) EXPECT_GT(titles.textContrast(180, y, 460, y + 16, 0.08), 4.5) << "help line at " << y;
}
} // namespace
