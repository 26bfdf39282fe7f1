// The stage-clear result on the real OpenGL device (SDL's offscreen driver, Mesa) at the end of its
// countdown, with two boss times and four titles won, written as a PNG and checked for what must read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "platform/Texture.h"
#include "core/Singleton.h"
#include "stage/draw/ResultDisplay.h"
#include "support/RealHost.h"
#include "support/RealGame.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {

TEST(ClearResultScreenshot, TheLinesAndTheTitleNamesReadOnTheSheet) {
    std::string why;
    if (!testsupport::openRealGame("clear-result-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;

    // Salamander, the purist, the speed star and the grazer, in the table's order.
    const uint32_t titles = 0x1 | 0x10 | 0x2000 | 0x8000;
    const std::vector<uint32_t> bossTimes = {1800, 2430};
    testsupport::ScreenPicture picture;
    {
        CTexture sheet("./img/sch0.tex", 1, 1, 1, 0, 0, 0);
        result::Frame f;
        f.clearFrames = 240;
        f.stageFrames = 3661;
        f.timeLoss = 125;
        f.bossTimes = &bossTimes;
        f.timeBonus = 52000;
        f.totalBonus = 12000;
        f.titleBits = titles;
        f.multiplier = 3;
        f.resultTexture = sheet.texture;
        CDG& dg = *singleton<CDG>::get();
        if (dg.beginScene()) {
            // As the play scene draws the result: over the whole screen, without depth.
            dg.device->setRenderState(host::rs::ZEnable, 0);
            dg.device->setRenderState(host::rs::ZWriteEnable, 0);
            dg.setFVF(kScreenVertexFVF);
            result::draw(f);
        }
        dg.endScene();
        host::gpu().readFrame(picture.rgba);
    }
    ASSERT_TRUE(testsupport::closeRealGame());
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);
    EXPECT_TRUE(testsupport::writeScreenshot("clear-result", picture.rgba));

    // The dark lines of the bitmap font on the sheet; the two bonus labels reach into the names' inlay.
    struct Line {
        const char* name;
        int x0, y0, x1;
        double contrast;
    } lines[] = {{"StageClear", 150, 60, 300, 4.5}, {"TotalTime", 98, 100, 330, 4.5},
                 {"TimeLoss", 98, 125, 330, 4.5},   {"BossTime", 98, 150, 330, 4.5},
                 {"TimeBonus", 98, 200, 330, 3.0},  {"TotalBonus", 98, 290, 330, 3.0}};
    for (const Line& l : lines)
        EXPECT_GT(picture.textContrast(l.x0, l.y0, l.x1, l.y0 + 20, 0.08), l.contrast) << l.name;
    // The short names of the titles won, white outlined glyph text from x 120, one 20-pixel line each
    // below the two boss times.
    int j = 0;
    for (const result::Title& t : result::kTitles) {
        if ((titles & t.bits) != t.bits) continue;
        const int y = 190 + 20 * 2 + 20 * j++;
        const int width = static_cast<int>(std::strlen(t.name)) * 8;
        EXPECT_GT(picture.textContrast(120, y, 120 + width, y + 16, 0.08), 3.0) << "title " << j;
    }
    EXPECT_EQ(j, 4);
}
} // namespace
