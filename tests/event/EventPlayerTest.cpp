/*
 * Runs event scripts through an EventPlayer and checks its state and the draws it leaves on the
 * headless gpu. A script is written to the dat folder under a number, load() reads it by that
 * number and carries out its lines up to the first #wait, and each update() then plays one frame
 * with a mask of the keys held down. Pages turn only on a fresh press, so the helpers let go of
 * the keys before they press again. The tests share the dat folder of the working directory and
 * reuse numbers, so each one writes its own script before it loads it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "stage/event/EventPlayer.h"

namespace {
// A bit in the mask that update() takes, so several keys could be combined in one value.
constexpr uint32_t kShot = 0x10;
constexpr uint32_t kNone = 0;

// Binary mode keeps CR LF as it is given on every platform. Opening truncates an older file of the
// same number, and the temporary stream is closed at the end of its statement, so the text is
// complete on disk when load() follows.
void writeEvent(int number, const std::string& text) {
    std::filesystem::create_directories("dat");
    char name[32];
    std::snprintf(name, sizeof name, "dat/ev%02d.ev", number);
    std::ofstream(name, std::ios::binary) << text;
}

// Plays exactly one frame. The player compares the keys with the frame before, so two calls with
// the same mask are one long press, not two.
void press(EventPlayer& p, uint32_t input) { p.update(&input); }

// Releases all keys, then presses SHOT: one page on.
void advance(EventPlayer& p) {
    // Without this frame a key still down from an earlier call would not count as a new press and
    // the page would stay.
    press(p, kNone);
    press(p, kShot);
}
} // namespace

TEST(EventPlayer, CommandsSetColourSpeakerScaleAndSlots) {
    struct Case {
        const char* name;
        std::string script;
        uint32_t colour;
        // 0 is no speaker, 1 and 2 are the left slot talking and thinking, 3 and 4 the right slot.
        uint32_t speaker;
        float scale;
        size_t messages;
    };
    // The expected values are those at the end of the first page. A colour given to a slot reaches
    // the text only when that slot talks, and a slot without a colour leaves the current one. Six
    // digits get full alpha, so 112233 becomes 0xff112233.
    const Case cases[] = {
        {"plain text", "hello\nworld\n", 0xffffffff, 0, 1.0f, 2},
        {"font colour forces alpha", "#font.color00ff00\nx\n", 0xff00ff00, 0, 1.0f, 1},
        {"slot colour then talk", "#l.color00ff00\n#l.talk\nx\n", 0xff00ff00, 1, 1.0f, 1},
        {"talk without a slot colour keeps the colour", "#font.color112233\n#r.talk\nx\n", 0xff112233, 3, 1.0f, 1},
        {"left thinks", "#l.think\n", 0xffffffff, 2, 1.0f, 0},
        {"right thinks", "#r.think\n", 0xffffffff, 4, 1.0f, 0},
        {"notalk hides the tail", "#l.talk\n#notalk\n", 0xffffffff, 0, 1.0f, 0},
        {"large then small", "#font.large\n", 0xffffffff, 0, 2.0f, 0},
        {"small after large", "#font.large\n#font.small\n", 0xffffffff, 0, 1.0f, 0},
        {"unknown command is ignored", "# a comment\n#bogus\n#l.dance\n", 0xffffffff, 0, 1.0f, 0},
        {"text starting with a space is text", " #not a command\n", 0xffffffff, 0, 1.0f, 1},
        {"empty line is a text line", "\n\n", 0xffffffff, 0, 1.0f, 2},
        {"messages take the colour of their time", "a\n#font.colorff0000\nb\n", 0xffff0000, 0, 1.0f, 2},
        {"CR LF line ends", "a\r\n#font.large\r\n", 0xffffffff, 0, 2.0f, 1},
        {"a page ends at wait", "a\n#wait\nb\n", 0xffffffff, 0, 1.0f, 1},
    };
    for (const Case& c : cases) {
        writeEvent(1, c.script);
        EventPlayer p;
        // No update() follows: load() itself runs the script to the first #wait or the end. A
        // script of commands alone still leaves the player running, with an empty page.
        p.load(1);
        EXPECT_EQ(p.state, EventPlayer::kRunning) << c.name;
        EXPECT_EQ(p.textColour, c.colour) << c.name;
        EXPECT_EQ(p.speaker, c.speaker) << c.name;
        EXPECT_EQ(p.textScale, c.scale) << c.name;
        EXPECT_EQ(p.messages.size(), c.messages) << c.name;
    }
}

// A colour command affects only the lines after it, as each message stores the colour that was
// current when it was added.
TEST(EventPlayer, MessagesKeepTheirOwnColourAndText) {
    writeEvent(2, "a\n#font.colorff0000\nb\n");
    EventPlayer p;
    p.load(2);
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].colour, 0xffffffffu);
    EXPECT_EQ(p.messages[0].text, "a");
    EXPECT_EQ(p.messages[1].colour, 0xffff0000u);
    EXPECT_EQ(p.messages[1].text, "b");
}

// The commands set targets at once, while the visible values move towards them frame by frame.
// Portrait indices count from 0, and they are not checked against the number loaded.
TEST(EventPlayer, SlotCommandsMoveTintAndShake) {
    writeEvent(3, "#load1\n#load2\n#l.set1\n#l.front\n#r.back\n#r.shake\n#r.set5\n");
    EventPlayer p;
    p.load(3);
    EXPECT_EQ(p.portraits.size(), 2u) << "each #load appends one portrait";
    EXPECT_EQ(p.left.portrait, 1u);
    EXPECT_EQ(p.right.portrait, 5u) << "an index beyond the loaded portraits is kept";
    EXPECT_EQ(p.left.targetX, 0.0f);
    EXPECT_EQ(p.left.targetY, 120.0f);
    EXPECT_EQ(p.left.targetTint, 0xffffffffu);
    EXPECT_EQ(p.right.targetX, 312.0f);
    EXPECT_EQ(p.right.targetY, 152.0f);
    EXPECT_EQ(p.right.targetTint, 0xff9f9f9fu);
    EXPECT_EQ(p.right.shaking, 1u);
    // The front tint is reached in 24 frames of 0x040404.
    for (int i = 0; i < 23; ++i) press(p, kShot);
    // The left slot starts at the back tint: 0x9f plus 23 steps of 4 is 0xfb, and the 24th step
    // reaches 0xff exactly. Holding SHOT from the first frame does not turn the page meanwhile.
    EXPECT_NE(p.left.tint, 0xffffffffu);
    press(p, kShot);
    EXPECT_EQ(p.left.tint, 0xffffffffu);
    EXPECT_EQ(p.right.tint, 0xff9f9f9fu);
}

TEST(EventPlayer, PagesAdvanceOncePerPressAndSlideOutAtTheEnd) {
    writeEvent(4, "one\n#wait\ntwo\nthree\n#wait\nfour\n");
    EventPlayer p;
    p.load(4);
    // Only the text before the first #wait is on the page. The next page replaces these messages
    // instead of adding to them.
    ASSERT_EQ(p.messages.size(), 1u);
    // SHOT held from the load on does not skip the first page.
    press(p, kShot);
    press(p, kShot);
    EXPECT_EQ(p.messages[0].text, "one");
    press(p, kNone);
    press(p, 0x40); // BOMB advances too
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].text, "two");
    press(p, 0x40);
    EXPECT_EQ(p.messages[0].text, "two") << "a held key advances one page only";
    advance(p);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].text, "four");
    EXPECT_EQ(p.state, EventPlayer::kRunning);
    advance(p);
    EXPECT_EQ(p.state, EventPlayer::kSlidingOut);
    // The end of the script sends the window and both portraits off towards hidden positions. The
    // player stays in this state for 60 frames, and the 60th drops the lines and messages and
    // makes it idle.
    EXPECT_EQ(p.windowTargetY, 720.0f);
    EXPECT_EQ(p.left.targetX, p.left.hiddenX);
    EXPECT_EQ(p.right.targetX, p.right.hiddenX);
    for (int i = 0; i < 59; ++i) press(p, kNone);
    EXPECT_EQ(p.state, EventPlayer::kSlidingOut);
    press(p, kNone);
    EXPECT_EQ(p.state, EventPlayer::kIdle);
    EXPECT_TRUE(p.lines.empty());
    EXPECT_TRUE(p.messages.empty());
    const uint32_t frame = p.frame;
    press(p, kShot);
    EXPECT_EQ(p.frame, frame) << "an idle player does nothing";
}

// The end of the script closes a page just as #wait does, so both lines are shown together and one
// press finishes them.
TEST(EventPlayer, WithoutWaitTheFirstAdvanceEnds) {
    writeEvent(5, "a\nb\n");
    EventPlayer p;
    p.load(5);
    EXPECT_EQ(p.messages.size(), 2u);
    advance(p);
    EXPECT_EQ(p.state, EventPlayer::kSlidingOut);
}

// The rest of an overlong line becomes a line of its own: 300 characters give 255 and 45.
TEST(EventPlayer, LongLinesAreSplitAt255Characters) {
    writeEvent(6, std::string(300, 'x') + "\n");
    EventPlayer p;
    p.load(6);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].size(), 255u);
    EXPECT_EQ(p.lines[1].size(), 45u);
}

// CR LF takes up one place of the 255. After 254 characters it still fits, but after 255 it is
// left over and makes an empty line, unlike in the ending's script reader. A lone CR is text and
// fills the last place, which pushes the y to the next line.
TEST(EventPlayer, CrLfEndsALineAsOneCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        {"short line", "ab\r\ncd\r\n", {2, 2}},
        {"254 characters and CR LF fit the limit", std::string(254, 'x') + "\r\nnext\r\n", {254, 4}},
        {"255 characters leave the line end for the next line", std::string(255, 'x') + "\r\nnext\r\n", {255, 0, 4}},
        {"a CR without LF stays text", std::string(254, 'x') + "\ry\r\n", {255, 1}},
    };
    for (const Case& c : cases) {
        writeEvent(9, c.text);
        EventPlayer p;
        p.load(9);
        ASSERT_EQ(p.lines.size(), c.sizes.size()) << c.name;
        for (size_t i = 0; i < c.sizes.size(); ++i) EXPECT_EQ(p.lines[i].size(), c.sizes[i]) << c.name << ", line " << i;
        EXPECT_EQ(p.lines.back().find('\r'), std::string::npos) << c.name;
    }
}

TEST(EventPlayer, MissingFileIsAScriptError) {
    EventPlayer p;
    try {
        p.load(77);
        FAIL() << "no exception";
    } catch (const VKT::CExceptionCode& e) {
        EXPECT_EQ(e.getMessage(), "cannot open event file : ./dat/ev77.ev");
    }
    // The player stays idle after the exception, so it has no half-loaded event to play.
    EXPECT_EQ(p.state, EventPlayer::kIdle);
}

// The first frame moves the window by 13, a tenth of the 130 between its start at 480 and a
// resting place at 350. Each later step is a tenth of what is left, so the movement slows down.
TEST(EventPlayer, EasingMovesTenPercentAFrame) {
    writeEvent(8, "x\n");
    EventPlayer p;
    p.load(8);
    EXPECT_EQ(p.windowY, 480.0f);
    press(p, kShot);
    EXPECT_FLOAT_EQ(p.windowY, 480.0f - 13.0f);
}

// Sets up the headless host and a device for the tests that draw. The order counts: the host comes
// first, then its window, then the device object that works on them.
class EventDraw : public ::testing::Test {
protected:
    void SetUp() override {
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"test", 640, 480, false});
        DeviceSettings s;
        s.fullscreen = 0;
        singleton<CDG>::replace(new CDG(s));
        // An unchecked cast, valid because the headless mode was installed above. The pointer does
        // not own the gpu; clearing the record drops whatever the setup itself drew.
        gpu = static_cast<host::HeadlessGpu*>(&host::gpu());
        gpu->clearRecord();
    }
    void TearDown() override { singleton<CDG>::release(); }
    host::HeadlessGpu* gpu = nullptr;
};

TEST_F(EventDraw, PortraitsThenWindowWithStatesRestored) {
    writeEvent(9, "#load1\n#l.front\n#l.talk\nhello\n");
    EventPlayer p;
    p.load(9);
    gpu->clearRecord();
    // Read before drawing so that it can be compared afterwards. The portraits switch this state
    // to clamping, and later draws must not inherit that.
    const uint32_t addressU = gpu->getTextureStageState(0, host::tss::AddressU);
    // No frame has been played since load(), so slots and window are still at their starting
    // positions, and the window's y is 480.
    p.draw();
    ASSERT_GE(gpu->draws.size(), 3u);
    const auto& back = gpu->draws[0];
    const auto& front = gpu->draws[1];
    const auto& window = gpu->draws[2];
    EXPECT_EQ(back.type, host::Primitive::TriangleStrip);
    EXPECT_EQ(back.primitiveCount, 2u);
    EXPECT_EQ(back.stageState(host::tss::ColorOp), host::top::Modulate);
    EXPECT_EQ(back.stageState(host::tss::AddressU), host::address::Clamp);
    // The right slot keeps the back tint and is drawn first, under the front one.
    EXPECT_EQ(back.vertex<ScreenVertex>(0).diffuse, 0xff9f9f9fu);
    EXPECT_EQ(back.vertex<ScreenVertex>(0).x, 280.0f);
    EXPECT_EQ(front.vertex<ScreenVertex>(0).x, 0.0f);
    EXPECT_EQ(window.type, host::Primitive::TriangleList);
    // 22 triangles are 66 vertices, so the tail is vertices 60 to 65, the last two triangles. Its
    // top lies 64 above the window's y, at 416.
    EXPECT_EQ(window.primitiveCount, 22u);
    EXPECT_EQ(window.stageState(host::tss::ColorOp), host::top::Add);
    // The left speaker puts the tail at x 190 and makes it visible.
    const ScreenVertex tail = window.vertex<ScreenVertex>(60);
    EXPECT_EQ(tail.x, 190.0f);
    EXPECT_EQ(tail.diffuse, 0xc0000000u);
    EXPECT_EQ(tail.y, 480.0f - 64.0f);
    EXPECT_EQ(gpu->getTextureStageState(0, host::tss::AddressU), addressU);
}

TEST_F(EventDraw, NoSpeakerHidesTheTailAndJoinsTheTopEdge) {
    writeEvent(10, "x\n");
    EventPlayer p;
    p.load(10);
    gpu->clearRecord();
    p.draw();
    ASSERT_GE(gpu->draws.size(), 3u);
    // No portrait was loaded, yet the window is still the third draw, after the two slots.
    const auto& window = gpu->draws[2];
    EXPECT_EQ(window.vertex<ScreenVertex>(60).diffuse, 0u);
    // With a speaker the top edge leaves a gap for the tail. Here both halves have to meet at 320,
    // or a hole would show where the hidden tail is.
    EXPECT_EQ(window.vertex<ScreenVertex>(49).x, 320.0f) << "top edge, left part ends at 320";
    EXPECT_EQ(window.vertex<ScreenVertex>(54).x, 320.0f) << "top edge, right part starts at 320";
}

TEST_F(EventDraw, IdleDrawsNothing) {
    EventPlayer p;
    gpu->clearRecord();
    p.draw();
    EXPECT_TRUE(gpu->draws.empty());
}

// The game's own events: each one plays to its end, speaks through both slots, loads the portraits
// it shows, and no page holds more lines than the window's four rows.
TEST(GameEvents, EveryEventPlaysThroughAndFitsTheWindow) {
    std::filesystem::create_directories("dat");
    int events = 0;
    for (int n = 1; n <= 12; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/dat/ev%02d.ev", n);
        ASSERT_TRUE(std::filesystem::exists(std::string(QS_GAME_DIR) + name)) << name;
        // The game's files replace any scripts that earlier tests wrote under the same numbers.
        // The name starts with a slash, so it can be appended to the game directory as well as to
        // the dot.
        std::filesystem::copy_file(std::string(QS_GAME_DIR) + name, std::string(".") + name,
                                   std::filesystem::copy_options::overwrite_existing);
        EventPlayer p;
        p.load(static_cast<uint16_t>(n));
        EXPECT_EQ(p.portraits.size(), 2u) << name;
        int pages = 0;
        // The page is checked before it is turned, so the first one is covered too. The bound of
        // 50 pages ends a script that does not finish, and the state check after the loop then
        // reports it.
        while (p.state == EventPlayer::kRunning && pages < 50) {
            EXPECT_LE(p.messages.size(), 4u) << name << " page " << pages;
            EXPECT_LT(p.left.portrait, p.portraits.size()) << name;
            EXPECT_LT(p.right.portrait, p.portraits.size()) << name;
            advance(p);
            ++pages;
        }
        EXPECT_EQ(p.state, EventPlayer::kSlidingOut) << name;
        ++events;
    }
    EXPECT_EQ(events, 12);
}
