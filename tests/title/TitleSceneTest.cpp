// The title menu driven as the game drives it: keys into the headless input, the scene manager's
// frame, and what the scene asked of the manager, the sound-effect table, the music and the device.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Input.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/PlaySettings.h"
#include "screens/SceneId.h"
#include "screens/TitleScene.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

// DirectInput key codes.
constexpr uint8_t keyEscape = 0x01, keyReturn = 0x1C, keyS = 0x1F, keyD = 0x20, keyF = 0x21, keyJ = 0x24,
                  keyK = 0x25, keyUpArrow = 0xC8, keyDownArrow = 0xD0;

// Kept as plain numbers because Frame::effects holds indexes into the sound-effect table, and the
// expectations compare whole vectors of them.
constexpr uint32_t select3 = static_cast<uint32_t>(SoundEffectId::Select3);
constexpr uint32_t define4 = static_cast<uint32_t>(SoundEffectId::Define4);
constexpr uint32_t define6 = static_cast<uint32_t>(SoundEffectId::Define6);

// A cast to a reference throws std::bad_cast when the installed device is not the headless one, so
// both helpers may be used only after SetUp has called host::install.
host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }
host::HeadlessInput& keys() { return dynamic_cast<host::HeadlessInput&>(host::input()); }

// What one pass of frame() produced. The three values are taken at different moments of the pass,
// so together they show what the scene did before the manager acted on its request.
struct Frame {
    bool applied = false;
    std::vector<uint32_t> effects; // sound effects requested during the update
    size_t musicQueued = 0;        // music still queued after the update
};

// Each test gets its own working directory, headless host, services and scene manager. The
// pictures and the music are found through relative paths, so the working directory decides
// whether a title opens with or without its data.
class TitleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshDir("title");
        fs::current_path(dir);
        std::error_code ignored;
        // The links make the game's data visible in the fresh directory. The overload with an
        // error code does not throw, and its result is dropped, so a failure here shows up only
        // later, in the expectations about textures and music.
        for (const char* sub : {"img", "snd", "bgm"}) fs::create_directory_symlink(fs::path(QS_GAME_DIR) / sub, sub, ignored);
        host::install(host::Mode::Headless);
        createServices(AppArguments{});
        manager = std::make_unique<SceneManager>();
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp: the manager owns the scenes, and it goes while the
        // services still exist. The working directory belongs to the whole process, so it is put
        // back for whatever runs next.
        manager.reset();
        deleteServices();
        fs::current_path(testsupport::runDir());
    }

    // The logo hands over to the title, as it does at start-up.
    TitleScene& openTitle() {
        // changeScene only files the request; the title is on the stack after applyRequest, which
        // is why top() comes last. The returned reference belongs to the manager and is good only
        // as long as the title's entry keeps its scene.
        manager->poll();
        manager->changeScene(SceneTitle);
        manager->applyRequest();
        return top();
    }
    TitleScene& top() {
        // The cast yields null when another scene is on top, and the exception then fails the test
        // instead of letting it go on with a bad pointer. The stack must not be empty, since
        // back() has no answer for that.
        auto* title = dynamic_cast<TitleScene*>(manager->getSceneStack().back().scene.raw());
        if (!title) throw std::runtime_error("the title is not on top");
        return *title;
    }
    // One pass of the frame loop. The manager's update is spelt out so that the effects the scene
    // requested can be read before the table starts them.
    Frame frame() {
        Frame f;
        manager->poll();
        // The raw input is polled first, then the controller is updated from it, and only then
        // does the scene update, so a key pressed before frame() is seen by the scene in that same
        // frame.
        CInput* input = singleton<CInput>::get();
        input->poll();
        input->getControler()->update();
        manager->getSceneStack().back().scene->update();
        CSoundEffectTable* table = singleton<CSoundEffectTable>::get();
        // Collected by ascending id and at most once per id, so a vector with one element also
        // proves that nothing else was requested in this frame.
        for (uint32_t id = 0; id < soundEffectCount; ++id)
            if (table->entry(id).requested) f.effects.push_back(id);
        table->update();
        // Read before applyRequest: a zero here means that the scene had stopped the music by
        // itself, not that the change of scene did it.
        f.musicQueued = host::audio().status().musicQueued;
        f.applied = manager->applyRequest();
        return f;
    }
    // Runs frames until a request is applied; the number of frames, or -1.
    int framesUntilRequest(int limit) {
        // Counts from 1 and includes the frame in which the request is applied, so a request in
        // the very next frame gives 1.
        for (int i = 1; i <= limit; ++i)
            if (frame().applied) return i;
        return -1;
    }
    // Past the fade-in, the first frame the menu reads its input.
    void settle() {
        // The fade-in counts down from 60, and the menu's handler first runs in the frame of the
        // last step. After 59 frames the next one is therefore the 60th, the first in which a key
        // counts.
        for (int i = 0; i < 59; ++i) frame();
    }
    // A key down for one frame, then up for one.
    Frame tap(uint8_t key) {
        // The result describes the frame with the key down; the frame after the release is run but
        // not reported. The scene is thus already one frame further on when tap returns, which the
        // frame counts and positions in the tests allow for.
        keys().press(key);
        Frame f = frame();
        keys().releaseKey(key);
        frame();
        return f;
    }
    // Stages count from 1 and times are in frames, 60 to the second. The title's constructor
    // builds its record lines from these entries, so the times have to be set before a title is
    // opened.
    static void setBestTime(int stage, uint32_t time) {
        singleton<RecordDatabase>::get()->getStageTable(static_cast<uint16_t>(stage))->select(0)->time = time;
    }

    fs::path dir;
    std::unique_ptr<SceneManager> manager;
};

