// The ending driven as the game drives it: the script of ./dat/ed.dat, its timing, the picture
// cross-fades, the staff roll, "THE END" and the change to the result screen, drawn on the headless gpu.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/EndingScene.h"
#include "screens/PlaySettings.h"
#include "screens/SceneFactory.h"
#include "screens/SceneId.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

// A key code for the host input, handed to press() and releaseKey() in hold(). It is not the bit
// mask that the event player tests use for the same button.
constexpr uint8_t kShot = 33; // the default binding of SHOT

// Stands in for the scene manager so that a requested scene is only written down, not built. That
// lets a test see on which exact frame the ending asks for its successor.
class ChangeSpy : public SceneManager {
public:
    void changeScene(int32_t id) override { changes.push_back(id); }
    std::vector<int32_t> changes;
};

// The cast to a reference throws std::bad_cast when the installed gpu is not the headless one, so
// a wrong setup stops the test instead of reading a foreign object. It needs the engine services
// from SetUp() to be alive.
host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }

// Gives each test its own directory, fresh settings, engine services and a change spy. A test then
// calls open() with a script, skipFade() to reach the first line, and frame() or runScript() to
// let time pass.
class EndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised test names contain slashes, which would turn the one directory name into
        // nested directories.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = testsupport::freshDir(name);
        // The scene reads its script by a path relative to the working directory, so the test has
        // to stand in its own directory before any scene is made.
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        fs::create_directory("dat");
        PlaySettings::reset();
        engine = std::make_unique<testsupport::EngineServices>();
        manager = std::make_unique<ChangeSpy>();
    }
    void TearDown() override {
        // The scene goes first because it works with the services and the manager, and the engine
        // goes last. Changing back to the run directory at the end keeps the next test from
        // starting inside this one's directory.
        scene.reset();
        manager.reset();
        engine.reset();
        PlaySettings::reset();
        ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    }
    // The file must be written before the scene is made, since the constructor reads it. The
    // assignment builds the new scene before it destroys the old one, so a test that must not have
    // two alive calls scene.reset() first.
    void open(const std::string& script) {
        testsupport::writeFile("dat/ed.dat", script);
        scene = std::make_unique<EndingScene>();
    }
    // One game frame. The input is polled and the controller updated before the scene, so a key
    // changed by hold() is seen by the scene in this same frame and not one frame late.
    void frame() {
        CInput* input = singleton<CInput>::get();
        input->poll();
        input->getControler()->update();
        scene->update();
    }
    // Only changes the key at the device; the scene notices at the next frame(). The key stays
    // down until hold(false), also across scene.reset(), so loops release it before they open the
    // next script.
    void hold(bool down) {
        if (down) engine->input().press(kShot);
        else engine->input().releaseKey(kShot);
    }
    // Runs to the end of the fade-in, which takes 60 frames, with 100 as a bound against hanging.
    // The frame that ends the fade does not count for the first line, so line timings measured
    // afterwards start at zero. A failed assertion here leaves only this helper, not the calling
    // test.
    void skipFade() {
        for (int i = 0; i < 100 && scene->fade.isRunning(); ++i) frame();
        ASSERT_FALSE(scene->fade.isRunning());
    }
    // The text lines in the order they are shown, each with the frames it stayed up.
    struct Shown {
        std::string text;
        int frames;
    };
    // Watches the index of the current line and records the line just left whenever the index
    // moves. Commands are run in the frame that leaves a text line, so the index jumps over them
    // and they do not show up here. For "a, @z0, b" it goes from 0 to 2 and then to 3, which gives
    // the entries a and b.
    std::vector<Shown> runScript() {
        std::vector<Shown> shown;
        size_t at = scene->current;
        int frames = 0;
        // The script is over when the index reaches the number of lines, which is also where @e
        // puts it. The frame bound ends the loop if the index stops moving, and the comparison of
        // the result then fails.
        for (int i = 0; i < 100000 && scene->current < scene->lines.size(); ++i) {
            frame();
            ++frames;
            if (scene->current != at) {
                shown.push_back({scene->lines[at], frames});
                at = scene->current;
                frames = 0;
            }
        }
        return shown;
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> out;
        for (const Shown& s : runScript()) out.push_back(s.text);
        return out;
    }

    fs::path dir;
    // Members are destroyed in reverse order, so scene, manager and engine go in the same order as
    // in TearDown() even if that is not reached.
    std::unique_ptr<testsupport::EngineServices> engine;
    std::unique_ptr<ChangeSpy> manager;
    std::unique_ptr<EndingScene> scene;
};

