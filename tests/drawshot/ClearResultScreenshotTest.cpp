// The stage-clear result on the real OpenGL device (SDL's offscreen driver, Mesa) at the end of its
// countdown, in every layout its lines can take: every text must read on the sheet where that layout
// puts it. The layouts with two boss times and four titles and with the most of both are written as
// PNGs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "platform/DG.h"
#include "platform/Texture.h"
#include "stage/actors/StageStatistics.h"
#include "stage/draw/ResultDisplay.h"
#include "support/RealGame.h"
#include "support/RealHost.h"
#include "support/Screen.h"

namespace {

using testsupport::bitmapNumber;
using testsupport::bitmapText;
using testsupport::glyphText;
using testsupport::TextLine;

// The most titles one clear can win: one of each set of titles that exclude each other (the weapons,
// the two no-miss titles, the two heights, the two speeds) and the four that stand alone. Each boss
// count takes other choices from the sets, so that other names stand on each row.
constexpr int kMostTitles = 8;
constexpr uint32_t kRate95 = 5u << title::kHitRateShift;
const uint32_t kTitleSets[4] = {
    title::kFireOnly | title::kNoMiss | title::kAllDestroyed | title::kStayedLow | title::kFast | title::kGrazer |
        title::kCollector | title::kSniper | kRate95,
    title::kNoSubWeapon | title::kNoMissNoBomb | title::kAllDestroyed | title::kNeverLow | title::kSlow | title::kGrazer |
        title::kCollector | title::kSniper | kRate95,
    title::kLightningShotOnly | title::kNoMiss | title::kAllDestroyed | title::kNeverLow | title::kFast |
        title::kGrazer | title::kCollector | title::kSniper,
    title::kFireShotOnly | title::kNoMissNoBomb | title::kAllDestroyed | title::kStayedLow | title::kSlow |
        title::kGrazer | title::kCollector | title::kSniper | (10u << title::kHitRateShift),
};
const uint32_t kBossTimes[] = {1800, 2430, 3125};
constexpr uint32_t kStageFrames = 3661, kTimeLoss = 125, kTimeBonus = 52000, kTotalBonus = 12000, kMultiplier = 3;

// The first m titles of a set, in the result's order.
uint32_t firstTitles(uint32_t set, int m) {
    uint32_t bits = 0;
    int shown = 0;
    for (const result::Title& t : result::kTitles)
        if ((set & t.bits) && shown++ < m) bits |= set & t.bits;
    return bits;
}

using Text = testsupport::ScreenText;

std::string clockText(uint32_t frames) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%4u.%02u", frames / 60, (frames % 60) * 100 / 60);
    return buffer;
}

// Every text of the sheet where the display puts it for n boss times and these titles.
std::vector<Text> textsOf(int n, uint32_t titleBits) {
    auto line = [](const std::string& s, float x, float y) { return bitmapText(s, x, y, 20, 20, -6); };
    auto number = [](long long v, float y) { return bitmapNumber(v, 322, y, 20, 20, -6); };
    std::vector<Text> texts = {{"StageClear", line("StageClear", 150, 60)},
                               {"TotalTime", line("TotalTime", 98, 100)},
                               {"the clear time", line(clockText(kStageFrames), 224, 100)},
                               {"TimeLoss", line("TimeLoss", 98, 125)},
                               {"the lost time", line(clockText(kTimeLoss), 224, 125)}};
    if (n > 0) texts.push_back({"BossTime", line("BossTime", 98, 150)});
    for (int i = 0; i < n; ++i)
        texts.push_back({"boss time " + std::to_string(i + 1), line(clockText(kBossTimes[i]), 224, 150 + 20.0f * i)});
    const float y0 = 20.0f * n;
    texts.push_back({"TimeBonus", line("TimeBonus", 98, 160 + y0)});
    texts.push_back({"the time bonus", number(kTimeBonus, 160 + y0)});
    int m = 0;
    for (const result::Title& t : result::kTitles) {
        if (!(titleBits & t.bits)) continue;
        const float y = 190 + y0 + 20.0f * m++;
        const std::string which = "title " + std::to_string(m);
        texts.push_back({which + " mark", line(std::string(1, static_cast<char>(t.mark)), 98, y)});
        texts.push_back({which + " name", glyphText(t.name, 120, static_cast<int>(y))});
        texts.push_back({which + " points", number(t.points, y)});
        if (t.bits & title::kSniper) {
            const std::string rate = std::to_string((titleBits >> title::kHitRateShift) + 90) + "%";
            texts.push_back({which + " hit rate", bitmapText(rate, 118, y, 10, 20, -2)});
        }
    }
    const std::string times = std::string(1, 'x') + std::to_string(kMultiplier);
    texts.push_back({"the multiplier", line(times, (23.0f - times.size()) * 14, 198 + y0 + 20.0f * m)});
    texts.push_back({"TotalBonus", line("TotalBonus", 98, 210 + y0 + 20.0f * m)});
    texts.push_back({"the total bonus", number(kMultiplier * kTotalBonus, 225 + y0 + 20.0f * m)});
    return texts;
}

void drawSheet(host::Texture* sheet, int n, uint32_t titleBits, testsupport::ScreenPicture& picture) {
    const std::vector<uint32_t> bossTimes(kBossTimes, kBossTimes + n);
    result::Frame f;
    f.clearFrames = 240;
    f.stageFrames = kStageFrames;
    f.timeLoss = kTimeLoss;
    f.bossTimes = &bossTimes;
    f.timeBonus = kTimeBonus;
    f.totalBonus = kTotalBonus;
    f.titleBits = titleBits;
    f.multiplier = kMultiplier;
    f.resultTexture = sheet;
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

TEST(ClearResultScreenshot, EveryTextReadsOnTheSheetInEveryLayout) {
    std::string why;
    if (!testsupport::openRealGame("clear-result-shot", {"img", "snd", "bgm"}, &why)) GTEST_SKIP() << why;
    {
        CTexture sheet("./img/sch0.tex", 1, 1, 1, 0, 0, 0);
        for (int n = 0; n <= 3; ++n)
            for (int m = 0; m <= kMostTitles; ++m) {
                const uint32_t titles = firstTitles(kTitleSets[n], m);
                testsupport::ScreenPicture picture;
                drawSheet(sheet.texture, n, titles, picture);
                ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);
                if (n == 2 && m == 4) {
                    EXPECT_TRUE(testsupport::writeScreenshot("clear-result", picture.rgba));
                }
                if (n == 3 && m == kMostTitles) {
                    EXPECT_TRUE(testsupport::writeScreenshot("clear-result-full", picture.rgba));
                }
                SCOPED_TRACE(std::to_string(n) + " boss times and " + std::to_string(m) + " titles");
                testsupport::expectReadable(picture, textsOf(n, titles));
            }
    }
    ASSERT_TRUE(testsupport::closeRealGame());
}
} // namespace
