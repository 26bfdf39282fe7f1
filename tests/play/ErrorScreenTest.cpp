/*
 * Drives a scene into its error state by two routes, a script that cannot be loaded and a bad word
 * met while the stage runs. The error screen is then judged by its draws: the first must be the
 * side frame, and the total must leave no room for the stage. The record is cleared just before
 * draw(), so earlier draws do not count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PlayFixture.h"
#include "records/RecordDatabase.h"
#include "screens/NormalGameScene.h"
#include "screens/SceneId.h"
#include "screens/TimeAttackScene.h"

namespace {
using playtest::Playground;
using playtest::SpyManager;
using Gpu = host::HeadlessGpu;

// The error screen draws the two panels, the fade twice and its three lines; anything more is the
// stage's background, objects or display.
constexpr size_t kErrorScreenDraws = 2 + 2 + 3;
} // namespace

TEST(ErrorScreenTest, ABadStageScriptShowsTheErrorScreenUntilStart) {
    Playground play("bad-script", true);
    // Written after the Playground has switched to its own directory with an empty dat, and before
    // the scene's first frame, which tries to load the script.
    testsupport::writeFile("dat/00001.kvs", std::string("\x01\x02\x03", 3));
    NormalGameScene scene;
    play.frame(scene);
    ASSERT_EQ(scene.state, GameScene::kError);
    EXPECT_TRUE(scene.stage.isNull());
    EXPECT_FALSE(scene.errorText.empty());

    play.gpu().clearRecord();
    scene.draw();
    const std::vector<Gpu::Draw>& draws = play.gpu().draws;
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(0).x, -1.0f) << "the side frame first";
    EXPECT_LE(draws.size(), kErrorScreenDraws);

    // frame() releases the keys of the previous call, so SHOT and START are tested one at a time:
    // the first must leave no request, the second exactly one.
    play.frame(scene, {playtest::kShotKey});
    EXPECT_TRUE(play.manager->requests.empty());
    play.frame(scene, {playtest::kStartKey});
    ASSERT_EQ(play.manager->requests.size(), 1u);
    EXPECT_EQ(play.manager->requests[0], (SpyManager::Request{RequestReturnTo, SceneTitle}));
    EXPECT_TRUE(singleton<TemporaryRecordData>::exists()) << "the records stay";
}

TEST(ErrorScreenTest, AnErrorInTheMiddleOfAStageHidesTheStage) {
    Playground play("mid-stage");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<GameScene>()> make;
    } cases[] = {
        {"story", [] { return std::unique_ptr<GameScene>(new NormalGameScene); }},
        {"time attack", [] { return std::unique_ptr<GameScene>(new TimeAttackScene); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GameScene> scene = c.make();
        play.frame(*scene);
        play.frames(*scene, 10);
        ASSERT_EQ(scene->state, GameScene::kPlay) << c.name;
        // Replaces the running script with four bad words. The position goes back to 0 because the
        // old one could lie beyond them, and the wait is cleared so that the very next frame reads
        // one.
        scene->stage->script.assign(4, ScriptWord{0xffff, 0});
        scene->stage->pc = 0;
        scene->stage->wait = 0;
        play.frame(*scene);
        ASSERT_EQ(scene->state, GameScene::kError) << c.name;
        EXPECT_NE(scene->errorText.find("pos="), std::string::npos) << c.name << ": " << scene->errorText;
        play.gpu().clearRecord();
        scene->draw();
        EXPECT_LE(play.gpu().draws.size(), kErrorScreenDraws) << c.name << ": no background, objects or display";
        EXPECT_EQ(play.gpu().draws.front().vertex<ScreenVertex>(0).x, -1.0f) << c.name;
    }
}
