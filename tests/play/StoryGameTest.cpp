/*
 * Drives the story game scene frame by frame through pausing, retiring, continuing, game over and
 * six stage clears. Slow events are forced by writing to the stage, either its script position or
 * its state, and the scene then reacts in its own updates. Results are read from the scene, from
 * the shared record singletons and from the scene changes that the spy manager collects. A state
 * change and the menu that belongs to it come on separate frames, so the number of frames between
 * steps matters.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "records/RecordDatabase.h"
#include "screens/NormalGameScene.h"
#include "screens/PlaySettings.h"
#include "screens/RecordingStage.h"
#include "screens/SceneId.h"

namespace {
using playtest::Playground;
using playtest::SpyManager;
using Gpu = host::HeadlessGpu;

TemporaryRecordData& records() { return *singleton<TemporaryRecordData>::get(); }

// Ends the stage script now: the clear countdown starts with the next update.
void finishScript(GameScene& scene) { scene.stage->pc = static_cast<uint32_t>(scene.stage->script.size()); }

// Plays until the stage reports its clear (the countdown of 240 frames).
void clearStage(Playground& play, GameScene& scene) {
    finishScript(scene);
    // The limit of 400 leaves room for the 240-frame countdown, yet a stage that never clears ends
    // in a failed assertion instead of an endless loop.
    for (int i = 0; i < 400 && scene.state == GameScene::kPlay; ++i) play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kCleared);
}

// Does nothing on update, so draw() can be tested on a scene that is still as constructed and has
// no stage.
class IdleScene : public GameScene {
public:
    void update() override {}
};
} // namespace

TEST(GameSceneTest, BeforeTheFirstStageOnlyTheSideFrameAndTheFadeShow) {
    Playground play("idle");
    IdleScene scene;
    play.gpu().clearRecord();
    scene.draw();
    const std::vector<Gpu::Draw>& draws = play.gpu().draws;
    ASSERT_EQ(draws.size(), 4u) << "two panels, then the fade twice (before and after the title card)";
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(0).x, -1.0f);
    EXPECT_EQ(draws[1].vertex<ScreenVertex>(0).x, 410.0f);
    EXPECT_EQ(draws[2].vertex<ScreenVertex>(0).diffuse, 0xff000000u) << "the fade-in starts fully black";
    for (const Gpu::Draw& d : draws) EXPECT_EQ(d.fvf, host::fvf::Screen);
    EXPECT_EQ(play.gpu().state.view.m[3][2], 100.0f) << "the view looks down from y 100";
}

TEST(StoryGameTest, StartPausesAfterTheRecordedFrameAndResumes) {
    Playground play("pause-resume");
    NormalGameScene scene;
    // The first update creates stage 1 and enters kPlay; the other story tests begin with the same
    // step.
    play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kPlay);
    ASSERT_FALSE(scene.stage.isNull());
    EXPECT_EQ(scene.status.stage, 1);
    EXPECT_EQ(records().getReplayData(1)->played, 1);
    EXPECT_EQ(records().getReplayData(1)->notSavable, 0);

    play.frames(scene, 5);
    play.frame(scene, {playtest::kStartKey, playtest::kShotKey});
    EXPECT_EQ(scene.state, GameScene::kPause);
    // The scene holds its stage through a base pointer, and the recorder is reachable only from
    // the recording type.
    auto* recording = dynamic_cast<RecordingStage*>(scene.stage.get());
    ASSERT_NE(recording, nullptr);
    // The recorder's frame counts the words written so far, so the newest word is at frame - 1.
    // Expected is 0x100 for START joined with 0x10 for the held SHOT.
    const uint32_t last = records().getReplayData(1)->inputAt(recording->recorder->frame - 1);
    EXPECT_EQ(last, 0x110u) << "the frame that carried START is already recorded, with the held SHOT";
    EXPECT_TRUE(scene.prompt.isNull()) << "the menu opens on the next frame";

    // Reference count for the pause: it must not move while the menu is open and must grow by one
    // after play resumes.
    const uint32_t recorded = recording->recorder->frame;
    play.frame(scene);
    EXPECT_NE(dynamic_cast<PauseMenu*>(scene.prompt.get()), nullptr);
    EXPECT_EQ(recording->recorder->frame, recorded) << "a paused stage records nothing";
    // The sheet count below holds for the intro only, so the pause has to fall inside it.
    EXPECT_LT(scene.frame, GameScene::kIntroFrames);

    // Paused during the intro: the sheet still shows behind the menu, then the menu.
    play.gpu().clearRecord();
    scene.draw();
    const std::vector<Gpu::Draw>& draws = play.gpu().draws;
    size_t sheet = 0, lastSheet = 0;
    // Sheet pieces are picked out by their form: textured buffer draws in world format with at
    // most 6 vertices. The index of the last one shows what is drawn after it.
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].fromBuffer && draws[i].texture && draws[i].fvf == host::fvf::World && draws[i].vertexCount <= 6) {
            ++sheet;
            lastSheet = i;
        }
    EXPECT_EQ(sheet, 10u);
    // The difference includes the last sheet piece itself, so more than 3 means at least three
    // later draws.
    EXPECT_GT(draws.size() - lastSheet, 3u) << "the title card, fade and the menu come after the sheet";

    // START returns to kPlay at once, but the menu object is released one frame later. Only one of
    // these two frames is recorded.
    play.frame(scene, {playtest::kStartKey});
    EXPECT_EQ(scene.state, GameScene::kPlay);
    play.frame(scene);
    EXPECT_TRUE(scene.prompt.isNull()) << "play releases the menu";
    EXPECT_EQ(recording->recorder->frame, recorded + 1);
    EXPECT_TRUE(play.manager->requests.empty());
}

TEST(StoryGameTest, RetiringLeavesNoRecords) {
    Playground play("retire");
    NormalGameScene scene;
    play.frame(scene);
    play.frame(scene, {playtest::kStartKey});
    play.frame(scene);
    // Moves the choice off resume. The choice survives the waiting frames below, so DOWN is not
    // pressed again.
    play.frame(scene, {playtest::kDownKey});
    // Too early: the menu has been open for just a few frames, so this press must be ignored.
    play.frame(scene, {playtest::kShotKey});
    EXPECT_TRUE(singleton<TemporaryRecordData>::exists()) << "SHOT confirms only after frame 30";
    play.frames(scene, 30);
    play.frame(scene, {playtest::kShotKey});
    EXPECT_FALSE(singleton<TemporaryRecordData>::exists());
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturnTo, SceneTitle}));
}

TEST(StoryGameTest, ContinuesThenGameOverGoesToTheResult) {
    Playground play("continues");
    NormalGameScene scene;
    play.frame(scene);
    for (uint16_t left = 3; left > 0; --left) {
        // Forces the loss directly. The next frame turns it into kContinue, and the one after that
        // opens the prompt.
        scene.stage->state = Stage::kGameOver;
        play.frame(scene);
        ASSERT_EQ(scene.state, GameScene::kContinue);
        play.frame(scene);
        EXPECT_EQ(PlaySettings::noContinue, 0);
        auto* prompt = dynamic_cast<ContinuePrompt*>(scene.prompt.get());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->continues, left) << "the prompt shows the continues left before this one";
        // A non-zero score makes the reset by the continue visible.
        scene.status.scoreCounter.score = 1234;
        play.frame(scene, {playtest::kShotKey});
        EXPECT_EQ(scene.state, GameScene::kPlay);
        EXPECT_EQ(scene.continues, left - 1);
        EXPECT_EQ(scene.status.scoreCounter.score, 0u) << "a continue starts the score again";
        EXPECT_EQ(records().getReplayData(1)->notSavable, 1) << "a continued stage cannot be saved";
        play.frame(scene);
    }
    // Set after the last continue, so nothing resets it before it reaches the score record.
    scene.status.scoreCounter.score = 777;
    scene.status.rate.maxRate = 130;
    scene.stage->state = Stage::kGameOver;
    // With no continues left the scene needs two frames to settle in kGameOver and a third to show
    // the notice.
    play.frame(scene);
    play.frame(scene);
    EXPECT_EQ(scene.state, GameScene::kGameOver) << "no continue left";
    play.frame(scene);
    ASSERT_NE(dynamic_cast<GameOverPrompt*>(scene.prompt.get()), nullptr);
    EXPECT_TRUE(play.manager->requests.empty());
    // Only a key press leaves the notice; until then no scene change is requested.
    play.frame(scene, {playtest::kBombKey});
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestChange, SceneResult}));
    const ScoreRecord& score = *records().getScoreRecord();
    EXPECT_EQ(score.valid, 1);
    EXPECT_EQ(score.score, 777u);
    EXPECT_EQ(score.maxRate, 3u) << "(130 >> 6) + 1";
}

TEST(StoryGameTest, GivingUpShowsTheGameOverNotice) {
    Playground play("give-up");
    NormalGameScene scene;
    play.frame(scene);
    scene.stage->state = Stage::kGameOver;
    play.frame(scene);
    play.frame(scene);
    play.frame(scene);
    // SHOT alone would take the continue, as in the test above. UP first moves to the other
    // choice, and the count therefore stays at 3.
    play.frame(scene, {playtest::kUpKey});
    play.frame(scene, {playtest::kShotKey});
    EXPECT_EQ(scene.state, GameScene::kGameOver);
    EXPECT_NE(dynamic_cast<GameOverPrompt*>(scene.prompt.get()), nullptr);
    EXPECT_EQ(scene.continues, 3);
    EXPECT_EQ(PlaySettings::noContinue, 0) << "cleared even though no continue was taken";
}

TEST(StoryGameTest, SixClearsEarnTheWholeGameTitlesAndTheEnding) {
    Playground play("six-stages");
    NormalGameScene scene;
    play.frame(scene);
    TitleData& titles = *singleton<RecordDatabase>::get()->getTitleData();
    // Record getters take the stage as 1 to 6, while the user record's array starts at 0, hence
    // stage - 1.
    for (uint16_t stage = 1; stage <= 6; ++stage) {
        ASSERT_EQ(scene.status.stage, stage);
        ASSERT_EQ(scene.title.frame, 0u) << "the title card restarts with each stage";
        clearStage(play, scene);
        const StageTimeRecord& time = *records().getStageTimeRecord(stage);
        EXPECT_EQ(time.valid, 1) << "stage " << stage;
        EXPECT_EQ(time.time, scene.stage->stageFrames) << "stage " << stage;
        EXPECT_EQ(records().getReplayData(stage)->stageCleared, 1);
        EXPECT_EQ(records().getUserRecord()->stages[stage - 1].titleBits, scene.stage->titleBits);
        // As if every stage went without a miss and beat its reference time.
        records().getUserRecord()->stages[stage - 1].titleBits |= 0x200 | 0x2000;
        play.frames(scene, 3);
        EXPECT_EQ(scene.state, GameScene::kCleared) << "the clear waits for a key";
        play.frame(scene, {playtest::kSwapKey});
    }
    EXPECT_EQ(scene.endingFade, 1);
    EXPECT_EQ(PlaySettings::allNoMiss, 1);
    EXPECT_EQ(PlaySettings::allSpeedStar, 1);
    // 7 is 1 | 2 | 4, the three lowest common title bits.
    EXPECT_EQ(titles.getCommonBits(), 7u);
    EXPECT_EQ(records().getScoreRecord()->valid, 1);
    // 59 frames stop one short of the end of the fade. START and SHOT take turns, so fresh presses
    // keep arriving and must neither clear the stage again nor request a scene early.
    for (int i = 0; i < 59; ++i) play.frame(scene, {i % 2 ? playtest::kShotKey : playtest::kStartKey});
    EXPECT_EQ(scene.status.stage, 7) << "keys during the fade do not restart it";
    EXPECT_EQ(titles.getCommonBits(), 7u);
    EXPECT_TRUE(play.manager->requests.empty());
    play.frame(scene);
    ASSERT_EQ(play.manager->requests.size(), 1u) << "the ending once the 60-frame fade has finished";
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestChange, SceneEnding}));
    EXPECT_TRUE(scene.stage.isNull());
}