// Calls the static reader directly, so no scene or timing is involved. The limit is 255 bytes a
// line: 256 bytes give a piece of 255 and one of 1, while 510 bytes give two full pieces, because
// a line end right after a full piece is consumed with it. The string with a zero byte is built
// with an explicit length of 6, as the plain constructor would stop at the zero.
TEST_F(EndingTest, ReadsTheScriptLineByLine) {
    const std::string long255(255, 'a'), long256 = std::string(255, 'b') + "c";
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"missing file", false, "", {"*** error: edデータ破損 ***"}},
        {"empty file", true, "", {}},
        {"line ends removed", true, "one\ntwo\n", {"one", "two"}},
        {"CR LF line ends", true, "one\r\ntwo\r\n", {"one", "two"}},
        {"last line without an end", true, "one\ntwo", {"one", "two"}},
        {"empty lines kept", true, "\n\nx\n", {"", "", "x"}},
        {"a CR inside a line stays", true, "a\rb\n", {"a\rb"}},
        {"255 bytes are one line", true, long255 + "\r\nz\n", {long255, "z"}},
        {"longer lines are split", true, long256 + "\n", {std::string(255, 'b'), "c"}},
        {"twice the limit leaves no empty piece", true, long255 + long255 + "\n", {long255, long255}},
        {"zero bytes do not end the file", true, std::string("a\0b\nc\n", 6), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Removes the previous case's file so that the missing-file case really finds none. The
        // error code overload keeps the first pass, where nothing exists yet, from throwing.
        fs::remove("dat/ed.dat", ignored);
        if (c.present) testsupport::writeFile("dat/ed.dat", c.bytes);
        EXPECT_EQ(EndingScene::readScript("./dat/ed.dat"), c.expected) << c.name;
    }
}

