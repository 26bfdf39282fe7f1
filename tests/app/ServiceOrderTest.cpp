// The services' order of creation and deletion across a whole run, read from what each of them logs
// as it starts and stops (the bitmap font only speaks of a damaged font picture, so it is given one).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "support/TestSupport.h"

namespace {

using testsupport::logLines;

struct Mark {
    const char* service;
    const char* line;
};

// The run of the application from start-up to a closed window in a fresh directory; its log.
std::vector<std::string> runToTheEnd(bool damagedFont) {
    const std::filesystem::path dir = testsupport::freshDir("service-order");
    std::filesystem::current_path(dir);
    if (damagedFont) {
        std::filesystem::create_directories("img");
        testsupport::writeFile("img/font.tex", std::string(8, '\0')); // a picture of no size
    } else {
        std::filesystem::create_directory_symlink(std::filesystem::path(QS_GAME_DIR) / "img", "img");
    }
    host::install(host::Mode::Headless);
    dynamic_cast<host::HeadlessWindow&>(host::window()).post({host::msg::Close, 0, 0});
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    std::vector<std::string> lines = logLines();
    std::filesystem::current_path(testsupport::runDir());
    return lines;
}

TEST(ServiceOrder, CreatedInTheFixedOrderAndDeletedInTheShutdownOrder) {
    // The first line each service logs, in the order the lines must stand.
    const Mark marks[] = {
        {"graphics device", "Direct3Dを初期化します"},
        {"sound", "DirectMusicを初期化します"},
        {"input", "DirectInputを初期化します"},
        {"bitmap font", "./img/font.texは不正な形式です。"},
        {"glyph text", "日本語フォントが使えます"},
        {"sound-effect table", "./snd/shot.wavが見つかりません"},
        {"end of start-up", "====初期化処理終了===="},
        {"start of shutdown", "====終了処理開始===="},
        {"input", "キーボードを解放しました"},
        {"sound", "BGM用オーディオパスを解放しました"},
        {"graphics device", "Direct3Dデバイスを解放しました"},
        {"end of log", "====End of Log===="},
    };
    const std::vector<std::string> lines = runToTheEnd(true);
    size_t from = 1; // after the time stamp
    for (const Mark& m : marks) {
        size_t at = from;
        while (at < lines.size() && lines[at] != m.line) ++at;
        ASSERT_LT(at, lines.size()) << m.service << " missing or out of order";
        from = at + 1;
    }
    EXPECT_EQ(from, lines.size()) << "the end of the log is the last line";
}

TEST(ServiceOrder, BothFontsReleaseTheirTexturesBeforeTheDeviceCloses) {
    for (bool damagedFont : {false, true}) {
        runToTheEnd(damagedFont);
        const auto& gpu = static_cast<host::HeadlessGpu&>(host::gpu());
        EXPECT_FALSE(gpu.opened) << damagedFont;
        EXPECT_EQ(gpu.texturesAliveAtClose, 0) << (damagedFont ? "the glyph text's" : "the fonts'");
    }
}

TEST(ServiceOrder, AFailedStartUpHasMadeOnlyTheServicesBeforeTheOneThatFailed) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* lastLine;
        bool windowMade, recordsLoaded;
    };
    const Case cases[] = {
        {"window", [] { dynamic_cast<host::HeadlessWindow&>(host::window()).failCreate = true; },
         "error@Window  ウィンドウ生成失敗・・・なんでやねん(;´д`)", false, false},
        {"graphics device", [] { static_cast<host::HeadlessGpu&>(host::gpu()).failProbe = true; },
         "DirectXのバージョンを確認してください", true, true},
    };
    for (const Case& c : cases) {
        std::filesystem::current_path(testsupport::freshDir("failed-start-up"));
        host::install(host::Mode::Headless);
        c.fail();
        EXPECT_EQ(runApplication(AppArguments{}), 0) << c.name;
        const std::vector<std::string> lines = logLines();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), c.lastLine) << c.name;
        // The window keeps what it was made with; the record database makes ./record as it loads.
        EXPECT_EQ(!dynamic_cast<host::HeadlessWindow&>(host::window()).desc.titleUtf8.empty(), c.windowMade) << c.name;
        EXPECT_EQ(std::filesystem::is_directory("record"), c.recordsLoaded) << c.name;
        std::filesystem::current_path(testsupport::runDir());
    }
}

} // namespace
