/*
 * Drives the option screen with simulated keys and checks its menu, key capture, saved files,
 * fades and drawn text. Most tests call open(), which builds the services, a manager and a scene
 * and runs the fade-in to its end, then step the scene with frame() or tap() and compare the
 * sounds it requested. The scene there stands outside the manager's stack; the last test instead
 * lets the manager create and destroy it over the title. Custom.ini and config.dat are relative
 * paths, so each test works in a fresh directory. The scene writes its options when destroyed, so
 * it has to go before that directory is left or the file is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "core/Settings.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "scene/SceneManager.h"
#include "screens/OptionScene.h"
#include "screens/SceneId.h"
#include "support/Engine.h"
#include "support/TestSupport.h"
#include "support/DrawnText.h"

namespace {
constexpr uint8_t kEsc = 1, kBackSpace = 14, kEnter = 28, kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kSysRq = 183;

class ReturnRecorder : public SceneManager {
public:
    // Counts the call and still forwards it, so that a scene on the stack really is returned from.
    void returnScene() override {
        ++returns;
        SceneManager::returnScene();
    }
    int returns = 0;
};

class OptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = testsupport::freshDir(std::string(info->test_suite_name()) + "." + info->name());
        ASSERT_EQ(::chdir(dir.c_str()), 0);
    }
    // Goes from the scene to the services it uses, and changes directory last because the scene's
    // destructor writes Custom.ini into the current one. Resetting empty pointers does nothing, so
    // tests may call this between cases, before any open(), and have it run again at the end.
    void TearDown() override {
        scene.reset();
        manager.reset();
        engine.reset();
        ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    }
    // The ini has to be written before the services and the scene are built, so that they start
    // from it: INITLIFE=1 gives a scene whose life is 1. The 60 frames use up the fade-in, during
    // which input is ignored. A failed ASSERT leaves only this helper, not the calling test.
    void open(const std::string& customIni = "") {
        if (!customIni.empty()) testsupport::writeFile("./Custom.ini", customIni);
        engine = std::make_unique<testsupport::EngineServices>();
        manager = std::make_unique<ReturnRecorder>();
        scene = std::make_unique<OptionScene>();
        for (int i = 0; i < 60; ++i) frame();
        ASSERT_FALSE(scene->fade.isRunning());
    }
    // Input is polled first, then the controller, then the scene, so a key pressed before the call
    // acts in this frame. The requested sounds are collected before table->update() handles them;
    // the result is the set of effect ids asked for in this frame.
    std::set<uint32_t> frame() {
        CInput* input = singleton<CInput>::get();
        input->poll();
        input->getControler()->update();
        scene->update();
        CSoundEffectTable* table = singleton<CSoundEffectTable>::get();
        std::set<uint32_t> sounds;
        for (uint32_t id = 0; id < soundEffectCount; ++id)
            if (table->entry(id).requested) sounds.insert(id);
        table->update();
        return sounds;
    }
    // Returns the sounds of the press frame only. The frame after the release lets the scene see
    // the key up, which key capture needs before it takes another input. A tap therefore costs two
    // frames, which matters where a fade is counted.
    std::set<uint32_t> tap(uint8_t key) {
        engine->input().press(key);
        std::set<uint32_t> sounds = frame();
        engine->input().releaseKey(key);
        frame();
        return sounds;
    }
    // Jumps straight to item 2, the key configuration, without moving the highlight colour. Since
    // tap() ends with Enter released, the capture can take the very next key.
    void enterKeyConfig() {
        scene->cursor = 2;
        tap(kEnter);
        ASSERT_EQ(scene->mode, 1u);
    }
    static CControler& controler() { return *singleton<CInput>::get()->getControler(); }

    std::filesystem::path dir;
    std::unique_ptr<testsupport::EngineServices> engine;
    std::unique_ptr<ReturnRecorder> manager;
    std::unique_ptr<OptionScene> scene;
};

// Keyboard codes F, D, S, A, Q, W, E, R, Z as the nine new bindings.
constexpr uint8_t kNewKeys[9] = {33, 32, 31, 30, 16, 17, 18, 19, 44};
} // namespace

// Four steps at frames 1, 16, 31 and 46 take life from 1 to 5. The run goes on to frame 80, past
// the 61 and 76 where further steps would fall, to show that 5 is the limit.
TEST_F(OptionTest, AHeldArrowStepsLivesEvery15FramesUpToFive) {
    open("[OPTION]\r\nINITLIFE=1\r\n");
    ASSERT_EQ(scene->life, 1u);
    engine->input().press(kRight);
    std::vector<int> steps;
    for (int f = 1; f <= 80; ++f) {
        uint32_t before = scene->life;
        std::set<uint32_t> sounds = frame();
        if (scene->life != before) {
            steps.push_back(f);
            EXPECT_EQ(sounds, std::set<uint32_t>{20});
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 16, 31, 46}));
    EXPECT_EQ(scene->life, 5u);
}

// A rebound direction does not repeat like the arrow key does: 40 held frames move life from 3 to
// 4 only, where the arrow would have stepped at 1, 16 and 31. In an InputCode, 255 as the first
// number means the keyboard.
TEST_F(OptionTest, AControllerDirectionOnAnotherKeyStepsOncePerPress) {
    open();
    controler().setKey(VK_RIGHT, InputCode{255, 38}); // L
    engine->input().press(38);
    for (int f = 0; f < 40; ++f) frame();
    EXPECT_EQ(scene->life, 4u);
    engine->input().releaseKey(38);
    frame();
    tap(38);
    EXPECT_EQ(scene->life, 5u);
}

// The items are 0 life, 1 beep, 2 key configuration and 3 return. Each row gives the state before
// one tap, then the state and the sounds expected after it; an empty set means that a refused
// change is silent.
TEST_F(OptionTest, MenuItemsAndCursorWrap) {
    struct Case {
        const char* name;
        uint32_t cursor, life, beep;
        uint8_t key;
        uint32_t cursorAfter, lifeAfter, beepAfter;
        std::set<uint32_t> sounds;
    } cases[] = {
        {"life down", 0, 3, 1, kLeft, 0, 2, 1, {20}},
        {"life stays at 1", 0, 1, 1, kLeft, 0, 1, 1, {}},
        {"life stays at 5", 0, 5, 1, kRight, 0, 5, 1, {}},
        {"beep on with left", 1, 3, 0, kLeft, 1, 3, 1, {20}},
        {"beep off with right", 1, 3, 1, kRight, 1, 3, 0, {20}},
        {"beep stays on with left", 1, 3, 1, kLeft, 1, 3, 1, {}},
        {"up from life wraps to return", 0, 3, 1, kUp, 3, 3, 1, {20}},
        {"down from return wraps to life", 3, 3, 1, kDown, 0, 3, 1, {20}},
        {"down from beep", 1, 3, 1, kDown, 2, 3, 1, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open();
        // Setting the cursor directly does not move the highlight, so the colours are set by hand
        // to match. Item 0 is dimmed first because the row's own item may be 0 and must end up
        // highlighted.
        scene->itemColours[0] = OptionScene::kDim;
        scene->cursor = c.cursor;
        scene->itemColours[c.cursor] = OptionScene::kHighlight;
        scene->life = c.life;
        scene->beep = c.beep;
        EXPECT_EQ(tap(c.key), c.sounds);
        EXPECT_EQ(scene->cursor, c.cursorAfter);
        EXPECT_EQ(scene->life, c.lifeAfter);
        EXPECT_EQ(scene->beep, c.beepAfter);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(scene->itemColours[i], i == c.cursorAfter ? OptionScene::kHighlight : OptionScene::kDim) << i;
    }
}

TEST_F(OptionTest, NineKeysAreCapturedStoredAndSaved) {
    open();
    enterKeyConfig();
    EXPECT_EQ(scene->headingColour, OptionScene::kHighlight);
    // The first eight captures give sound 20; the ninth gives 23, closes the configuration and
    // stores the whole set.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tap(kNewKeys[i]), std::set<uint32_t>{i == 8 ? 23u : 20u});
    }
    EXPECT_EQ(scene->mode, 0u);
    EXPECT_TRUE(scene->captured.empty());
    EXPECT_EQ(scene->itemColours[2], OptionScene::kHighlight);
    EXPECT_EQ(scene->headingColour, OptionScene::kDim);
    // The file is nine pairs of bytes in binding order, 0xFF for the keyboard and then the key
    // code. The first key, 33, is stored as FF 21, and the file is 18 bytes long.
    std::string expected;
    for (uint8_t code : kNewKeys) {
        expected += static_cast<char>(0xFF);
        expected += static_cast<char>(code);
    }
    EXPECT_EQ(testsupport::readFile("./config.dat"), expected);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(controler().getKey(i), (InputCode{255, kNewKeys[i]})) << i;
}

TEST_F(OptionTest, ACaptureWaitsForEveryInputToBeReleased) {
    open();
    enterKeyConfig();
    engine->input().press(kNewKeys[0]);
    frame();
    ASSERT_EQ(scene->keyIndex, 1u);
    // Still holding the first key, another one is pressed: nothing is taken until both are up.
    engine->input().press(kNewKeys[1]);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(scene->keyIndex, 1u);
    // The scene needs one frame with nothing held before it accepts the next key, hence the
    // frame() ahead of the tap.
    engine->input().releaseAll();
    frame();
    tap(kNewKeys[1]);
    EXPECT_EQ(scene->keyIndex, 2u);
}

// A refusal leaves the index, the captured list and the mode as they were. A clash with an earlier
// input, or with a reserved key for that action, sounds 26; BackSpace and SysRq are passed over
// without a sound.
TEST_F(OptionTest, RefusedInputsAreNotTaken) {
    struct Case {
        const char* name;
        uint32_t keyIndex; // keys taken before the refused one
        uint8_t key;
        std::set<uint32_t> sounds;
    } cases[] = {
        {"the same input twice", 1, kNewKeys[0], {26}},
        {"UP bound to Enter", 0, kEnter, {26}},
        {"SHOT bound to an arrow key", 4, kLeft, {26}},
        {"BackSpace is never offered", 0, kBackSpace, {}},
        {"SysRq is never offered", 2, kSysRq, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open();
        enterKeyConfig();
        // Takes valid keys until the wanted action is waiting. Four of them, for UP, DOWN, LEFT
        // and RIGHT, bring the capture to SHOT at index 4.
        for (uint32_t i = 0; i < c.keyIndex; ++i) tap(kNewKeys[i]);
        ASSERT_EQ(scene->keyIndex, c.keyIndex);
        EXPECT_EQ(tap(c.key), c.sounds);
        EXPECT_EQ(scene->keyIndex, c.keyIndex);
        EXPECT_EQ(scene->captured.size(), c.keyIndex);
        EXPECT_EQ(scene->mode, 1u);
    }
}

TEST_F(OptionTest, EscCancelsAndKeepsTheOldBindings) {
    open();
    enterKeyConfig();
    for (int i = 0; i < 5; ++i) tap(kNewKeys[i]);
    EXPECT_EQ(tap(kEsc), std::set<uint32_t>{26});
    EXPECT_EQ(scene->mode, 0u);
    EXPECT_TRUE(scene->captured.empty());
    EXPECT_EQ(scene->itemColours[2], OptionScene::kHighlight);
    EXPECT_EQ(scene->keyColours[5], OptionScene::kDim);
    EXPECT_FALSE(std::filesystem::exists("./config.dat"));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(controler().getKey(i), defaultBindings[i]) << i;
}

TEST_F(OptionTest, ReturnToTitleFadesOutReturnsAndWritesTheOptions) {
    open("[CUSTOM]\r\nFULLSCREEN=0\r\n");
    scene->life = 5;
    scene->beep = 0;
    scene->cursor = 3;
    EXPECT_EQ(tap(kEnter), std::set<uint32_t>{23});
    EXPECT_TRUE(scene->fade.isRunning());
    EXPECT_EQ(scene->fade.mode, 2u);
    int frames = 2; // the press and the release of the tap
    // The cap of 100 keeps a fade that never ends from hanging the test. The return comes on frame
    // 61 counted from the press, so 59 frames follow the two of the tap.
    while (manager->returns == 0 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(manager->returns, 1);
    EXPECT_EQ(frames, 61);
    // Destroying the scene writes the file. The existing CUSTOM section must survive, with OPTION
    // added after it.
    scene.reset();
    EXPECT_EQ(testsupport::readFile("./Custom.ini"), "[CUSTOM]\r\nFULLSCREEN=0\r\n[OPTION]\r\nINITLIFE=5\r\nBEEP=0\r\n");
    EXPECT_EQ(singleton<CustomOption>::get()->initLife, 5u);
    EXPECT_EQ(singleton<CustomOption>::get()->beep, 0u);
}

TEST_F(OptionTest, TheReturnItemPulsesDuringTheFadeOut) {
    open();
    scene->pulse = 0;
    scene->cursor = 3;
    tap(kEnter); // the second frame of the tap runs the fade
    // The pulse adds a multiple of 0x00090708 to the highlight colour. At 22 the three low bytes
    // gain 198, 154 and 176, and the top byte is left alone.
    EXPECT_EQ(scene->itemColours[3], 22u * 0x00090708u + OptionScene::kHighlight);
    scene->pulse = 0;
    frame();
    EXPECT_EQ(scene->itemColours[3], 0xffffa1d8u);
}

// Keyboard codes give the key's name, or the bare number when there is none, as with 84. For other
// devices the first number goes after JS, and the code is a direction such as 129 for Right or a
// button number.
TEST_F(OptionTest, InputNamesForTheKeyLines) {
    open();
    struct Case {
        InputCode code;
        const char* name;
    } cases[] = {
        {{255, 28}, "Enter"}, {{255, 84}, "84"}, {{255, 43}, "\\"}, {{1, 129}, "JS1-Right"},
        {{0, 130}, "JS0-Up"}, {{3, 5}, "JS3-Btn5"},   {{12, 31}, "JS12-Btn31"},
    };
    for (const Case& c : cases) EXPECT_STREQ(scene->inputName(c.code), c.name) << c.name;
}

// With one key captured, UP shows the new Z while the later lines still show their current
// bindings. The lines are 24 apart from 140, so DOWN is at 164 and START, the ninth, at 332. A
// colour of 0 in the table stands for the pulse colour, compared with no frame in between so that
// the pulse has not moved on.
TEST_F(OptionTest, KeyLinesShowTheCapturedInputsThenTheBindings) {
    open();
    enterKeyConfig();
    tap(44); // Z for UP
    // Drops the texts recorded so far, so the lookups below find only what this draw() put there.
    drawntext::forget();
    scene->draw();
    struct Case {
        float y;
        const char* label;
        const char* name;
        uint32_t colour;
    } cases[] = {
        {140, "UP", "Z", OptionScene::kDim},
        {164, "DOWN", "Down", 0}, // taking its input: the pulse colour
        {188, "LEFT", "Left", OptionScene::kDim},
        {332, "START", "Enter", OptionScene::kDim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const drawntext::Text label = drawntext::at(375, c.y), name = drawntext::at(500, c.y);
        EXPECT_EQ(label.text, c.label);
        EXPECT_EQ(name.text, c.name);
        EXPECT_EQ(name.colour, c.colour ? c.colour : scene->pulseColour());
    }
    EXPECT_EQ(drawntext::at(256, 30).text, "Option");
    EXPECT_EQ(drawntext::at(365, 94).colour, OptionScene::kHighlight) << "the heading while configuring";
    // The spacing belongs to a shared singleton, so draw() has to leave it at 0 for whatever draws
    // text next.
    EXPECT_EQ(singleton<CViewText>::get()->spacing, 0.0f);
}

// The fields are set without running a frame, so draw() alone must derive the colours from them.
// Life 4 highlights the digit at x 150 + 80 - 12 = 218, and beep 0 highlights Off at 200 instead
// of On at 158.
TEST_F(OptionTest, MenuShowsTheChosenLifeAndBeep) {
    open();
    scene->life = 4;
    scene->beep = 0;
    drawntext::forget();
    scene->draw();
    for (int n = 1; n <= 5; ++n) {
        // A number ends at its x less the spacing: one 15-wide cell whose left edge is 150 + 20n - 12.
        const drawntext::Text digit = drawntext::at(static_cast<float>(150 + 20 * n - 12), 140);
        EXPECT_EQ(digit.text, std::to_string(n));
        EXPECT_EQ(digit.colour, n == 4 ? OptionScene::kHighlight : OptionScene::kDim) << n;
    }
    EXPECT_EQ(drawntext::at(158, 188).colour, OptionScene::kDim);
    EXPECT_EQ(drawntext::at(200, 188).colour, OptionScene::kHighlight);
    EXPECT_EQ(drawntext::at(50, 140).colour, OptionScene::kHighlight) << "Life is the selected item";
    EXPECT_EQ(drawntext::at(50, 308).text, "Return to Title");
}

TEST_F(OptionTest, TheFadeInIgnoresInput) {
    // Built by hand because open() would run the fade to its end. The arrow is held from before
    // the first frame: frame 60 is still the fade's, and frame 61 is the first to change life.
    engine = std::make_unique<testsupport::EngineServices>();
    manager = std::make_unique<ReturnRecorder>();
    scene = std::make_unique<OptionScene>();
    EXPECT_EQ(scene->fade.mode, 2u) << "from white";
    engine->input().press(kRight);
    for (int i = 0; i < 59; ++i) frame();
    EXPECT_TRUE(scene->fade.isRunning());
    EXPECT_EQ(scene->life, 3u);
    frame(); // the fade's last step
    EXPECT_EQ(scene->life, 3u);
    frame();
    EXPECT_EQ(scene->life, 4u) << "the held arrow acts once the fade is over";
}

TEST_F(OptionTest, CalledOverTheTitleItReturnsToItAndWritesTheOptionsOnLeaving) {
    engine = std::make_unique<testsupport::EngineServices>();
    manager = std::make_unique<ReturnRecorder>();
    SceneManager& stack = *manager;
    // One whole frame of the manager; the result is true when a scene request was carried out in
    // it. The fixture's own scene pointer stays empty, as the stack owns the screen here.
    auto run = [&] {
        stack.poll();
        stack.update();
        return stack.applyRequest();
    };
    stack.changeScene(SceneTitle);
    ASSERT_TRUE(stack.applyRequest());
    stack.callScene(SceneOption);
    ASSERT_TRUE(stack.applyRequest());
    ASSERT_EQ(stack.getSceneStack().size(), 3u);
    ASSERT_FALSE(stack.getSceneStack().back().scene.isNull()) << "the factory builds the option screen";
    for (int i = 0; i < 60; ++i) ASSERT_FALSE(run());
    // Life 3 to 4, then down three times to Return to Title, and Enter.
    for (uint8_t key : {kRight, kDown, kDown, kDown}) {
        // Two frames a key, one down and one up, stay well short of the repeat of a held arrow, so
        // each key acts once.
        engine->input().press(key);
        ASSERT_FALSE(run());
        engine->input().releaseKey(key);
        ASSERT_FALSE(run());
    }
    engine->input().press(kEnter);
    // Counts the frames that end without a request. 60 of them put the return on the 61st frame
    // from the press, the same as for a scene run outside the stack.
    int frames = 0;
    while (!run() && frames < 100) ++frames;
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(manager->returns, 1);
    ASSERT_EQ(stack.getSceneStack().size(), 2u);
    EXPECT_EQ(stack.getSceneStack().back().id, SceneTitle);
    // The fallbacks 0 and 9 differ from the expected 4 and 1, so an entry that was never written
    // fails the check.
    EXPECT_EQ(settings::readInt("OPTION", "INITLIFE", 0), 4u) << "written when the screen was destroyed";
    EXPECT_EQ(settings::readInt("OPTION", "BEEP", 9), 1u);
}