// Each script runs with the key held, which only shortens the lines to 31 frames and does not
// change which ones appear. The block between @0 and @1 depends on noContinue: when it is set the
// block is skipped, up to the end of the script if @1 is absent. Anything that is not exactly a
// command or a usable colour is shown as text.
TEST_F(EndingTest, ShowsTheTextLinesTheCommandsLeave) {
    struct Case {
        const char* name;
        std::string script;
        bool noContinue;
        std::vector<std::string> expected;
    } cases[] = {
        {"the first line is never a command", "@e\nb\n@e\nc\n", true, {"@e", "b"}},
        {"the script ends after its last line", "a\nb\n", true, {"a", "b"}},
        {"commands take no time", "a\n@z0\n@z1\n@b1\n@m1\n@m0\n@f1\n@f0\n@f-\n#ff0000\nb\n", true, {"a", "b"}},
        {"a continue block passed over", "a\n@0\nx\ny\n@1\nb\n", true, {"a", "b"}},
        {"a continue block shown", "a\n@0\nx\ny\n@1\nb\n", false, {"a", "x", "y", "b"}},
        {"a block without its end passes over the rest", "a\n@0\nx\ny\n", true, {"a"}},
        {"an open block shown to a continuer", "a\n@0\nx\n", false, {"a", "x"}},
        {"a lone end marker is never shown", "a\n@1\nb\n", true, {"a", "b"}},
        {"commands match exactly", "a\n@e \n @e\n@z2\n@\n#\n#zz\n", true, {"a", "@e ", " @e", "@z2", "@", "#", "#zz"}},
        {"the script can end on a command", "a\n@z0\n", true, {"a"}},
        {"an empty line is a text line", "a\n\nb\n", true, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        // Set before the scene is opened, so the whole life of the scene sees one value, whether
        // it looks at the setting when built or while running.
        PlaySettings::noContinue = c.noContinue ? 1 : 0;
        open(c.script);
        skipFade();
        hold(true);
        EXPECT_EQ(shownTexts(), c.expected) << c.name;
        hold(false);
        scene.reset();
    }
}

// The line changes in the frame after the limit is passed, hence one more than the round 200 and
// 30. The key is already down in the first counted frame, so this covers holding it all along, not
// a press halfway.
TEST_F(EndingTest, ALineStays201FramesOr31WithAKeyHeld) {
    for (bool key : {false, true}) {
        open("first\nsecond\nthird\n");
        skipFade();
        hold(key);
        const auto shown = runScript();
        ASSERT_EQ(shown.size(), 3u);
        for (const auto& s : shown) EXPECT_EQ(s.frames, key ? 31 : 201) << s.text << (key ? " held" : " free");
        hold(false);
        scene.reset();
    }
}

TEST_F(EndingTest, TheFadeInHoldsEverythingStill) {
    open("first\nsecond\n");
    EXPECT_TRUE(scene->fade.isRunning());
    EXPECT_EQ(scene->fade.mode, 2u);
    // The key is held on purpose: 60 frames would be enough to pass a line at 31 frames each, so a
    // counter still at zero shows that the fade blocks input and time alike.
    hold(true);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(scene->counter, 0u);
    EXPECT_EQ(scene->current, 0u);
}

// The colour is applied in the same frame that leaves the line before it, so after 201 frames the
// index is already 2. Eight digits are accepted too: 12345678 keeps 345678 as the colour and gets
// ff in place of 12.
TEST_F(EndingTest, AColourLineShadesTheNextLinesFromWhite) {
    open("first\n#ff0000\nred\n#12345678\nblue\n");
    skipFade();
    for (int i = 0; i < 201; ++i) frame();
    ASSERT_EQ(scene->current, 2u);
    EXPECT_EQ(scene->textColour, 0xffff0000u);
    gpu().draws.clear();
    scene->draw();
    const host::Texture* glyphs = singleton<CGlyphText>::get()->texture.get();
    bool found = false;
    for (const auto& d : gpu().draws) {
        // Picks out the glyph quads. The null test matters because the band is drawn without a
        // texture and would match if the glyph texture did not exist.
        if (d.texture != glyphs || d.texture == nullptr) continue;
        found = true;
        // Corner 0 is the top left and corner 3 the bottom right of the strip, so the letter runs
        // from white to the line's colour.
        EXPECT_EQ(d.vertex<ScreenVertex>(0).diffuse, 0xffffffffu);
        EXPECT_EQ(d.vertex<ScreenVertex>(3).diffuse, 0xffff0000u);
        EXPECT_EQ(d.vertex<ScreenVertex>(0).x, 60.0f);
        EXPECT_EQ(d.vertex<ScreenVertex>(0).y, 390.0f);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(singleton<CGlyphText>::get()->scale, 1.0f);
    for (int i = 0; i < 201; ++i) frame();
    // The alpha is forced to full whatever the digits said.
    EXPECT_EQ(scene->textColour, 0xff345678u);
}

TEST_F(EndingTest, TheSecondPictureFadesInBeforeTheFirstFadesOut) {
    open("first\n@m0\nnext\n");
    skipFade();
    hold(true);
    for (int i = 0; i < 31; ++i) frame();
    ASSERT_EQ(scene->current, 2u);
    EXPECT_EQ(scene->targetB, 1.0f);
    // With the key released the second line stays for 201 frames, so the 60 measured below do not
    // run into the end of the script.
    hold(false);
    // Zero means not seen yet, which works because the frames are counted from 1.
    int bFull = 0, aGone = 0;
    for (int i = 1; i <= 60; ++i) {
        frame();
        if (!bFull && scene->alphaB == 1.0f) bFull = i;
        if (!aGone && scene->alphaA == 0.0f) aGone = i;
        if (!bFull) {
            EXPECT_EQ(scene->alphaA, 1.0f) << "frame " << i;
        }
    }
    // The frame of the command already moves B once.
    EXPECT_EQ(bFull, 19);
    EXPECT_EQ(aGone - bFull, 20);
}

TEST_F(EndingTest, PairsAndCoverFollowTheirCommands) {
    struct Case {
        const char* name;
        const char* command;
        // A pointer to member lets each row name the alpha it checks, read below through the scene
        // at hand.
        float EndingScene::*alpha;
        float expected;
    } cases[] = {
        {"right piece swaps to C", "@f1", &EndingScene::alphaC, 1.0f},
        {"C then D gone", "@f-", &EndingScene::alphaD, 0.0f},
        {"medal shown", "@b1", &EndingScene::alphaE, 1.0f},
        {"cover gone", "@z0", &EndingScene::coverAlpha, 0.0f},
    };
    for (const Case& c : cases) {
        open(std::string("first\n") + c.command + "\nnext\n");
        skipFade();
        // The first line takes 201 frames and the slowest change, the cover, 200 more, so 210
        // leaves a small margin for rounding.
        for (int i = 0; i < 201 + 210; ++i) frame();
        EXPECT_EQ((*scene).*c.alpha, c.expected) << c.name;
        scene.reset();
    }
    // The cover takes 200 frames to clear, then the base shows.
    open("first\n@z0\nnext\n");
    skipFade();
    for (int i = 0; i < 201; ++i) frame();
    // The command's frame has taken one step of 1/200, which leaves about 0.995. After 198 more a
    // single step remains, about 0.005, and the four frames after that remove it with some slack
    // for float rounding.
    EXPECT_GT(scene->coverAlpha, 0.99f);
    for (int i = 0; i < 198; ++i) frame();
    EXPECT_GT(scene->coverAlpha, 0.0f);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(scene->coverAlpha, 0.0f);
    EXPECT_EQ(scene->alphaC, 0.0f) << "D shown keeps C away";
    // The final cover and its fading band.
    open("first\n@z1\nnext\n");
    skipFade();
    for (int i = 0; i < 201; ++i) frame();
    EXPECT_EQ(scene->finalCover, 1u);
    EXPECT_EQ(scene->coverTarget, 1.0f);
}

// Runs the whole tail of the ending once without a key and once with it held from the start. The
// line after @e must not appear, since @e moves the index straight to the end.
TEST_F(EndingTest, TheRollTheEndAndTheChangeToTheResult) {
    for (bool key : {false, true}) {
        open("only\n@e\nnever\n");
        skipFade();
        hold(key);
        runScript();
        ASSERT_EQ(scene->current, scene->lines.size());
        ASSERT_EQ(scene->roll.size(), 7u);
        EXPECT_EQ(scene->roll[0][0], "- Produced by -");
        EXPECT_EQ(scene->roll[6], std::vector<std::string>{"and of course, you"});
        std::vector<int> pages;
        int frames = 0;
        size_t page = 0;
        uint32_t brightest = 0;
        // The frame count restarts with each page, so the bound of 5000 applies to one page and
        // not to the whole roll.
        while (scene->page < scene->roll.size() && frames < 5000) {
            frame();
            ++frames;
            if (scene->rollAlpha > brightest) brightest = scene->rollAlpha;
            if (scene->page != page) {
                pages.push_back(frames);
                frames = 0;
                page = scene->page;
            }
        }
        EXPECT_EQ(pages, std::vector<int>(7, key ? 80 : 240)) << (key ? "held" : "free");
        EXPECT_EQ(brightest, 0xff000000u);
        // "THE END" grows for 127 frames; a key held all along then leaves at once.
        int grow = 0;
        // The alpha sits in the top byte and stops the loop at 0xfe, or 254, which over 127 frames
        // is two steps a frame.
        while (scene->endAlpha < 0xfe000000u && grow < 1000) {
            frame();
            ++grow;
        }
        EXPECT_EQ(grow, 127);
        frame();
        // A held key is enough here, no new press is needed. Without a key the scene waits, and
        // the 30 idle frames below show that it does not leave by itself in that time.
        EXPECT_EQ(scene->leaving, key);
        hold(false);
        if (!key) {
            for (int i = 0; i < 30; ++i) frame();
            EXPECT_FALSE(scene->leaving);
            hold(true);
            frame();
            hold(false);
            EXPECT_TRUE(scene->leaving);
        }
        EXPECT_EQ(scene->fade.mode, 1u);
        // The change is requested in the frame after the 60 frames of the fade-out, so the spy has
        // to be empty at 60 and filled at 61.
        for (int i = 0; i < 60; ++i) frame();
        EXPECT_TRUE(manager->changes.empty());
        frame();
        EXPECT_EQ(manager->changes, std::vector<int32_t>{SceneResult});
        manager->changes.clear();
        scene.reset();
    }
}

TEST_F(EndingTest, AMissingScriptShowsItsMessageThenTheRoll) {
    // Made directly instead of through open(), so the test's fresh directory holds no script. The
    // message counts as an ordinary text line and stays its 201 frames.
    scene = std::make_unique<EndingScene>();
    ASSERT_EQ(scene->lines, std::vector<std::string>{"*** error: edデータ破損 ***"});
    skipFade();
    for (int i = 0; i < 201; ++i) frame();
    EXPECT_EQ(scene->current, scene->lines.size());
    EXPECT_EQ(scene->page, 0u);
}

TEST_F(EndingTest, DrawsPicturesBandAndTextOnTheHeadlessDevice) {
    open("first\n@z0\nnext\n");
    // Keeps the draws made of screen vertices and returns copies, so the recorder can be cleared
    // for the next picture while they are still being read.
    auto screenDraws = [] {
        std::vector<host::HeadlessGpu::Draw> out;
        for (const auto& d : gpu().draws)
            if (d.stride == sizeof(ScreenVertex)) out.push_back(d);
        return out;
    };
    // Under the full cover only the cover, the band, the text and the fade are drawn.
    gpu().draws.clear();
    scene->draw();
    auto draws = screenDraws();
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(draws[0].vertexCount, 4u);
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(0).x, -1.0f);
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(3).x, 640.0f);
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(0).diffuse, 0xff000000u);
    EXPECT_EQ(draws[0].renderState(host::rs::ZEnable), 0u);
    // A reference into draws, which is assigned anew further down, so it holds only until then.
    const auto& band = draws[1];
    ASSERT_EQ(band.vertexCount, 8u);
    EXPECT_EQ(band.texture, nullptr);
    const float rows[4] = {370, 395, 405, 430};
    const uint32_t colours[4] = {0, 0x60000000u, 0x60000000u, 0};
    for (int r = 0; r < 4; ++r) {
        for (int side = 0; side < 2; ++side) {
            // The band is a strip of four rows with a left and a right vertex each, so row 2 is
            // vertices 4 and 5. It is clear at 370, reaches alpha 0x60 at 395, holds it to 405 and
            // is clear again at 430.
            const ScreenVertex v = band.vertex<ScreenVertex>(2 * r + side);
            EXPECT_EQ(v.y, rows[r]);
            EXPECT_EQ(v.x, side ? 641.0f : -1.0f);
            EXPECT_EQ(v.diffuse, colours[r]) << "row " << r;
        }
    }
    // With the cover half gone: the base, A and D (in ed01 and ed02), then the cover.
    skipFade();
    for (int i = 0; i < 301; ++i) frame();
    gpu().draws.clear();
    scene->draw();
    draws = screenDraws();
    ASSERT_GE(draws.size(), 5u);
    // Texture offsets are divided by 512, a power of two, so they are exact as floats and can be
    // compared for equality.
    struct Expect {
        float x0, y0, u0, v0;
    } pieces[] = {{-1, -1, 0, 0}, {55, 89, 0, 121 / 512.0f}, {497, 205, 369 / 512.0f, 237 / 512.0f}, {-1, -1, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        const ScreenVertex v = draws[k].vertex<ScreenVertex>(0);
        EXPECT_EQ(v.x, pieces[k].x0) << "piece " << k;
        EXPECT_EQ(v.y, pieces[k].y0) << "piece " << k;
        EXPECT_EQ(v.u, pieces[k].u0) << "piece " << k;
        EXPECT_EQ(v.v, pieces[k].v0) << "piece " << k;
        // Strip order: the second corner is the bottom-left one.
        EXPECT_EQ(draws[k].vertex<ScreenVertex>(1).x, pieces[k].x0) << "piece " << k;
    }
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(0).diffuse, 0xff000000u);
    EXPECT_EQ(draws[1].vertex<ScreenVertex>(0).diffuse, 0xff000000u);
    // Truncated, not rounded: after 101 steps of 1/200 the cover is at about 0.495, which times
    // 255 gives 126, or 0x7e in the top byte.
    EXPECT_EQ(draws[3].vertex<ScreenVertex>(0).diffuse, static_cast<uint32_t>(scene->coverAlpha * 255.0f) << 24);
    EXPECT_EQ(singleton<CGlyphText>::get()->scale, 1.0f);
}

