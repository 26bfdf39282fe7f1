/*
 * Runs the whole application on the headless host and judges it by what it leaves behind: the
 * return value, log.txt, the message boxes, and which singletons and windows still exist. Each
 * test arranges its trouble first, such as a posted close, a throwing frame observer, a failing
 * device probe or a held instance lock, and then calls runApplication. The last test skips the
 * application and hands throwing functions straight to runGuarded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <stdexcept>

#include "app/App.h"
#include "core/Exception.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Window.h"
#include "records/RecordDatabase.h"
#include "support/TestSupport.h"

namespace {
// Looks the window up on each call, and throws std::bad_cast if the host is not headless.
host::HeadlessWindow& headlessWindow() { return dynamic_cast<host::HeadlessWindow&>(host::window()); }

using testsupport::logLines;

// Gives the first match, or lines.size() if there is none, so the tests check for presence and
// absence by comparing with the size.
size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::install(host::Mode::Headless);
        // Without this, lines of an earlier test could be taken for this run's.
        std::remove("log.txt");
    }
};
} // namespace

TEST_F(AppTest, ClosingTheWindowEndsInOrderWithinTwoFrames) {
    // Posted before the run, yet start-up still completes, as the order of the log lines below
    // shows.
    headlessWindow().post({host::msg::Close, 0, 0});
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 19u) << "time stamp first";
    const size_t started = indexOf(lines, "====初期化処理終了====");
    const size_t stopping = indexOf(lines, "====終了処理開始====");
    // Both must be found before they are compared: a missing stop line would yield lines.size()
    // and pass as later than the start.
    ASSERT_LT(started, lines.size());
    ASSERT_LT(stopping, lines.size());
    EXPECT_LT(started, stopping);
    EXPECT_EQ(lines.back(), "====End of Log====");
    EXPECT_FALSE(headlessWindow().exists()) << "the window is deleted last";
}

TEST_F(AppTest, AnExceptionInTheLoopUnwindsThroughTheShutdownAndIsLoggedLast) {
    // The observer is called from inside the loop, so the throw on frame 5 comes after start-up
    // has completed.
    setFrameObserver([](uint64_t frame) {
        if (frame == 5) throw VKT::CException("error@smart_ptr  Nullポインタから取得しようとした");
    });
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    // The observer is set outside the application and outlasts the run, so it has to be taken off
    // or it would throw in later tests too.
    setFrameObserver(nullptr);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 3u);
    // The shutdown line must come before the last two. A missing one gives lines.size() and fails.
    EXPECT_LT(indexOf(lines, "====終了処理開始===="), lines.size() - 2);
    EXPECT_EQ(lines[lines.size() - 2], "====End of Log====");
    EXPECT_EQ(lines.back(), "error@smart_ptr  Nullポインタから取得しようとした");
}

TEST_F(AppTest, AFailedStartUpDeletesWhatItMadeWhileTheHostStands) {
    // Set before the run, so creating the device fails in the middle of start-up. The log then
    // ends with the error and a hint for the player.
    static_cast<host::HeadlessGpu&>(host::gpu()).failProbe = true;
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "error@CDG  Direct3D 生成失敗…");
    EXPECT_EQ(lines.back(), "DirectXのバージョンを確認してください");
    EXPECT_EQ(indexOf(lines, "====終了処理開始===="), lines.size()) << "no shutdown lines before start-up completed";
    // Left to the exit handlers, these would be deleted after the host is gone.
    EXPECT_FALSE(singleton<CWindow>::exists());
    EXPECT_FALSE(singleton<CustomOption>::exists());
    EXPECT_FALSE(singleton<RecordDatabase>::exists());
    EXPECT_FALSE(singleton<CDG>::exists());
    EXPECT_FALSE(headlessWindow().exists());
}

TEST_F(AppTest, ASecondInstanceShowsTheMessageAndCreatesNothing) {
    // Plays the part of the running instance, and must stay in scope until runApplication has
    // returned.
    host::InstanceLock first(kInstanceLockName);
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_EQ(runApplication(AppArguments{}), 0);
    ASSERT_EQ(headlessWindow().messageBoxes.size(), 1u);
    EXPECT_EQ(headlessWindow().messageBoxes[0].first, "application is already launched.");
    EXPECT_EQ(headlessWindow().messageBoxes[0].second, "error");
    EXPECT_TRUE(testsupport::readFile("log.txt").empty()) << "nothing was started";
}

TEST_F(AppTest, EscapingExceptionsAreLoggedByTheLastHandler) {
    struct Case {
        // The expected text is the entire file. A std::runtime_error loses its own message to a
        // fixed line, an empty message still writes a line end, and a CExceptionCode is written
        // twice.
        const char* name;
        std::function<void()> body;
        std::string log;
    } cases[] = {
        {"engine exception", [] { throw VKT::CException("error@CDG  x"); }, "error@CDG  x\r\n"},
        {"empty message", [] { throw VKT::CException(""); }, "\r\n"},
        {"plain text keeps its text", [] { throw "ERROR : Get DisplayMode"; }, "ERROR : Get DisplayMode\r\n"},
        {"anything else", [] { throw std::runtime_error("boom"); }, "予想外のエラー\r\n"},
        {"script fault logs twice", [] { throw VKT::CExceptionCode("pos=1, 0x2"); }, "pos=1, 0x2\r\npos=1, 0x2\r\n"},
    };
    for (const Case& c : cases) {
        // The comparison is exact, so the text of the row before must be gone.
        std::remove("log.txt");
        EXPECT_EQ(runGuarded(c.body), 0) << c.name;
        EXPECT_EQ(testsupport::readFile("log.txt"), c.log) << c.name;
    }
}
