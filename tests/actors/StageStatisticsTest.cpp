/*
 * Plays stages by hand on a StageStatistics record and checks the titles, counts and debug rows
 * that come out of it. The calls countShot, countHit and sampleY feed the record, evaluateTitles
 * then turns its fields into title bits, and the title tables turn such bits into names. The tests
 * set many fields directly, so a single condition can be moved across its limit while the rest
 * keep their baseline. The overlay test alone needs a headless host, a device and a text drawer,
 * which its fixture builds and releases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/ViewText.h"

#include "stage/actors/MyBullet.h"
#include "stage/actors/StageStatistics.h"

namespace {
// A stage played with the normal shot only, never hit, never bombing, every enemy destroyed,
// crossing y 384, cleared a little after the reference time: only the weapon, miss and kill titles.
StageStatistics played() {
    // The baseline sits between the limits on purpose. A clear time of 4000 is above the reference
    // 3600 but below three times it, 10800, so neither kFast nor kSlow is earned. The samples at
    // 300 and 400 lie on both sides of 384, which rules out kNeverLow and kStayedLow, and one
    // missed item keeps kCollector away.
    StageStatistics s(3600);
    s.countShot(shotkind::kNormal);
    s.sampleY(300 * 256);
    s.sampleY(400 * 256);
    s.clearTime = 4000;
    s.enemiesAppeared = 10;
    s.itemMiss = 1;
    return s;
}
} // namespace

// Each row changes the baseline and names the full set of expected bits, so a title that appears
// by mistake fails the row just as a missing one does.
TEST(StageStatistics, TitlesFromHowTheStageWasPlayed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; one with a
        // capture would not convert.
        void (*play)(StageStatistics&);
        StageTitleBits expected;
    };
    const StageTitleBits base = title::kNoSubWeapon | title::kNoMissNoBomb | title::kAllDestroyed;
    // The limits come in pairs of rows on either side. Grazes are measured against the reference
    // time, not the clear time: a fifth of 3600 is 720, so 721 earns kGrazer, though a fifth of
    // 4000 would be 800. For kSniper, 9 of 10 is enough and 89 of 100 is not, while a full score
    // also sets 10u << 28. With 10 enemies, 5 escapes still allow kCollector and 6 do not; with
    // none appeared it is withheld.
    const Case cases[] = {
        {"normal shot only", [](StageStatistics&) {}, base},
        {"no shot at all: no weapon title", [](StageStatistics& s) { s.normalUnused = 1; }, base & ~title::kNoSubWeapon},
        {"fire only with the normal shot", [](StageStatistics& s) { s.countShot(shotkind::kFire); },
         (base & ~title::kNoSubWeapon) | title::kFireOnly},
        {"wind by either fan", [](StageStatistics& s) { s.countShot(shotkind::kWindRight); },
         (base & ~title::kNoSubWeapon) | title::kWindOnly},
        {"lightning shot only", [](StageStatistics& s) { s.normalUnused = 1, s.countShot(shotkind::kLightning); },
         (base & ~title::kNoSubWeapon) | title::kLightningShotOnly},
        {"fire and lightning: none", [](StageStatistics& s) { s.countShot(shotkind::kFire), s.countShot(shotkind::kLightning); },
         base & ~title::kNoSubWeapon},
        {"blasts count as nothing", [](StageStatistics& s) { s.countShot(shotkind::kFireBlast); }, base},
        {"a miss with no bomb", [](StageStatistics& s) { s.noMiss = 0; }, base & ~title::kNoMissNoBomb},
        {"no miss but a bomb", [](StageStatistics& s) { s.noBomb = 0; }, (base & ~title::kNoMissNoBomb) | title::kNoMiss},
        {"an escape", [](StageStatistics& s) { s.enemiesEscaped = 1; }, base & ~title::kAllDestroyed},
        {"never below 384", [](StageStatistics& s) { s.pyMax = 383 * 256, s.pyMin = 100 * 256; }, base | title::kNeverLow},
        {"never sampled counts as above", [](StageStatistics& s) { s.pyMax = s.pyMin = -1; }, base | title::kNeverLow},
        {"always below 384", [](StageStatistics& s) { s.pyMax = 440 * 256, s.pyMin = 385 * 256; }, base | title::kStayedLow},
        {"exactly at 384 is neither", [](StageStatistics& s) { s.pyMax = s.pyMin = 384 * 256; }, base},
        {"clear at the reference time", [](StageStatistics& s) { s.clearTime = 3600; }, base | title::kFast},
        {"clear past three times", [](StageStatistics& s) { s.clearTime = 10801; }, base | title::kSlow},
        {"clear at three times is not slow", [](StageStatistics& s) { s.clearTime = 10800; }, base},
        {"grazes above a fifth", [](StageStatistics& s) { s.grazeFrames = 721; }, base | title::kGrazer},
        {"grazes at a fifth", [](StageStatistics& s) { s.grazeFrames = 720; }, base},
        {"9 hits of 10 shots", [](StageStatistics& s) { s.shots = 10, s.hits = 9; }, base | title::kSniper},
        {"10 of 10 shots", [](StageStatistics& s) { s.shots = 10, s.hits = 10; }, base | title::kSniper | (10u << 28)},
        {"more hits than shots", [](StageStatistics& s) { s.shots = 5, s.hits = 8; }, base | title::kSniper | (10u << 28)},
        {"89 %", [](StageStatistics& s) { s.shots = 100, s.hits = 89; }, base},
        {"items all taken, few escapes", [](StageStatistics& s) { s.itemMiss = 0, s.enemiesEscaped = 5; },
         (base & ~title::kAllDestroyed) | title::kCollector},
        {"items taken but 60 % escaped", [](StageStatistics& s) { s.itemMiss = 0, s.enemiesEscaped = 6; }, base & ~title::kAllDestroyed},
        {"no enemy appeared", [](StageStatistics& s) { s.itemMiss = 0, s.enemiesAppeared = 0; }, base},
    };
    for (const Case& c : cases) {
        // Every row starts from a new record, since the row's change and evaluateTitles itself
        // both write to it.
        StageStatistics s = played();
        c.play(s);
        EXPECT_EQ(s.evaluateTitles(), c.expected) << c.name;
    }
}

// Evaluation is not read-only: with 3 shots and 7 hits it lifts shots to 7, which caps the rate at
// 100 %. Code that reads shots afterwards sees the raised value.
TEST(StageStatistics, HitRateRaisesShotsToHits) {
    StageStatistics s(100);
    s.shots = 3;
    s.hits = 7;
    s.evaluateTitles();
    EXPECT_EQ(s.shots, 7u);
}

TEST(StageStatistics, CountsShotsHitsAndSamples) {
    StageStatistics s(100);
    // Seven kinds go in and five count: the normal shot, fire, both fans and lightning. The fire
    // blast and the unknown kind 9 leave shots alone.
    for (uint16_t kind : {shotkind::kNormal, shotkind::kFire, shotkind::kFireBlast, shotkind::kWindLeft, shotkind::kWindRight,
                          shotkind::kLightning, uint16_t{9}})
        s.countShot(kind);
    EXPECT_EQ(s.shots, 5u) << "blasts and unknown kinds count nothing";
    // The flags work in reverse, cleared by use, so a sum of zero means that all four weapons were
    // seen.
    EXPECT_EQ(s.normalUnused + s.fireUnused + s.windUnused + s.lightningUnused, 0);
    // Two lightning hits in a row score once, the blast adds nothing and the normal shot adds one,
    // which makes 2.
    s.countHit(shotkind::kLightning);
    s.countHit(shotkind::kLightning);
    s.countHit(shotkind::kFireBlast);
    s.countHit(shotkind::kNormal);
    EXPECT_EQ(s.hits, 2u) << "a beam scores one hit, a blast none";
    // Firing lightning again is what lets its next hit score; without this call the hit below
    // would leave the count at 2.
    s.countShot(shotkind::kLightning);
    s.countHit(shotkind::kLightning);
    EXPECT_EQ(s.hits, 3u) << "a new beam may score again";
    // The first sample must set both ends. After it, 200 moves only the minimum and 900 only the
    // maximum.
    s.sampleY(500);
    EXPECT_EQ(s.pyMax, 500);
    EXPECT_EQ(s.pyMin, 500);
    s.sampleY(200);
    s.sampleY(900);
    EXPECT_EQ(s.pyMax, 900);
    EXPECT_EQ(s.pyMin, 200);
}

TEST(Titles, NamesAndListOrder) {
    EXPECT_EQ(title::kCount, 17);
    EXPECT_EQ(title::kListOrder[15], title::kCollector);
    EXPECT_EQ(title::kListOrder[16], title::kSniper);
    // Walks the list so that a title added to the order without a name or a text is caught here.
    for (StageTitleBits bit : title::kListOrder) {
        ASSERT_NE(title::shortName(bit), nullptr) << bit;
        ASSERT_NE(title::longText(bit), nullptr) << bit;
    }
    // Bits outside the titles give null, so a caller has to test the result before using it as
    // text.
    EXPECT_EQ(title::shortName(0x8), nullptr);
    EXPECT_STREQ(title::shortName(title::kSniper), "    スナイパー");
    EXPECT_STREQ(title::longText(title::kNoMissNoBomb), "マイスター ： ノーミス・ノーボム");
}

TEST(Titles, WholeGameTitles) {
    struct Case {
        const char* name;
        StageTitleBits stages[6];
        bool noContinue;
        uint32_t expected;
    };
    const StageTitleBits fastSafe = title::kFast | title::kNoMiss;
    // kStarWitch needs every stage without a miss, and kNoMissNoBomb serves as well as kNoMiss, as
    // the sixth stage of the third row shows. kShootingStar needs kFast in all six. The two are
    // judged apart: the last row loses the first and keeps the second. The continue flag adds
    // kScholar whatever the stages hold.
    const Case cases[] = {
        {"nothing", {0, 0, 0, 0, 0, 0}, false, 0},
        {"no continue", {0, 0, 0, 0, 0, 0}, true, title::game::kScholar},
        {"all safe and fast", {fastSafe, fastSafe, fastSafe, fastSafe, fastSafe, title::kFast | title::kNoMissNoBomb}, false,
         title::game::kStarWitch | title::game::kShootingStar},
        {"one stage missed", {fastSafe, fastSafe, fastSafe, fastSafe, fastSafe, title::kFast}, true,
         title::game::kScholar | title::game::kShootingStar},
    };
    for (const Case& c : cases) EXPECT_EQ(title::game::evaluate(c.stages, c.noContinue), c.expected) << c.name;
    EXPECT_STREQ(title::game::name(title::game::kStarWitch), "小さな星降りの魔女");
    EXPECT_EQ(title::game::textLine(title::game::kScholar, 1), nullptr);
}

class StatisticsOverlay : public ::testing::Test {
protected:
    // The window and the device come before the text drawer, and TearDown releases in the opposite
    // order.
    void SetUp() override {
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"test", 640, 480, false});
        DeviceSettings s;
        s.fullscreen = 0;
        singleton<CDG>::replace(new CDG(s));
        singleton<CViewText>::replace(new CViewText());
        gpu = static_cast<host::HeadlessGpu*>(&host::gpu());
        // Forgets whatever was drawn during set-up, so that index 0 is the first draw of the test.
        gpu->clearRecord();
    }
    void TearDown() override {
        singleton<CViewText>::release();
        singleton<CDG>::release();
    }
    // Borrowed from the host, and a valid cast only because SetUp installs the headless mode.
    host::HeadlessGpu* gpu = nullptr;
};

TEST_F(StatisticsOverlay, RowsOfCountsThenTheFlagsStillSet) {
    StageStatistics s(3600);
    s.countShot(shotkind::kNormal);
    s.itemMiss = 1;
    s.drawDebug();
    // Eight labels with their values, then fire, wind, lightning, miss, bomb and item-miss.
    ASSERT_EQ(gpu->draws.size(), 16u + 6u);
    const ScreenVertex label = gpu->draws[0].vertex<ScreenVertex>(0);
    EXPECT_EQ(label.x, 10.0f);
    EXPECT_EQ(label.y, 260.0f);
    // Labels and values alternate, so draw 3 is the value of the second row, 20 below the first:
    // 260 + 20 = 280.
    const ScreenVertex value = gpu->draws[3].vertex<ScreenVertex>(0);
    EXPECT_EQ(value.x, 130.0f);
    EXPECT_EQ(value.y, 280.0f);
    // The eight rows fill indices 0 to 15, so the flags start at 16 and the last of the six is 21.
    EXPECT_EQ(gpu->draws[16].vertex<ScreenVertex>(0).x, 80.0f) << "fire, since the normal shot was used";
    EXPECT_EQ(gpu->draws[21].vertex<ScreenVertex>(0).y, 460.0f);
}
