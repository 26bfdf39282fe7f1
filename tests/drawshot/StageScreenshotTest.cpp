// A stage on the real OpenGL device (SDL's offscreen driver, Mesa): the busy fixture after a fixed
// number of frames of a fixed input, with the in-play display, written as a PNG and checked for what
// must be on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "host/Gpu.h"
#include "host/Host.h"
#include "host/Window.h"
#include "platform/DG.h"
#include "stage/Stage.h"
#include "support/Png.h"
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

struct Picture : testsupport::ScreenPicture {
    bool dark(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 12 && p[1] < 12 && p[2] < 12;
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
        PlayerStatus status;
        ScriptedStage stage(&status);
        CDG& dg = *singleton<CDG>::get();
        for (int frame = 0; frame < kFrames; ++frame) {
            stage.update();
            if (dg.beginScene()) {
                // The play scene's order: the background in the field's viewport with depth, then
                // the objects and the display over the whole screen without it.
                dg.device->setRenderState(host::rs::ZEnable, 1);
                dg.device->setRenderState(host::rs::ZWriteEnable, 1);
                dg.setViewport(20, 0, 390, 480, 200.0f);
                dg.setFVF(kWorldVertexFVF);
                stage.drawBackground();
                dg.device->setRenderState(host::rs::ZEnable, 0);
                dg.device->setRenderState(host::rs::ZWriteEnable, 0);
                dg.setViewport(0, 0, 640, 480, 200.0f);
                dg.setFVF(kScreenVertexFVF);
                stage.drawObjects();
                stage.drawResult();
                stage.drawInfo();
                stage.drawEvent();
            }
            dg.endScene();
        }
        host::gpu().readFrame(picture.rgba);
        playerX = (stage.player.x + 128) >> 8;
        playerY = (stage.player.y + 128) >> 8;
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
}

} // namespace
