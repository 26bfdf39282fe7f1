/*
 * Runs the time attack, replay and demo scenes frame by frame and checks how each starts, what it
 * records and which request it leaves with the spy manager. The scenes take their input from
 * shared state: the chosen stage in PlaySettings, the temporary records, or a demo file in dat. A
 * test therefore prepares what its scene needs before constructing it. Stage ends are forced by
 * changing the stage's state or script position, which spares playing it through.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "core/Settings.h"
#include "records/RecordDatabase.h"
#include "screens/DemoScene.h"
#include "screens/PlaySettings.h"
#include "screens/ReplayScene.h"
#include "screens/ReplayStage.h"
#include "screens/SceneId.h"
#include "screens/TimeAttackScene.h"

namespace {
using playtest::Playground;
using playtest::SpyManager;

// Looks the singleton up on each call, so it follows a replace() made by the test.
TemporaryRecordData& records() { return *singleton<TemporaryRecordData>::get(); }

// A stage-start status of its own and a few recorded words, as the viewer loads them.
smart_ptr<ReplayData> recordedReplay(uint16_t stage) {
    smart_ptr<ReplayData> replay(new ReplayData(nullptr));
    replay->status.stage = stage;
    // Lives, score and sub-weapon get distinctive values, so a test can tell a recorded status
    // from a default one.
    replay->status.lives.count = 5;
    replay->status.scoreCounter.score = 4242;
    replay->status.subWeapon = subweapon::kLightning;
    uint32_t* words = replay->input();
    // Even words are 0x4 and odd ones 0x108, which includes the START bit 0x100. Word 0 is then
    // set to 0x77, so the start of the recording can be recognised.
    for (uint32_t i = 0; i < 100; ++i) words[i] = (i & 1) ? 0x100u | 0x8u : 0x4u;
    words[0] = 0x77;
    return replay;
}
} // namespace

TEST(TimeAttackTest, OneStageWithOneBombAndNoContinue) {
    Playground play("time-attack");
    // Shared settings that outlast a scene, so they are set before this one is constructed.
    PlaySettings::stage = 4;
    PlaySettings::noContinue = 1;
    TimeAttackScene scene;
    play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kPlay);
    EXPECT_EQ(scene.status.stage, 4);
    EXPECT_EQ(scene.status.bombStock.count, 1u);
    EXPECT_EQ(scene.status.subWeapon, subweapon::kWind);
    EXPECT_EQ(scene.status.magicGauge.value, MagicGauge::kFull);
    EXPECT_EQ(scene.status.lives.count, playerstatus::initialLives());
    EXPECT_EQ(records().getReplayData(4)->played, 1);

    // Forces the end of the game. It takes three frames to leave: the first moves the scene to
    // kGameOver, the second brings up the prompt, and the third answers it with SUB-SHOT.
    scene.stage->state = Stage::kGameOver;
    play.frame(scene);
    EXPECT_EQ(scene.state, GameScene::kGameOver) << "no continue prompt";
    EXPECT_EQ(PlaySettings::noContinue, 1);
    play.frame(scene);
    ASSERT_NE(dynamic_cast<GameOverPrompt*>(scene.prompt.get()), nullptr);
    play.frame(scene, {playtest::kSubShotKey});
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestChange, SceneResult}));
    // The score record is already filled in when the result scene is requested.
    EXPECT_EQ(records().getScoreRecord()->valid, 1);
}

TEST(TimeAttackTest, AClearWaitsForAKeyThenOpensTheResult) {
    Playground play("time-attack-clear");
    PlaySettings::stage = 2;
    TimeAttackScene scene;
    play.frame(scene);
    // A position equal to the script's size means that the script has run out, so the stage
    // finishes by itself. The loop below gives it up to 400 frames and stops as soon as the scene
    // leaves kPlay.
    scene.stage->pc = static_cast<uint32_t>(scene.stage->script.size());
    for (int i = 0; i < 400 && scene.state == GameScene::kPlay; ++i) play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kCleared);
    EXPECT_EQ(records().getStageTimeRecord(2)->valid, 1);
    // Thirty frames without a key must not leave the scene; only the BOMB that follows does.
    play.frames(scene, 30);
    EXPECT_TRUE(play.manager->requests.empty());
    play.frame(scene, {playtest::kBombKey});
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestChange, SceneResult}));
}

TEST(ReplayStageTest, FeedsTheRecordedWordsThenZerosThenTheFirstWord) {
    Playground play("replay-words");
    PlayerStatus status;
    smart_ptr<ReplayData> replay = recordedReplay(1);
    ReplayStage stage(replay, status);
    // Words 0 to 99 are recorded and the rest of the buffer is 0. Frame kLength wraps round to
    // word 0, which gives 0x77 again.
    struct Case {
        uint32_t frame;
        uint32_t word;
    } cases[] = {{0, 0x77}, {1, 0x108}, {2, 0x4}, {99, 0x108}, {100, 0}, {ReplayData::kLength - 1, 0}, {ReplayData::kLength, 0x77}};
    // Counts the getInput() calls made so far. The stage moves on one word per call and cannot go
    // back, so frame n needs n + 1 calls in total and the cases must be in ascending order.
    uint32_t at = 0;
    for (const Case& c : cases) {
        // A value that no case expects, so a getInput() that wrote nothing would be noticed.
        uint32_t word = 0xdead;
        while (at <= c.frame) {
            stage.getInput(&word);
            ++at;
        }
        EXPECT_EQ(word, c.word) << "frame " << c.frame;
    }
}

TEST(ReplaySceneTest, PlaysFromTheRecordedStatusAndPausesOnlyOnTheLiveStart) {
    Playground play("replay-scene");
    PlaySettings::stage = 3;
    // Must come before the scene is constructed, because its constructor already takes the status
    // from these records. The recording's stage also has to match PlaySettings::stage, or the
    // scene goes back without playing.
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData(recordedReplay(3)));
    ReplayScene scene;
    EXPECT_EQ(scene.status.stage, 3);
    EXPECT_EQ(scene.status.scoreCounter.score, 4242u);
    play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kPlay);
    EXPECT_EQ(scene.status.subWeapon, subweapon::kLightning);
    // Every odd recorded word holds START, so several of them pass in these 20 frames.
    play.frames(scene, 20);
    EXPECT_EQ(scene.state, GameScene::kPlay) << "the recorded STARTs do not pause";

    play.frame(scene, {playtest::kStartKey});
    EXPECT_EQ(scene.state, GameScene::kPause);
    // An idle frame gets past the menu's opening lock, which would swallow the DOWN. DOWN then
    // selects Retire and START confirms it.
    play.frame(scene);
    play.frame(scene, {playtest::kDownKey});
    play.frame(scene, {playtest::kStartKey});
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturn, -1})) << "Retire goes back to the viewer";
    EXPECT_EQ(records().getReplayData(3)->played, 0) << "watching writes nothing";
}

TEST(ReplaySceneTest, AGameOverReturnsAtOnceAndAClearAfter121Frames) {
    Playground play("replay-ends");
    PlaySettings::stage = 1;
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData(recordedReplay(1)));
    {
        ReplayScene scene;
        play.frame(scene);
        // The first frame only changes the state; the request comes with the second, and no prompt
        // is made in between.
        scene.stage->state = Stage::kGameOver;
        play.frame(scene);
        EXPECT_TRUE(play.manager->requests.empty());
        EXPECT_TRUE(scene.prompt.isNull());
        play.frame(scene);
        ASSERT_EQ(play.manager->requests.size(), 1u) << "the frame after, without a prompt";
        EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturn, -1}));
    }
    // The manager is shared by both scenes, so the first one's request is removed before the
    // second one's are counted.
    play.manager->requests.clear();
    {
        ReplayScene scene;
        play.frame(scene);
        scene.stage->pc = static_cast<uint32_t>(scene.stage->script.size());
        for (int i = 0; i < 400 && scene.state == GameScene::kPlay; ++i) play.frame(scene);
        ASSERT_EQ(scene.state, GameScene::kCleared);
        EXPECT_EQ(records().getReplayData(1)->stageCleared, 0) << "a replayed clear stores nothing";
        // After 120 frames there is still no request; the next frame makes it and also releases
        // the stage.
        play.frames(scene, 120);
        EXPECT_TRUE(play.manager->requests.empty());
        play.frame(scene);
        ASSERT_EQ(play.manager->requests.size(), 1u);
        EXPECT_TRUE(scene.stage.isNull());
    }
}

TEST(ReplaySceneTest, WithoutAReplayToWatchItGoesBack) {
    Playground play("replay-none");
    PlaySettings::stage = 2;
    // The only recording is for stage 5 while stage 2 is chosen, so there is nothing to play.
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData(recordedReplay(5)));
    ReplayScene scene;
    play.frame(scene);
    EXPECT_TRUE(scene.stage.isNull());
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturn, -1}));
}

TEST(DemoSceneTest, EndsAfter1800FramesAndTheFade) {
    Playground play("demo-length");
    DemoScene scene;
    int frames = 0;
    // The limit of 3000 lies well above the expected 1861 frames and ends the loop if the demo
    // never leaves.
    while (play.manager->requests.empty() && frames < 3000) {
        play.frame(scene);
        ++frames;
    }
    EXPECT_EQ(frames, 1 + 1800 + 60) << "the first frame builds the stage";
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturnTo, SceneTitle}));
}

TEST(DemoSceneTest, ShotBombOrStartEndsTheDemo) {
    Playground play("demo-keys");
    struct Case {
        const char* name;
        uint8_t key;
        bool ends;
    } cases[] = {
        {"SHOT", playtest::kShotKey, true},   {"BOMB", playtest::kBombKey, true},
        {"START", playtest::kStartKey, true}, {"SUB-SHOT", playtest::kSubShotKey, false},
        {"a direction", playtest::kUpKey, false},
    };
    for (const Case& c : cases) {
        // Requests of the previous case would otherwise make a key that does nothing seem to end
        // the demo.
        play.manager->requests.clear();
        DemoScene scene;
        play.frames(scene, 10);
        play.frame(scene, {c.key});
        EXPECT_EQ(!play.manager->requests.empty(), c.ends) << c.name;
    }
}

TEST(DemoSceneTest, PlaysTheFirstStageOfTheDemoFileWithTheOptionsLives) {
    Playground play("demo-file", true);
    // The test writes its own demo.dat, so it works on a copy: through the usual directory link
    // the write would land in the game's data. The target is relative because the Playground has
    // made its directory the current one.
    std::filesystem::copy(std::filesystem::path(QS_GAME_DIR) / "dat", "dat",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    smart_ptr<ReplayData> replay = recordedReplay(1);
    // The file now says 1 life and a score of 4242; the scene must show neither, taking only the
    // input words from the recording.
    replay->status.lives.count = 1;
    testsupport::writeFile("dat/demo.dat", replay->fileBytes());
    DemoScene scene;
    play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kPlay);
    EXPECT_EQ(scene.status.lives.count, playerstatus::initialLives()) << "not the recorded count";
    EXPECT_EQ(scene.status.scoreCounter.score, 0u);
    EXPECT_EQ(records().getReplayData(1)->inputAt(0), 0x77u);

    // A damaged file plays no input, from the defaults.
    testsupport::writeFile("dat/demo.dat", "KVR");
    DemoScene damaged;
    play.frame(damaged);
    ASSERT_EQ(damaged.state, GameScene::kPlay);
    EXPECT_EQ(records().getReplayData(1)->inputAt(0), 0u);
}

TEST(DemoSceneTest, ADemoFileOfAnotherStageGoesBackToTheTitle) {
    Playground play("demo-other-stage", true);
    // The demo file is all that this dat holds, with no stage script; the scene turns back before
    // it builds a stage.
    testsupport::writeFile("dat/demo.dat", recordedReplay(3)->fileBytes());
    DemoScene scene;
    play.frame(scene);
    EXPECT_TRUE(scene.stage.isNull()) << "the demo plays stage 1 only";
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturnTo, SceneTitle}));
}
