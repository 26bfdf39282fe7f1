/*
 * Checks CWindow on the headless host: where it is placed, how it fails, how it shows the cursor
 * and how messages travel. A message goes from the host's queue through pumpMessages(), or
 * straight into windowProc(), to the listeners in the order they were added. An answer of 0 passes
 * it on, and any other answer stops it and becomes the result.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/TextCodec.h"
#include "host/Host.h"
#include "platform/Window.h"

namespace {
// The cast to a reference throws std::bad_cast if another kind of host is installed, so SetUp()
// has to install the headless one first.
host::HeadlessWindow& headless() { return dynamic_cast<host::HeadlessWindow&>(host::window()); }

// Notes the messages it gets and gives one fixed answer, so a test can tell who was asked and
// whose answer won.
struct Recorder : MessageListener {
    explicit Recorder(int32_t answer) : answer(answer) {}
    int32_t handleMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) override {
        seen.push_back(message);
        return answer;
    }
    int32_t answer;
    std::vector<uint32_t> seen;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { host::install(host::Mode::Headless); }
};
} // namespace

TEST_F(WindowTest, CentredBorderlessAndTitled) {
    // The desktop size must be set before the window is built, as the position comes from it:
    // (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    headless().desktopWidth = 1024;
    headless().desktopHeight = 768;
    CWindow window(nullptr, 0);
    int x = 0, y = 0;
    host::window().position(x, y);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 144);
    EXPECT_EQ(headless().desc.width, 640);
    EXPECT_EQ(headless().desc.height, 480);
    EXPECT_EQ(headless().desc.titleUtf8, textcodec::cp932ToUtf8("星降りのリゼ"));
}

TEST_F(WindowTest, CreationFailureThrows) {
    headless().failCreate = true;
    try {
        CWindow window(nullptr, 0);
        FAIL();
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@Window  ウィンドウ生成失敗・・・なんでやねん(;´д`)");
    }
}

TEST_F(WindowTest, ListenersAnswerInOrderAndTheFirstAnswerWins) {
    CWindow window(nullptr, 0);
    Recorder quiet(0), answering(7), late(9);
    window.getListeners().add(&quiet);
    window.getListeners().add(&answering);
    window.getListeners().add(&late);
    EXPECT_EQ(CWindow::windowProc(nullptr, host::msg::Close, 0, 0), 7);
    EXPECT_EQ(quiet.seen.size(), 1u);
    EXPECT_TRUE(late.seen.empty());
    // The result is 1 although a listener that answers 7 is still in the list.
    EXPECT_EQ(CWindow::windowProc(nullptr, host::msg::Destroy, 0, 0), 1) << "the window keeps its destruction quiet";
    window.getListeners().remove(&answering);
    EXPECT_EQ(CWindow::windowProc(nullptr, host::msg::Close, 0, 0), 9);
    window.getListeners().clear();
    EXPECT_EQ(CWindow::windowProc(nullptr, host::msg::Close, 0, 0), 0) << "nobody: the default processing";
}

TEST_F(WindowTest, TheCursorChangesOnlyOnAChange) {
    CWindow window(nullptr, 0);
    const int before = headless().cursorCalls;
    window.showCursor(false);
    window.showCursor(false);
    EXPECT_EQ(headless().cursorCalls, before + 1);
    window.setCursorSuppressed(true);
    // The wish to show is kept while suppressed, and lifting the suppression below applies it
    // without another showCursor() call.
    window.showCursor(true);
    EXPECT_FALSE(headless().cursorVisible) << "suppressed keeps it hidden";
    window.setCursorSuppressed(false);
    EXPECT_TRUE(headless().cursorVisible);
}

TEST_F(WindowTest, PumpedMessagesReachTheListeners) {
    CWindow window(nullptr, 0);
    Recorder r(0);
    window.getListeners().add(&r);
    headless().post({host::msg::KillFocus, 0, 0});
    headless().post({host::msg::Close, 0, 0});
    CWindow::pumpMessages();
    EXPECT_EQ(r.seen, (std::vector<uint32_t>{host::msg::KillFocus, host::msg::Close}));
}