TEST_F(TitleSceneTest, OpensWithWhiteFadeMusicAndAFreshMenu) {
    // Values that differ from the expected ones are put in first; without them the checks below
    // would pass even if opening the title reset nothing.
    PlaySettings::stage = 4;
    PlaySettings::noContinue = 0;
    singleton<CSound>::get()->setBgmVolume(-3000);
    TitleScene& title = openTitle();

    EXPECT_EQ(PlaySettings::stage, 1) << "the play settings are reset";
    EXPECT_EQ(PlaySettings::noContinue, 1);
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xffffffffu);
    EXPECT_EQ(title.fade.direction, 0u);
    EXPECT_EQ(title.fade.counter, 60);
    EXPECT_EQ(title.fade.mode, 2u) << "from white";
    const host::Audio::Status music = host::audio().status();
    EXPECT_EQ(music.musicQueued, 2u) << "intro, then the loop";
    EXPECT_EQ(music.musicVolume, 0);
    const int32_t targets[6] = {SceneNormalGame, SceneTimeAttack, SceneHistory, SceneMusicRoom, SceneOption, SceneExit};
    // The staggering, worked out for the last item: main item 5 has delay -25 and starts at x
    // -200, while stage item 5 starts at x -400. Main items start nearer to the screen from top to
    // bottom, stage items farther away.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(title.mainItems[i].target, targets[i]);
        EXPECT_EQ(title.mainItems[i].delay, -5 * i);
        EXPECT_FLOAT_EQ(title.mainItems[i].x, -300.0f + 20.0f * i);
        EXPECT_FLOAT_EQ(title.stageItems[i].x, -300.0f - 20.0f * i);
        EXPECT_FLOAT_EQ(title.stageItems[i].targetX, 50.0f);
    }
    EXPECT_TRUE(title.picture.raw()->texture && title.logo.raw()->texture && title.bars.raw()->texture)
        << "the three pictures load from ./img";
}

TEST_F(TitleSceneTest, MissingPicturesAndMusicLeaveAWorkingMenu) {
    const fs::path bare = testsupport::freshDir("title-bare");
    // The directory has to change before the title opens, because the pictures are loaded from the
    // working directory at that moment. Nothing is linked into this one.
    fs::current_path(bare);
    TitleScene& title = openTitle();
    EXPECT_EQ(title.picture.raw()->texture, nullptr);
    EXPECT_EQ(host::audio().status().musicQueued, 0u);
    gpu().clearRecord();
    title.draw();
    size_t untextured = 0;
    for (const auto& d : gpu().draws) untextured += d.texture == nullptr ? 1 : 0;
    EXPECT_GE(untextured, 8u) << "picture, logo and bars still drawn, as plain quads";
    settle();
    tap(keyDownArrow);
    tap(keyDownArrow);
    tap(keyF);
    // Two steps down select item 2, the records viewer. The second frame of the deciding tap was
    // the first of the fade's 60 steps, so 59 remain.
    EXPECT_EQ(framesUntilRequest(100), 59);
    EXPECT_EQ(manager->getSceneStack().back().id, SceneHistory);
    fs::current_path(dir);
}

