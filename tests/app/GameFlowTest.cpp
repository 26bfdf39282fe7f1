// The game driven as a player drives it, from the first frame: through the logo and the title menu
// into the story game, on the headless host and the built game data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "core/Exception.h"
#include "host/Host.h"
#include "host/Input.h"
#include "scene/SceneManager.h"
#include "screens/GameScene.h"
#include "stage/Stage.h"
#include "screens/SceneId.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace {
constexpr uint8_t kShotKey = 33; // F
constexpr uint8_t kRightKey = 205;

struct Stop {};
} // namespace

TEST(GameFlow, FromTheLogoIntoTheFirstStage) {
    host::install(host::Mode::Headless);
    testsupport::linkGameData();
    auto& input = dynamic_cast<host::HeadlessInput&>(host::input());
    uint64_t passes = 0;
    int32_t topScene = -1;
    bool reachedGame = false;
    uint64_t score = 0;
    uint32_t stageFrames = 0;
    setFrameObserver([&](uint64_t) {
        ++passes;
        if (SceneManager* m = getSceneManager(); m && !m->getSceneStack().empty()) topScene = m->getSceneStack().back().id;
        if (topScene == SceneNormalGame) {
            reachedGame = true;
            auto* game = dynamic_cast<GameScene*>(getSceneManager()->getSceneStack().back().scene.raw());
            if (game && game->stage) {
                score = game->status.scoreCounter.score;
                stageFrames = game->stage->stageFrames;
            }
        }
        // Tap SHOT every 20 passes until the game runs, then hold it and drift right.
        if (!reachedGame) {
            if (passes % 20 == 0) input.press(kShotKey);
            else input.releaseKey(kShotKey);
        } else {
            input.press(kShotKey);
            if (passes % 120 < 60) input.press(kRightKey);
            else input.releaseKey(kRightKey);
        }
        if (passes == 3000) throw VKT::CException("flow test done");
    });
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    setFrameObserver(nullptr);
    input.releaseAll();

    EXPECT_TRUE(reachedGame) << "last scene " << topScene;
    EXPECT_EQ(topScene, SceneNormalGame);
    EXPECT_GT(stageFrames, 600u) << "the first stage ran";
    EXPECT_GT(score, 0u) << "holding SHOT through the first waves scores";
    const std::string log = testsupport::readFile("log.txt");
    const std::string last = "flow test done\r\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last) << "nothing else ended the run";
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}
