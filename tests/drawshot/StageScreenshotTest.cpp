// A stage on the real OpenGL device (SDL's offscreen driver, Mesa): the busy fixture after a fixed
// number of frames of a fixed input, drawn by the play scene with the in-play display, written as a PNG
// and checked for what must be on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/App.h"
#include "core/Random.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "screens/GameScene.h"
#include "stage/Stage.h"
#include "support/Png.h"
#include "support/RealGame.h"
#include "support/Screen.h"
#include "support/RealHost.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
constexpr uint32_t kLeft = 0x4, kUp = 0x1, kShot = 0x10;
constexpr int kFrames = 148; // past the blinking half of her start-up protection: drawn opaque

// Left and up for the first 20 frames, then only the shot held.
class ScriptedStage : public Stage {
public:
    explicit ScriptedStage(PlayerStatus* status) : Stage(smart_ptr<ReplayData>(), status, -2) {}
    void getInput(uint32_t* input) override {
        *input = (frame < 20 ? kLeft | kUp : 0) | kShot;
        ++frame;
    }
    void onClear() override {}
    int frame = 0;
};

// The scripted stage drawn by the play scene itself, with its view, viewports and depth states; past
// the intro, so no sheet or title card lies over the field.
class ScriptedPlay : public GameScene {
public:
    ScriptedPlay() {
        stage = smart_ptr<Stage>(new ScriptedStage(&status), true);
        state = kPlay;
        frame = kIntroFrames;
    }
    void update() override {
        fade.step();
        stage->update();
    }
};

struct Picture : testsupport::ScreenPicture {
    bool dark(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 12 && p[1] < 12 && p[2] < 12;
    }
    // Share of the rectangle taken by its most frequent colour: near 1 where fog covers everything.
    double commonestColourShare(int x0, int y0, int x1, int y1) const {
        std::unordered_map<uint32_t, int> counts;
        int most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = at(x, y);
                most = std::max(most, ++counts[uint32_t(p[0]) << 16 | p[1] << 8 | p[2]]);
            }
        return static_cast<double>(most) / ((x1 - x0) * (y1 - y0));
    }
};

TEST(StageScreenshot, TheBusyStageWithItsDisplay) {
    std::string why;
    if (!testsupport::installRealHost(&why)) GTEST_SKIP() << why;
    host::window().destroy(); // the services make their own window
    testsupport::linkGameData({"img", "snd", "bgm"});
    fs::create_directories("dat");
    for (const auto& f : fs::directory_iterator(fs::path(QS_BINARY_DIR) / "fixtures" / "scripts" / "busy"))
        fs::copy_file(f.path(), fs::path("dat") / f.path().filename(), fs::copy_options::overwrite_existing);
    testsupport::writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    CRandom::reseedAllForTests(0);
    createServices(AppArguments{});

    Picture picture;
    int playerX = 0, playerY = 0;
    {
        ScriptedPlay play;
        testsupport::runFrames(play, kFrames);
        host::gpu().readFrame(picture.rgba);
        playerX = (play.stage->player.x + 128) >> 8;
        playerY = (play.stage->player.y + 128) >> 8;
    }
    deleteServices();
    testsupport::restoreHeadlessHost();
    ASSERT_EQ(picture.rgba.size(), 640u * 480u * 4u);

    EXPECT_TRUE(testsupport::writePng("stage.png", 640, 480, picture.rgba));
    EXPECT_TRUE(testsupport::writeScreenshot("stage", picture.rgba));

    auto lit = [&](int x, int y) { return !picture.dark(x, y); };
    // The panels: the left strip and the right panel are painted all over.
    EXPECT_GT(picture.share(0, 0, 16, 480, lit), 0.9);
    EXPECT_GT(picture.share(412, 0, 640, 46, lit), 0.9);
    EXPECT_GT(picture.share(412, 400, 640, 480, lit), 0.9);
    // The portrait window shows the witch's face over the weapon picture.
    EXPECT_GT(picture.share(460, 60, 600, 220, lit), 0.5);
    // The witch moved up and left from her start and stands there, drawn 12 pixels below her point.
    EXPECT_LT(playerX, 195);
    EXPECT_LT(playerY, 416);
    const int sx = playerX + 20, sy = playerY + 12;
    EXPECT_GT(picture.share(sx - 16, sy - 28, sx + 16, sy + 20, lit), 0.25);
    // The field away from her shows the background of stage 1, not black.
    EXPECT_LT(picture.share(20, 300, 410, 380, [&](int x, int y) { return picture.dark(x, y); }), 0.3);
    // Seen from the play scene's camera, not lost in the fog: no one colour covers the field (a fogged
    // field is two thirds its fog colour), and the grey street runs below the witch's shots.
    EXPECT_LT(picture.commonestColourShare(20, 0, 410, 480), 0.2);
    EXPECT_LT(picture.medianBrightness(20, 300, 100, 380), 215) << "the street, darker than the near-white fog";
    // The houses at the far end: dark roofs and windows on both sides, the right one's roof red tiles.
    auto shaded = [&](int x, int y) { return picture.brightness(x, y) < 100; };
    EXPECT_GT(picture.share(22, 30, 130, 100, shaded), 0.15) << "the house on the left";
    EXPECT_GT(picture.share(320, 30, 408, 100, shaded), 0.15) << "the house on the right";
    auto red = [&](int x, int y) {
        const uint8_t* p = picture.at(x, y);
        return p[0] > p[1] + 40 && p[0] > p[2] + 40;
    };
    EXPECT_GT(picture.share(320, 30, 408, 100, red), 0.1) << "the red roof on the right";
}

} // namespace