TEST_F(TitleSceneTest, HeldDirectionsRepeatEverySixteenthFrame) {
    struct Case {
        const char* name;
        uint8_t key;
        bool rebindDown; // DOWN of the controller bound to J, apart from the arrow key
        int step;        // cursor change per move
    } cases[] = {
        {"down arrow", keyDownArrow, true, 1},
        {"DOWN binding", keyJ, true, 1},
        {"up arrow", keyUpArrow, false, 5},
    };
    // Where DOWN is moved to J, the arrow can move the cursor only as a raw key and J only through
    // the binding, so the two ways are tested apart. Moving up is written as +5 modulo 6: from
    // item 0 it leads to item 5.
    for (const Case& c : cases) {
        TitleScene& title = openTitle();
        if (c.rebindDown) singleton<CInput>::get()->getControler()->setKey(VK_DOWN, InputCode{255, keyJ});
        settle();
        keys().press(c.key);
        std::vector<int> moves;
        int cursor = title.cursor;
        // The cursor is compared after each frame and the numbers of the frames that moved it are
        // kept. A held key moves it in frame 1 and then every 16 frames, so 40 frames hold the
        // moves 1, 17 and 33 and no more.
        for (int n = 1; n <= 40; ++n) {
            Frame f = frame();
            if (title.cursor != cursor) {
                moves.push_back(n);
                EXPECT_EQ(title.cursor, (cursor + c.step) % 6) << c.name;
                EXPECT_EQ(f.effects, std::vector<uint32_t>{select3}) << c.name << " frame " << n;
                cursor = title.cursor;
            }
        }
        // The input is shared by the cases, so a key still held would carry over into the next
        // title.
        keys().releaseAll();
        EXPECT_EQ(moves, (std::vector<int>{1, 17, 33})) << c.name;
    }
}

TEST_F(TitleSceneTest, ReturnHeldRepeatsDecideWhileStartAndShotActOncePerPress) {
    // From the time-attack item: the first decide opens the stage list, a second one chooses a stage.
    struct Case {
        const char* name;
        uint8_t key;
        bool rebindStart; // START bound to K, so Return is only the raw key
        int chosenAt;     // frame of the second decide, 0 for none within 40 frames
    } cases[] = {
        {"Return (also START)", keyReturn, false, 17},
        {"Return alone", keyReturn, true, 17},
        {"SHOT", keyF, false, 0},
        {"START on K", keyK, true, 0},
    };
    for (const Case& c : cases) {
        TitleScene& title = openTitle();
        if (c.rebindStart) singleton<CInput>::get()->getControler()->setKey(VK_START, InputCode{255, keyK});
        settle();
        tap(keyDownArrow);
        ASSERT_EQ(title.cursor, 1) << c.name;
        keys().press(c.key);
        // This is frame 1 of the held key, which opens the stage list; the loop below goes on from
        // 2. In the first case Return arrives both as START and as the raw key, yet exactly one
        // effect may be requested.
        Frame first = frame();
        EXPECT_EQ(first.effects, std::vector<uint32_t>{define6}) << c.name;
        EXPECT_TRUE(title.leaving) << c.name;
        EXPECT_FALSE(title.fade.isRunning()) << c.name << ": the time attack opens without a fade";
        int chosenAt = 0;
        // Stops at the first frame with a chosen stage. Return repeats 16 frames after the first
        // decide, hence 17; the keys that act once per press run the loop out and leave 0.
        for (int n = 2; n <= 40 && !chosenAt; ++n) {
            frame();
            if (title.stageChosen) chosenAt = n;
        }
        keys().releaseAll();
        EXPECT_EQ(chosenAt, c.chosenAt) << c.name;
    }
}

TEST_F(TitleSceneTest, TheDemoStartsOnThe960thIdleUpdate) {
    openTitle();
    // The last frame of the fade-in is also the first handler frame, so the sum is 59 + 901 = 960.
    EXPECT_EQ(framesUntilRequest(1000), 960) << "60 frames of fade-in, then 901 handler frames";
    EXPECT_EQ(manager->getSceneStack().back().id, SceneDemo);
    EXPECT_EQ(host::audio().status().musicQueued, 0u) << "the title's music ends with it";

    // Any key starts the count again.
    TitleScene& title = openTitle();
    settle();
    for (int i = 0; i < 500; ++i) frame();
    keys().press(keyD);
    frame();
    keys().releaseAll();
    // The frame with the key restarts the count and is itself counted as 1. Of the 901 handler
    // frames 900 are left, which is the number expected next.
    EXPECT_EQ(title.idle, 1u);
    EXPECT_EQ(framesUntilRequest(1000), 900);
}