TEST_F(EndingTest, TheFactoryBuildsTheEnding) {
    testsupport::writeFile("dat/ed.dat", "first\n");
    smart_ptr<Scene> built;
    SceneFactory().createScene(built, SceneEnding);
    ASSERT_FALSE(built.isNull());
    EXPECT_NE(dynamic_cast<EndingScene*>(&*built), nullptr);
}

// Uses the real manager in place of the spy, so the factory and the scene change take part.
TEST_F(EndingTest, OnTheSceneStackItLeadsToTheResultScreen) {
    testsupport::writeFile("dat/ed.dat", "first\n@m0\nsecond\n@e\n");
    // The change at the end builds the real result screen, so a record object is put in place
    // before the run starts.
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData());
    manager.reset();
    SceneManager stack;
    stack.changeScene(SceneEnding);
    // A change is only a request until it is applied. The loop does the same after each update, so
    // the new scene is on top before the loop condition looks at it.
    stack.applyRequest();
    ASSERT_EQ(stack.getSceneStack().back().id, SceneEnding);
    ASSERT_NE(dynamic_cast<EndingScene*>(&*stack.getSceneStack().back().scene), nullptr);
    hold(true);
    int frames = 0;
    for (; frames < 5000 && stack.getSceneStack().back().id == SceneEnding; ++frames) {
        stack.poll();
        CInput* input = singleton<CInput>::get();
        input->poll();
        input->getControler()->update();
        stack.update();
        stack.applyRequest();
    }
    hold(false);
    EXPECT_EQ(stack.getSceneStack().back().id, SceneResult);
    // Fade in, two lines, seven pages, THE END growing, one frame with the key, the fade out, the change.
    EXPECT_EQ(frames, 60 + 2 * 31 + 7 * 80 + 127 + 1 + 60 + 1);
}

} // namespace
