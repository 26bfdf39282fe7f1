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
#include "stage/actors/StageStatistics.h"
#include "support/Screen.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

using Picture = testsupport::ScreenPicture;
using testsupport::bitmapText;
using testsupport::glyphText;
using testsupport::expectReadable;
using Text = testsupport::ScreenText;

const char* const kMoveHelp = "上下：カーソル移動    左右：データテーブル切替";
const char* const kLeaveHelp = "Sub or Esc：タイトル画面に戻ります。";

TEST(HistoryScreenshot, RankingAndTitlesPages) {
    std::string why;
    if (!testsupport::openRealGame("history-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

    Picture list, titles;
    std::vector<Text> listTexts, titleTexts;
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
        // The page's texts where it draws them: the heading and its rows in the small font.
        listTexts = {{"History", bitmapText("History", 240, 30, 30, 40, -8)},
                     {"the table's heading", bitmapText(scene.heading, 32, 90, 12, 20, -3)},
                     {"the upper help line", glyphText(kMoveHelp, 128, 420)},
                     {"the middle help line", glyphText("Shot：選択データのリプレイを再生します。", 160, 436)},
                     {"the lower help line", glyphText(kLeaveHelp, 174, 452)}};
        for (int row = 0; row < 10; ++row)
            listTexts.push_back(
                {"row " + std::to_string(row + 1), bitmapText(scene.lines[row], 23, 120 + 30 * row, 12, 20, -3)});
        scene.table = 0;
        scene.listCursor = 0;
        scene.pageFrame = 0;
        scene.buildTitleTable();
        scene.subCursor = 18;
        scene.updateHandler = &HistoryScene::updateTitleList;
        scene.drawHandler = &HistoryScene::drawTitleList;
        testsupport::runFrames(scene, 40);
        host::gpu().readFrame(titles.rgba);
        // The whole-game titles won, three blanks apart, centred; the cursor's description below them.
        const std::string gameLine = std::string(title::game::name(0x1)) + "   " + title::game::name(0x2) + "   ";
        auto centred = [](const std::string& line) { return static_cast<int>(320 - 4 * line.size()); };
        titleTexts = {
            {"History", bitmapText("History", 240, 30, 30, 40, -8)},
            {"the page's heading", bitmapText(scene.heading, 210, 110, 12, 20, -3)},
            {"the whole-game titles", glyphText(gameLine, centred(gameLine), 342)},
            {"the upper description line", glyphText(scene.descriptionUpper, centred(scene.descriptionUpper), 380)},
            {"the lower description line", glyphText(scene.descriptionLower, centred(scene.descriptionLower), 404)},
            {"the upper help line", glyphText(kMoveHelp, 128, 436)},
            {"the lower help line", glyphText(kLeaveHelp, 174, 452)}};
        for (int i = 0; i < 6; ++i) {
            const std::string& row = scene.lines[i];
            const std::string stage = "stage " + std::to_string(i + 1);
            const int y = 140 + 30 * i;
            // A stage without titles shows only dashes, which the measure cannot see.
            const Text parts[] = {{stage, bitmapText(row.substr(0, 9), 72, y, 12, 20, -3)},
                                  {stage + " marks", bitmapText(row.substr(10, 17), 162, y, 20, 20, 0)},
                                  {stage + " hit rate", bitmapText(row.substr(28), 499, y, 12, 20, -3)}};
            for (const Text& part : parts)
                if (!part.line.runs.empty()) titleTexts.push_back(part);
        }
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
    // Every text reads, the last rows too, which lie where the titles page puts white glyph lines.
    expectReadable(list, listTexts);
    // The cursor bar on the first row (additive white) stands out from the row below it.
    EXPECT_GE(list.medianBrightness(20, 120, 620, 140) - list.medianBrightness(20, 150, 620, 170), 20);
    EXPECT_GT(list.share(240, 30, 420, 70, ink(list)), 0.05);
    EXPECT_GT(list.share(32, 90, 600, 110, ink(list)), 0.03);
    EXPECT_GT(list.share(23, 120, 600, 140, ink(list)), 0.03);

    // Title marks stand in the glyph columns; the won whole-game names are drawn on their line.
    EXPECT_GT(titles.share(162, 140, 182, 160, ink(titles)), 0.02) << "the first mark of stage 1";
    // Every text reads, the white glyph lines too, which lie where the list puts its last rows.
    expectReadable(titles, titleTexts);
}
} // namespace