// The time attack, one step down, has no row because choosing it opens the stage list without a
// fade. The music volume heads for -9600 where the music is to fade out and stays at 0 where it is
// to play on.
TEST_F(TitleSceneTest, ChoicesFadeThenRequestTheirScreen) {
    struct Case {
        const char* name;
        int downs;
        uint32_t effect;
        uint32_t fadeMode;
        long musicVolume; // where the music heads after the decide
        uint32_t request;
        int32_t id;
    } cases[] = {
        {"story game", 0, define4, 1, -9600, RequestChange, SceneNormalGame},
        {"records viewer", 2, define6, 2, -9600, RequestChange, SceneHistory},
        {"music room", 3, define6, 2, 0, RequestChange, SceneMusicRoom},
        {"option", 4, define6, 2, 0, RequestCall, SceneOption},
        {"exit", 5, define6, 2, -9600, RequestChange, SceneExit},
    };
    for (const Case& c : cases) {
        TitleScene& title = openTitle();
        settle();
        for (int i = 0; i < c.downs; ++i) tap(keyDownArrow);
        Frame decide = tap(keyF);
        EXPECT_EQ(decide.effects, std::vector<uint32_t>{c.effect}) << c.name;
        EXPECT_EQ(title.fade.direction, 1u) << c.name;
        EXPECT_EQ(title.fade.mode, c.fadeMode) << c.name;
        EXPECT_EQ(host::audio().status().musicVolume, c.musicVolume) << c.name;
        EXPECT_FLOAT_EQ(title.targetTitleAlpha, 0.0f) << c.name;
        // The tap's second frame was the fade's first step.
        Frame last;
        // Starts at 1 for the first frame after the tap. If no request comes, n ends at 101 and
        // the expectation fails.
        int n = 1;
        for (; n <= 100; ++n) {
            last = frame();
            if (last.applied) break;
        }
        EXPECT_EQ(n, 59) << c.name << ": the request follows the end of the 60-frame fade";
        const SceneEntry& entry = manager->getSceneStack().back();
        EXPECT_EQ(entry.id, c.id) << c.name;
        if (c.request == RequestCall) {
            EXPECT_EQ(last.musicQueued, 2u) << c.name << ": the music plays on under the option screen";
            const SceneEntry& below = manager->getSceneStack()[manager->getSceneStack().size() - 2];
            ASSERT_FALSE(below.scene.isNull()) << c.name << ": the title stays alive below";
            // The title may still be read here because a call leaves its object in the entry
            // below. After a change that entry holds no scene, so the other branch does not touch
            // the reference.
            EXPECT_FALSE(title.leaving);
            EXPECT_FLOAT_EQ(title.mainItems[0].x, -300.0f) << "the menu slides in again";
            EXPECT_EQ(title.fade.counter, 60);
            EXPECT_EQ(title.fade.mode, 2u);
            EXPECT_EQ(host::audio().status().musicVolume, 0);
            // Back from the option screen, the title carries on with its fade-in.
            manager->poll();
            // Leaving the option screen must bring back the same object, not a new title: its fade
            // still stands at 60, and the next frame takes it to 59.
            manager->returnScene();
            manager->applyRequest();
            EXPECT_EQ(&top(), &title);
            frame();
            EXPECT_EQ(title.fade.counter, 59);
        } else {
            // A change does not remove the title's entry from the stack but empties it;
            // returnToScene below can therefore still find it by its id.
            EXPECT_EQ(last.musicQueued, 0u) << c.name << ": the music stops before the change";
            EXPECT_TRUE(manager->getSceneStack()[manager->getSceneStack().size() - 2].scene.isNull()) << c.name;
        }
        // Back to a fresh title for the next case.
        manager->poll();
        manager->returnToScene(SceneTitle);
        manager->applyRequest();
        // Each return is a request of its own and needs its own poll and applyRequest. The loop
        // brings the stack back to two entries, so that it does not grow from case to case.
        while (manager->getSceneStack().size() > 2) {
            manager->poll();
            manager->returnScene();
            manager->applyRequest();
        }
    }
}

