// Rules of the frame that involve the stage's neighbours: dialogue events, idle input drawing the
// items in, the clear's rank search in the records, and the sound set-up of the last stage.
#include <gtest/gtest.h>

#include "host/Audio.h"
#include "host/Host.h"
#include "platform/Sound.h"

#include "core/Singleton.h"
#include "platform/SoundEffectTable.h"
#include "records/RecordDatabase.h"
#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

// Positions are fixed point with 8 fractional bits, so px(195) is 49920.
constexpr int32_t px(int32_t v) { return v * 256; }

TEST(StageFrame, AnEventClearsBulletsPausesTheScriptAndEndsWithTheBossBody) {
    Playground play("event");
    // The path is relative, so the file lands in the directory the Playground has just entered;
    // declaring the Playground later would write it elsewhere.
    testsupport::writeFile("dat/ev01.ev", "first page\n#wait\nsecond page\n");
    PlayerStatus status;
    TestStage stage(&status);
    stage.addBoss(BossSpawn{0, px(195), px(100)});
    stage.update(); // the boss takes its first body
    ASSERT_NE(stage.bosses.head->body, nullptr);
    // This bullet and the item below are there for the event's start to act on: the bullet must
    // vanish and the item must begin homing.
    BulletSpawn b;
    b.type = 50;
    b.x = px(100);
    b.y = px(100);
    stage.addBullet(b);
    stage.addItem(ItemSpawn{0, px(100), px(50)});
    stage.update();
    ASSERT_FALSE(stage.eventRunning());
    stage.update(); // the script's wait of two frames runs out and the event starts
    ASSERT_TRUE(stage.eventRunning());
    EXPECT_EQ(stage.bullets.count, 0u);
    EXPECT_EQ(stage.items.head->homing, 1);
    const uint32_t frozen = stage.stageFrames;
    // SHOT pressed and let go pages through; the last press slides the window out.
    stage.words = std::vector<uint32_t>(stage.frame, 0);
    // getInput reads words by its running frame count, so the zeros put in for frames already
    // played make the first press fall on the next frame read.
    for (int k = 0; k < 6; ++k) {
        stage.words.push_back(0x10);
        stage.words.push_back(0);
    }
    stage.words.insert(stage.words.end(), 80, 0);
    const uint32_t escapedBefore = stage.statistics->enemiesEscaped;
    int frames = 0;
    // The cap of 200 keeps a dialogue that never closes from hanging the test; the assertion after
    // the loop then reports it.
    while (stage.eventRunning() && frames < 200) {
        stage.update();
        ++frames;
        // The update that ends the event leaves this check out, since from then on stage time and
        // the script may move again.
        if (stage.eventRunning()) {
            EXPECT_EQ(stage.stageFrames, frozen) << "stage time stands still during a dialogue";
            EXPECT_EQ(stage.vars[0], 0) << "the script waits for the dialogue";
        }
    }
    ASSERT_FALSE(stage.eventRunning());
    EXPECT_EQ(stage.bosses.head->body, nullptr) << "the placeholder body goes when the event ends";
    EXPECT_EQ(stage.statistics->enemiesEscaped, escapedBefore) << "no escape while a boss lives";
    // The script and the boss need one more update after the event: the body is still null above
    // and present again below.
    stage.update();
    EXPECT_EQ(stage.vars[0], 1) << "the script goes on after the event statement";
    EXPECT_NE(stage.bosses.head->body, nullptr) << "the boss spawned its next body";
}

TEST(StageFrame, IdleInputDrawsTheItemsInFromThe31stFrame) {
    struct Case {
        const char* name;
        uint32_t word;
        bool homes;
    };
    const Case cases[] = {{"no input", 0, true}, {"swap and start only", 0x180, true}, {"shot held", 0x10, false}};
    for (const Case& c : cases) {
        Playground play("idle");
        PlayerStatus status;
        // Forty words outlast the 31 updates, so the input never falls back to the 0 that getInput
        // gives past the end.
        TestStage stage(&status, std::vector<uint32_t>(40, c.word));
        for (int f = 0; f < 30; ++f) stage.update();
        // The item joins after 30 updates, so the single update that follows is the 31st and
        // decides alone whether it homes.
        stage.addItem(ItemSpawn{0, px(195), px(100)});
        stage.update();
        ASSERT_EQ(stage.items.count, 1u) << c.name;
        EXPECT_EQ(stage.items.head->homing != 0, c.homes) << c.name;
    }
}

TEST(StageFrame, TheClearFindsTheRankOfARecordingStage) {
    struct Case {
        const char* name;
        int32_t slot;
        uint8_t notSavable;
        int32_t expected;
    };
    // A slot of -1 asks for the search and becomes 0 here, unless the replay can't be saved; -2
    // stays as it is.
    const Case cases[] = {
        {"recording, savable", -1, 0, 0},
        {"recording, replay overflowed", -1, 1, -1},
        {"replay", -2, 0, -2},
    };
    for (const Case& c : cases) {
        Playground play("idle");
        // Each case gets a new record object and releases it at the end, so a notSavable of 1
        // can't leak into the next case.
        singleton<TemporaryRecordData>::replace(new TemporaryRecordData);
        singleton<TemporaryRecordData>::get()->getReplayData(1)->notSavable = c.notSavable;
        PlayerStatus status;
        struct Recording : TestStage {
            // TestStage hands -2 to Stage in every case, so the slot is overwritten once the base
            // constructors are done.
            Recording(PlayerStatus* s, int32_t slot) : TestStage(s) { rankSlot = slot; }
        } stage(&status, c.slot);
        stage.stageFrames = 1000;
        stage.beginClear();
        EXPECT_EQ(stage.rankSlot, c.expected) << c.name;
        EXPECT_EQ(stage.state, Stage::kCleared) << c.name;
        singleton<TemporaryRecordData>::release();
    }
}

TEST(StageFrame, TheLastStagePutsEveryEffectOnTheReverbPath) {
    Playground play("idle");
    // The fixture's first script doubles as that of stage 6, which must exist before the stage is
    // built.
    std::filesystem::copy_file("dat/00001.kvs", "dat/00006.kvs");
    PlayerStatus status;
    status.stage = 6;
    {
        // The inner block destroys the stage before the checks below, which look at what its
        // release leaves behind.
        TestStage stage(&status);
        EXPECT_TRUE(singleton<CSoundEffectTable>::get()->forcePath2);
    }
    EXPECT_FALSE(singleton<CSoundEffectTable>::get()->forcePath2);
    EXPECT_EQ(host::audio().status().effects, host::BusEffects::ReverbEcho);
    status.stage = 1;
    {
        TestStage stage(&status);
        EXPECT_FALSE(singleton<CSoundEffectTable>::get()->forcePath2);
        singleton<CSound>::get()->setEffectReverb(); // whatever the path holds, any release resets it
    }
    EXPECT_EQ(host::audio().status().effects, host::BusEffects::ReverbEcho);
}

} // namespace
