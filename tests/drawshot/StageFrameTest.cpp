// A stage frame drawn through the stage itself on the recording device: the passes, the display
// and the clear result find what the stage holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Texture.h"
#include "stage/Stage.h"
#include "stage/sheets/Sheets.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A stage that needs no player: the input is the same every frame, and clearing the stage triggers
// nothing further.
class QuietStage : public Stage {
public:
    explicit QuietStage(PlayerStatus* status) : Stage(smart_ptr<ReplayData>(), status, -1) {}
    void getInput(uint32_t* input) override { *input = 0x10; } // the shot held
    void onClear() override {}
};

class StageFrameTest : public ::testing::Test {
protected:
    // The order matters. The working directory comes first because the later paths are relative to
    // it, and it must be new because copy_file without an overwrite option fails on an existing
    // file. The game files, the random seed and the headless host must all be in place before
    // createServices.
    void SetUp() override {
        dir = testsupport::freshDir("stage-frame");
        fs::current_path(dir);
        std::error_code ignored;
        for (const char* sub : {"img", "snd", "bgm"}) fs::create_directory_symlink(fs::path(QS_GAME_DIR) / sub, sub, ignored);
        fs::create_directories("dat");
        for (const auto& f : fs::directory_iterator(fs::path(QS_BINARY_DIR) / "fixtures" / "scripts" / "busy"))
            fs::copy_file(f.path(), fs::path("dat") / f.path().filename());
        testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
        CRandom::reseedAllForTests(0);
        host::install(host::Mode::Headless);
        createServices(AppArguments{});
    }
    // Services go first, while the working directory is still the one they were created in.
    void TearDown() override {
        deleteServices();
        fs::current_path(testsupport::runDir());
    }
    // The cast holds because SetUp installs the host in headless mode.
    static host::HeadlessGpu& gpu() { return static_cast<host::HeadlessGpu&>(host::gpu()); }
    // Clears the record first, so that the counts afterwards cover this one frame.
    static void drawFrame(Stage& stage) {
        gpu().clearRecord();
        stage.drawBackground();
        stage.drawObjects();
        stage.drawResult();
        stage.drawInfo();
        stage.drawEvent();
    }
    // Counts draw calls, not sprites: a whole batch sharing one texture counts as 1.
    size_t drawsWith(const host::Texture* t) const {
        size_t n = 0;
        for (const auto& d : gpu().draws) n += d.texture == t ? 1 : 0;
        return n;
    }
    fs::path dir;
};

TEST_F(StageFrameTest, APlayingFrameAndAClearingOne) {
    PlayerStatus status;
    QuietStage stage(&status);
    for (int i = 0; i < 90; ++i) stage.update();
    // Without enemies and shots on the field, the draw counts below would prove nothing about
    // their passes.
    ASSERT_GT(stage.enemies.count, 0);
    ASSERT_GT(stage.myBullets.count, 0);

    drawFrame(stage);
    EXPECT_EQ(stage.drawFrames, 1u);
    EXPECT_EQ(drawsWith(singleton<EnemyTexture>::get()->deviceTexture()), 1u);
    EXPECT_EQ(drawsWith(singleton<MyBulletTexture>::get()->deviceTexture()), 1u);
    EXPECT_EQ(drawsWith(singleton<PlayerTexture>::get()->deviceTexture()), 1u);
    EXPECT_EQ(drawsWith(stage.infoTexture.raw()->texture), 1u);
    EXPECT_EQ(drawsWith(stage.digitTexture.raw()->texture), 2u);
    EXPECT_EQ(drawsWith(stage.resultTexture.raw()->texture), 0u); // still playing
    // The enemies' draw comes before the witch's, the display after both.
    const auto& draws = gpu().draws;
    // The size of the list stands for "not found". If the enemies or the witch were never drawn,
    // one of the comparisons below would fail, as no index can be less than a smaller or equal
    // one.
    size_t enemies = draws.size(), witch = draws.size(), panel = draws.size();
    for (size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].texture == singleton<EnemyTexture>::get()->deviceTexture()) enemies = i;
        if (draws[i].texture == singleton<PlayerTexture>::get()->deviceTexture()) witch = i;
        if (draws[i].texture == stage.infoTexture.raw()->texture) panel = i;
    }
    EXPECT_LT(enemies, witch);
    EXPECT_LT(witch, panel);
    // Six vertices, two triangles, for each enemy: 5 enemies would need 30 in the single draw.
    EXPECT_EQ(draws[enemies].vertexCount, 6u * stage.enemies.count);

    // Sets the cleared state directly instead of playing to the end. No update runs in between, so
    // the same stage is drawn again and the result sheet goes from no draws to one.
    stage.state = Stage::kCleared;
    stage.clearFrames = 100;
    drawFrame(stage);
    EXPECT_EQ(stage.drawFrames, 2u);
    EXPECT_EQ(drawsWith(stage.resultTexture.raw()->texture), 1u);
}

} // namespace