// lastStage is an index from 0, and the stages open up only as an unbroken run from stage 1:
// records for 1 and 2 give 1, stage 3 alone gives 0, and a gap at stage 4 gives 2 in spite of the
// times after it.
TEST_F(TitleSceneTest, RecordLinesAndTheStagesThatCanBeChosen) {
    struct Case {
        const char* name;
        // The printed seconds are cut off, not rounded: 3661 / 60 is 61.016..., shown as 61.01,
        // and 28799 / 60 is 479.983..., shown as 479.98. From 28800 the cases expect the dashes.
        std::vector<std::pair<int, uint32_t>> times; // stage, best time in frames
        uint16_t lastStage;
        int lineStage;
        const char* line;
    } cases[] = {
        {"no records", {}, 0, 1, "Stage1 - ---.--"},
        {"stage 1 only", {{1, 600}}, 0, 1, "Stage1 -  10.00"},
        {"stages 1 and 2", {{1, 600}, {2, 6000}}, 1, 2, "Stage2 - 100.00"},
        {"stage 3 only", {{3, 3661}}, 0, 3, "Stage3 -  61.01"},
        {"all six", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 28799}}, 5, 6, "Stage6 - 479.98"},
        {"a gap at stage 4", {{1, 9}, {2, 9}, {3, 9}, {5, 9}, {6, 9}}, 2, 4, "Stage4 - ---.--"},
        {"a damaged time", {{1, 0xffffffffu}}, 0, 1, "Stage1 - ---.--"},
        {"the none mark itself", {{1, 28800}}, 0, 1, "Stage1 - ---.--"},
    };
    for (const Case& c : cases) {
        // The record database outlives a case, so the six times are cleared before those of the
        // case are set. The title is then built without a manager, which is enough because the
        // constructor makes the lines.
        for (int s = 1; s <= 6; ++s) setBestTime(s, StageTimeRecord::kNoTime);
        for (const auto& [stage, time] : c.times) setBestTime(stage, time);
        TitleScene title;
        EXPECT_EQ(title.lastStage, c.lastStage) << c.name;
        EXPECT_STREQ(title.recordLines[c.lineStage - 1], c.line) << c.name;
    }
}

// The stage cursor wraps within 0 to lastStage. With two stages recorded, up from 0 gives 1 and up
// again gives 0; with none recorded the cursor stays at 0, but the sound is still requested for
// each tap.
TEST_F(TitleSceneTest, TheStageListStopsAtTheLastStageThatCanBeChosen) {
    struct Case {
        const char* name;
        int recorded;              // stages 1..recorded hold a time
        std::vector<uint8_t> keys; // taps in the stage list
        std::vector<int> cursors;  // the stage cursor after each tap
    } cases[] = {
        {"nothing recorded", 0, {keyUpArrow, keyDownArrow}, {0, 0}},
        {"two recorded", 2, {keyUpArrow, keyUpArrow, keyDownArrow, keyDownArrow, keyDownArrow}, {1, 0, 1, 0, 1}},
        {"all recorded", 6, {keyUpArrow, keyDownArrow, keyDownArrow}, {5, 0, 1}},
    };
    for (const Case& c : cases) {
        for (int s = 1; s <= 6; ++s) setBestTime(s, s <= c.recorded ? 1000 : StageTimeRecord::kNoTime);
        TitleScene& title = openTitle();
        settle();
        tap(keyDownArrow);
        tap(keyF);
        // An ASSERT, because with the list closed the taps below would move the main menu's cursor
        // and every later message would mislead.
        ASSERT_TRUE(title.handler == &TitleScene::updateStageMenu) << c.name;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            Frame f = tap(c.keys[i]);
            EXPECT_EQ(title.stageCursor, c.cursors[i]) << c.name << " tap " << i;
            EXPECT_EQ(f.effects, std::vector<uint32_t>{select3}) << c.name << " tap " << i;
        }
    }
}

TEST_F(TitleSceneTest, AChosenStageFadesToBlackAndStartsTheTimeAttack) {
    // With six times set the cursor can reach any stage; two steps down put it at index 2, which
    // the play settings must hold as stage 3.
    for (int s = 1; s <= 6; ++s) setBestTime(s, 1000);
    TitleScene& title = openTitle();
    settle();
    tap(keyDownArrow);
    tap(keyF);
    tap(keyDownArrow);
    tap(keyDownArrow);
    Frame decide = tap(keyF);
    EXPECT_EQ(decide.effects, std::vector<uint32_t>{define4});
    EXPECT_TRUE(title.stageChosen);
    EXPECT_EQ(title.fade.mode, 1u);
    EXPECT_EQ(host::audio().status().musicVolume, -9600);
    Frame last;
    // Ends on the frame that applied the request and keeps it in last, so the music count checked
    // below comes from just before the change of scene.
    for (int n = 0; n < 100 && !last.applied; ++n) last = frame();
    ASSERT_TRUE(last.applied);
    EXPECT_EQ(manager->getSceneStack().back().id, SceneTimeAttack);
    EXPECT_EQ(PlaySettings::stage, 3);
    EXPECT_EQ(last.musicQueued, 0u);
}

TEST_F(TitleSceneTest, CancelLeavesTheStageListForAFreshMenu) {
    for (int s = 1; s <= 6; ++s) setBestTime(s, 1000);
    struct Case {
        const char* name;
        uint8_t key;
    } cases[] = {{"SUB-SHOT", keyD}, {"BOMB", keyS}, {"Escape", keyEscape}};
    for (const Case& c : cases) {
        TitleScene& title = openTitle();
        settle();
        tap(keyDownArrow);
        tap(keyF);
        // Moves the stage cursor off 0, and the 30 frames below let the items drift, so that a
        // reset by the cancel can be told from values that never changed.
        tap(keyDownArrow);
        for (int i = 0; i < 30; ++i) frame();
        Frame cancel = tap(c.key);
        EXPECT_TRUE(cancel.effects.empty()) << c.name;
        EXPECT_TRUE(title.handler == &TitleScene::updateMainMenu) << c.name;
        EXPECT_EQ(title.cursor, 1) << c.name << ": back on the time-attack item";
        EXPECT_EQ(title.stageCursor, 0) << c.name;
        EXPECT_FALSE(title.leaving) << c.name;
        // Item 5 starts over at -200 in the frame of the cancel. The tap's second frame is one
        // step of the slide, which keeps 0.97 of the distance: -194.
        EXPECT_NEAR(title.mainItems[5].x, -200.0f * 0.97f, 0.01f) << c.name << ": sliding in again";
        EXPECT_FALSE(title.fade.isRunning()) << c.name;
    }
    // Cancel does nothing in the main menu.
    TitleScene& title = openTitle();
    settle();
    tap(keyDownArrow);
    Frame cancel = tap(keyEscape);
    EXPECT_TRUE(cancel.effects.empty());
    EXPECT_EQ(title.cursor, 1);
    EXPECT_FALSE(title.leaving);
}

TEST_F(TitleSceneTest, AStageChosenTogetherWithCancelStands) {
    TitleScene& title = openTitle();
    settle();
    tap(keyDownArrow);
    tap(keyF);
    // Both keys go down before the same frame, so the scene gets the decide and the cancel in one
    // update. Stage 1 can be chosen without a record, so no time is set.
    keys().press(keyF);
    keys().press(keyS);
    frame();
    keys().releaseAll();
    EXPECT_TRUE(title.stageChosen) << "the choice is not undone under its own fade";
    EXPECT_TRUE(title.handler == &TitleScene::updateStageMenu);
    // A single frame was run instead of a tap, so none of the fade's steps has been taken yet and
    // the full 60 remain.
    EXPECT_EQ(framesUntilRequest(100), 60);
    EXPECT_EQ(manager->getSceneStack().back().id, SceneTimeAttack);
}

TEST_F(TitleSceneTest, BarsCollapseAndFadeWhileTheMenuIsLeft) {
    TitleScene& title = openTitle();
    settle();
    tap(keyDownArrow);
    tap(keyDownArrow);
    ASSERT_EQ(title.cursor, 2);
    tap(keyF); // the records viewer
    // One frame of leaving so far (the choice itself came after the items moved).
    for (int i = 0; i < 6; ++i) EXPECT_EQ(title.mainItems[i].delay, -5 * i + (i == 2 ? 0 : 1)) << "item " << i;
    // The delay of each item that was not chosen grows by 1 a frame while that of the chosen one
    // stands still. Item 0 goes from 0 to 2, item 5 from -25 to -23, so the bars start to collapse
    // one after the other.
    frame();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(title.mainItems[i].delay, -5 * i + (i == 2 ? 0 : 2)) << "item " << i;
}

TEST_F(TitleSceneTest, DrawsPictureLogoBarsAndTheStageList) {
    TitleScene& title = openTitle();
    // A fade of length 0 is over at once, so no fade quad is drawn. The other values are picked to
    // show the rules one by one: a fractional alpha, a bar under the cursor, and delays below,
    // above and far above the point where a bar is flat.
    title.fade.fadeIn(0, 2);
    title.titleAlpha = 128.7f;
    title.cursor = 1;
    title.mainItems[0].x = 0.0f;
    title.mainItems[1].x = -10.0f;
    title.mainItems[2].x = 3.0f;
    title.mainItems[2].delay = 25;
    title.mainItems[3].x = 0.0f;
    title.mainItems[3].delay = 40;
    title.mainItems[4].delay = 8;

    gpu().clearRecord();
    title.draw();
    // A reference to the device's record, not a copy: after the second clearRecord and draw it
    // shows the new draws.
    const auto& draws = gpu().draws;
    CGlyphText* glyphs = singleton<CGlyphText>::get();
    // The version line is drawn first, but only when there is a font. Indexes below are counted
    // from here so that the test also holds without one.
    size_t first = 0;
    if (glyphs->font) {
        ASSERT_GE(draws.size(), 1u);
        const auto& version = draws[0];
        EXPECT_EQ(version.texture, glyphs->texture.get());
        const ScreenVertex v0 = version.vertex<ScreenVertex>(0);
        EXPECT_FLOAT_EQ(v0.x, 10.0f);
        EXPECT_FLOAT_EQ(v0.y, 460.0f);
        EXPECT_EQ(v0.diffuse, 0xffa0a0a0u);
        first = 1;
    }
    ASSERT_EQ(draws.size(), first + 8) << "picture, logo and six bars; no stage list, no fade";
    for (size_t i = first; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].fvf, host::fvf::Screen);
        // With depth test and depth writes off, the order of the draws alone decides what covers
        // what.
        EXPECT_EQ(draws[i].renderState(host::rs::ZEnable), 0u);
        EXPECT_EQ(draws[i].renderState(host::rs::ZWriteEnable), 0u);
        EXPECT_EQ(draws[i].stageState(host::tss::AddressU), host::address::Clamp);
        EXPECT_EQ(draws[i].stageState(host::tss::AddressV), host::address::Clamp);
        EXPECT_EQ(draws[i].type, host::Primitive::TriangleStrip);
    }

    struct Quad {
        const char* name;
        const host::Texture* texture;
        float x0, y0, x1, y1, v0, v1;
        uint32_t colour;
    };
    // Bar i starts at x 64 - 5i + item.x and y 200 + 40i, 256 by 42.667 in size. A positive delay
    // d widens it by 8d on each side, cuts min(d, 20) from top and bottom, and takes 3d from its
    // alpha 0x60, not below 0. Bar 4 with d = 8: x from 64 - 20 - 220 - 64 = -240, y 360 + 8,
    // alpha 96 - 24 = 0x48. The bar under the cursor has alpha 0x80.
    const Quad quads[] = {
        {"picture", title.picture.raw()->texture, 160, 0, 640, 480, 0, 1, 0xff000000u},
        {"logo", title.logo.raw()->texture, 10, 10, 266, 256, 0, 1, 0x80000000u},
        {"bar 0", title.bars.raw()->texture, 64, 200, 320, 242.667f, 0, 1 / 6.0f, 0x60000000u},
        {"bar 1 (time attack under the cursor)", title.bars.raw()->texture, 49, 240, 305, 282.667f, 1 / 6.0f, 2 / 6.0f,
         0x80000000u},
        {"bar 2 (delay 25)", title.bars.raw()->texture, -143, 300, 513, 302.667f, 2 / 6.0f, 3 / 6.0f, 0x15000000u},
        {"bar 3 (delay 40)", title.bars.raw()->texture, -271, 340, 625, 342.667f, 3 / 6.0f, 4 / 6.0f, 0x00000000u},
        {"bar 4 (delay 8)", title.bars.raw()->texture, -240, 368, 144, 394.667f, 4 / 6.0f, 5 / 6.0f, 0x48000000u},
        {"bar 5", title.bars.raw()->texture, -161, 400, 95, 442.667f, 5 / 6.0f, 1, 0x60000000u},
    };
    for (size_t q = 0; q < 8; ++q) {
        const Quad& e = quads[q];
        const auto& d = draws[first + q];
        EXPECT_EQ(d.texture, e.texture) << e.name;
        // In the strip vertex 0 is the top left corner and vertex 3 the bottom right one, so these
        // two fix the whole rectangle.
        const ScreenVertex tl = d.vertex<ScreenVertex>(0), br = d.vertex<ScreenVertex>(3);
        EXPECT_NEAR(tl.x, e.x0, 0.01f) << e.name;
        EXPECT_NEAR(tl.y, e.y0, 0.01f) << e.name;
        EXPECT_NEAR(br.x, e.x1, 0.01f) << e.name;
        EXPECT_NEAR(br.y, e.y1, 0.01f) << e.name;
        EXPECT_FLOAT_EQ(tl.v, e.v0) << e.name;
        EXPECT_FLOAT_EQ(br.v, e.v1) << e.name;
        EXPECT_FLOAT_EQ(tl.u, 0.0f) << e.name;
        EXPECT_FLOAT_EQ(br.u, 1.0f) << e.name;
        for (int v = 0; v < 4; ++v) EXPECT_EQ(d.vertex<ScreenVertex>(v).diffuse, e.colour) << e.name << " vertex " << v;
    }

    // Leaving: the stage list is printed, its header and one line per stage, under the fade.
    title.leaving = true;
    title.stageCursor = 2;
    title.fade.fadeOut(60, 1);
    for (int i = 0; i < 30; ++i) title.fade.step();
    // Each line gets an x of its own, so a line drawn with another line's position is noticed.
    for (int s = 0; s < 6; ++s) title.stageItems[s].x = 50.0f - s;
    gpu().clearRecord();
    title.draw();
    // After the eight quads come seven texts, the header and six lines, and then the fade on top.
    ASSERT_EQ(draws.size(), first + 8 + 7 + 1);
    const auto& header = draws[first + 8];
    // Each character takes two triangles, six vertices, blanks included, so vertex 6 opens the
    // second character: 50 + 15 - 4 = 61.
    EXPECT_EQ(header.vertexCount, 21u * 6u) << "\" Time Attack   record\"";
    EXPECT_FLOAT_EQ(header.vertex<ScreenVertex>(0).x, 50.0f);
    EXPECT_FLOAT_EQ(header.vertex<ScreenVertex>(0).y, 120.0f);
    EXPECT_FLOAT_EQ(header.vertex<ScreenVertex>(1).x, 65.0f) << "cell width 15";
    EXPECT_FLOAT_EQ(header.vertex<ScreenVertex>(2).y, 144.0f) << "cell height 24";
    EXPECT_FLOAT_EQ(header.vertex<ScreenVertex>(6).x, 61.0f) << "spacing -4";
    // Vertex 0 lies on the upper edge and vertex 2 on the lower one, so the two colours are the
    // ends of a gradient running down the letters.
    EXPECT_EQ(header.vertex<ScreenVertex>(0).diffuse, 0xff000000u);
    EXPECT_EQ(header.vertex<ScreenVertex>(2).diffuse, 0xff404080u);
    for (int s = 0; s < 6; ++s) {
        const auto& line = draws[first + 9 + s];
        const std::string name = "line of stage " + std::to_string(s + 1);
        EXPECT_EQ(line.vertexCount, 15u * 6u) << name;
        EXPECT_FLOAT_EQ(line.vertex<ScreenVertex>(0).x, 50.0f - s) << name;
        EXPECT_FLOAT_EQ(line.vertex<ScreenVertex>(0).y, 150.0f + 36.0f * s) << name;
        EXPECT_FLOAT_EQ(line.vertex<ScreenVertex>(1).x, 70.0f - s) << name << ": cell width 20";
        EXPECT_FLOAT_EQ(line.vertex<ScreenVertex>(2).y, 182.0f + 36.0f * s) << name << ": cell height 32";
        EXPECT_EQ(line.vertex<ScreenVertex>(0).diffuse, 0xff000000u) << name;
        // The line under the stage cursor is opaque at its lower edge, the others have alpha 0x50
        // there; the upper edge is opaque black for each line.
        EXPECT_EQ(line.vertex<ScreenVertex>(2).diffuse, s == 2 ? 0xff803060u : 0x50582040u) << name;
    }
    EXPECT_EQ(draws.back().vertex<ScreenVertex>(0).diffuse, 0x80000000u) << "the fade to black, half way, last";
}

} // namespace
