// The device reader, the controller, ./config.dat and the key names on the headless input.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "core/Exception.h"
#include "host/Host.h"
#include "host/Input.h"
#include "platform/Input.h"
#include "support/TestSupport.h"

namespace {

// Checks how raw key and joystick states become device codes, held and pressed bits, saved
// bindings and key names. Tests write states into one shared host input and then poll, which takes
// the snapshot that isDown and findPressed answer from; a controller needs update after that to
// refresh its two words. Bindings and log lines are compared through files in the working
// directory, so these tests must not run side by side there. The static cast holds only while the
// host input really is the headless one.
host::HeadlessInput& headless() { return static_cast<host::HeadlessInput&>(host::input()); }

// Appends byte by byte so that zero bytes survive; a string made from a plain literal would end at
// its first 0x00.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Nine bindings of two bytes, device then code, with virtual key k at offsets 2k and 2k+1. Device
// 0xFF is the keyboard, so the first pair binds key 0 to keyboard code 200, Up.
const std::string defaultFile =
    bytes({0xFF, 0xC8, 0xFF, 0xD0, 0xFF, 0xCB, 0xFF, 0xCD, 0xFF, 0x21, 0xFF, 0x20, 0xFF, 0x1F, 0xFF, 0x1E, 0xFF, 0x1C});

// The fallback text makes a call that did not throw show up as a plain mismatch. Exceptions of
// other types are not caught here and fail the test.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VKT::CException& e) {
        return e.getMessage();
    }
    return "(nothing thrown)";
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host input outlives each test, so leftovers would reach the next one: one test ends
        // with the focus off, another with failOpen still set. Old files matter too, since a new
        // CInput takes its bindings from config.dat and the log tests compare log.txt whole.
        host::HeadlessInput& in = headless();
        in.releaseAll();
        in.focus = true;
        in.failOpen = host::OpenFailure::None;
        in.sticks.clear();
        in.stickStates.clear();
        std::remove("config.dat");
        std::remove("log.txt");
    }
    void TearDown() override { std::remove("config.dat"); }

    // Two usable joysticks, both centred.
    void attachTwoSticks() {
        // Must run before the CDI is built, because its constructor lists the joysticks.
        // stickStates runs parallel to sticks, so both need the same length.
        headless().sticks = {{"pad A", "maker A", 2}, {"pad B", "maker B", 2}};
        headless().stickStates.assign(2, host::JoystickState{});
    }
};

TEST_F(InputTest, IsDownAgainstTheSnapshot) {
    attachTwoSticks();
    CDI di;
    host::JoystickState& s0 = headless().stickStates[0];
    // Codes 0 to 31 are buttons, 128 to 131 stick left, right, up and down. A direction counts
    // only beyond 333, so x = -333 reads as centred and -334 as left. Unknown codes and absent
    // devices read as not down instead of failing.
    struct Case {
        const char* name;
        int x, y, button; // button -1: none
        InputCode code;
        bool expected;
    } cases[] = {
        {"stick at exactly -range is not left", -333, 0, -1, {0, 128}, false},
        {"one step further is left", -334, 0, -1, {0, 128}, true},
        {"stick at exactly range is not right", 333, 0, -1, {0, 129}, false},
        {"one step further is right", 334, 0, -1, {0, 129}, true},
        {"up at -334", 0, -334, -1, {0, 130}, true},
        {"up at -333", 0, -333, -1, {0, 130}, false},
        {"down at 334", 0, 334, -1, {0, 131}, true},
        {"down is not up", 0, 1000, -1, {0, 130}, false},
        {"x does not drive down", 1000, 0, -1, {0, 131}, false},
        {"button 0", 0, 0, 0, {0, 0}, true},
        {"button 31", 0, 0, 31, {0, 31}, true},
        {"another button", 0, 0, 31, {0, 30}, false},
        {"code 32 is nothing", 0, 0, 31, {0, 32}, false},
        {"code 132 is nothing", 1000, 1000, -1, {0, 132}, false},
        {"second joystick stays centred", -1000, 0, -1, {1, 128}, false},
        {"a joystick not connected", -1000, 0, 0, {2, 128}, false},
        {"device 254", 0, 0, 0, {254, 0}, false},
    };
    for (const Case& c : cases) {
        // Resets the element in place, which keeps the reference valid and drops the button set by
        // the previous row.
        s0 = host::JoystickState{};
        s0.x = c.x;
        s0.y = c.y;
        if (c.button >= 0) s0.buttons[c.button] = 0x80;
        di.poll();
        EXPECT_EQ(di.isDown(c.code), c.expected) << c.name;
    }
}

TEST_F(InputTest, KeyboardBitsAndTheSecondJoystick) {
    attachTwoSticks();
    CDI di;
    headless().keys[30] = 0x80;
    headless().keys[31] = 0x7F; // only bit 0x80 means down
    headless().keys[255] = 0x80;
    headless().stickStates[1].buttons[3] = 0x80;
    di.poll();
    EXPECT_TRUE(di.isDown({255, 30}));
    EXPECT_FALSE(di.isDown({255, 31}));
    EXPECT_TRUE(di.isDown({255, 255}));
    EXPECT_TRUE(di.isDown({1, 3}));
    EXPECT_FALSE(di.isDown({0, 3}));
}

TEST_F(InputTest, FindPressedSearchOrder) {
    attachTwoSticks();
    CDI di;
    // The search takes keyboard codes in ascending order, then joysticks, with buttons before
    // directions. Skipped keys do not end it: {1, 14, 183, 2} yields {255, 2}, and Esc with x at
    // 1000 yields {0, 129}.
    struct Case {
        const char* name;
        std::vector<int> keys;
        int stick; // -1 none
        int button;
        int x;
        bool found;
        InputCode expected;
    } cases[] = {
        {"nothing down", {}, -1, -1, 0, false, {0, 0}},
        {"Esc is never captured", {1}, -1, -1, 0, false, {0, 0}},
        {"BackSpace is never captured", {14}, -1, -1, 0, false, {0, 0}},
        {"SysRq is never captured", {183}, -1, -1, 0, false, {0, 0}},
        {"code 255 is never searched", {255}, -1, -1, 0, false, {0, 0}},
        {"code 0 is searched", {0}, -1, -1, 0, true, {255, 0}},
        {"skipped key beside a usable one", {1, 14, 183, 2}, -1, -1, 0, true, {255, 2}},
        {"lowest code first", {200, 30}, -1, -1, 0, true, {255, 30}},
        {"code 254", {254}, -1, -1, 0, true, {255, 254}},
        {"keyboard before joystick", {44}, 0, 0, 0, true, {255, 44}},
        {"joystick button", {}, 1, 5, 0, true, {1, 5}},
        {"buttons before stick", {}, 0, 31, -1000, true, {0, 31}},
        {"stick left", {}, 0, -1, -1000, true, {0, 128}},
        {"stick right", {}, 1, -1, 1000, true, {1, 129}},
        {"stick inside the range", {}, 1, -1, 333, false, {0, 0}},
        {"Esc with a stick", {1}, 0, -1, 1000, true, {0, 129}},
    };
    for (const Case& c : cases) {
        headless().releaseAll();
        headless().stickStates.assign(2, host::JoystickState{});
        for (int k : c.keys) headless().press(static_cast<uint8_t>(k));
        if (c.stick >= 0) {
            host::JoystickState& s = headless().stickStates[c.stick];
            s.x = c.x;
            if (c.button >= 0) s.buttons[c.button] = 0x80;
        }
        di.poll();
        // No row expects {7, 7}, so a search that reports success without writing its result is
        // caught.
        InputCode out{7, 7};
        ASSERT_EQ(di.findPressed(&out), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(out, c.expected) << c.name;
        }
    }
}

TEST_F(InputTest, WithoutTheFocusEverythingReadsReleased) {
    attachTwoSticks();
    CDI di;
    headless().press(30);
    headless().stickStates[0].buttons[0] = 0x80;
    headless().stickStates[0].x = -1000;
    di.poll();
    ASSERT_TRUE(di.isDown({255, 30}));
    // Key, button and stick stay active on the host, so the next poll itself has to blank the
    // snapshot.
    headless().focus = false;
    di.poll();
    InputCode out{};
    EXPECT_FALSE(di.isDown({255, 30}));
    EXPECT_FALSE(di.isDown({0, 0}));
    EXPECT_FALSE(di.isDown({0, 128}));
    EXPECT_FALSE(di.findPressed(&out));
    EXPECT_EQ(di.keyState[30], 0);
}

TEST_F(InputTest, UnusableJoysticksAreDroppedAndLogged) {
    headless().sticks = {{"one axis", "maker", 1}, {"broken", "maker", 2, false}, {"good", "maker", 2}};
    headless().stickStates.assign(3, host::JoystickState{});
    headless().stickStates[2].buttons[4] = 0x80;
    headless().stickStates[0].buttons[4] = 0x80;
    {
        // The inner block destroys the CDI before log.txt is read, because the last three expected
        // lines are written on release.
        CDI di;
        EXPECT_EQ(di.joystickCount(), 1u);
        di.poll();
        // Device 0 is the first usable joystick, the third the host lists.
        EXPECT_TRUE(di.isDown({0, 4}));
        EXPECT_FALSE(di.isDown({1, 4}));
    }
    const std::string log = testsupport::readFile("log.txt");
    // The one-axis stick is logged by name and then rejected, while the one named broken leaves
    // only a detection line, so it is dropped before its name is written.
    const std::string expected = std::string("DirectInputを初期化します\r\n") +
                                 "キーボードが入力デバイスとして使えます\r\n" + "ジョイスティックを検出しました\r\n" +
                                 "one axis : maker\r\n" + "　・・・この入力デバイスは使用できません\r\n" +
                                 "ジョイスティックを検出しました\r\n" + "ジョイスティックを検出しました\r\n" +
                                 "good : maker\r\n" + "キーボードを解放しました\r\n" +
                                 "ジョイスティックを解放しました\r\n" + "DirectInputを解放しました\r\n";
    EXPECT_EQ(log, expected);
}

TEST_F(InputTest, AtMost128JoysticksAreKept) {
    // The two sticks beyond 128 are left out without an error, and the count is already final
    // before a poll.
    headless().sticks.assign(130, host::JoystickInfo{"pad", "maker", 2});
    headless().stickStates.assign(130, host::JoystickState{});
    CDI di;
    EXPECT_EQ(di.joystickCount(), 128u);
}

TEST_F(InputTest, DevicesThatCannotOpenThrow) {
    const std::string opened = "DirectInputを初期化します\r\n";
    const std::string keyboard = opened + "キーボードが入力デバイスとして使えます\r\n";
    // Rows follow the order in which the constructor opens things. No release lines appear after a
    // failure: a destructor does not run for an object whose constructor threw.
    struct Case {
        host::OpenFailure step;
        const char* message;
        std::string log; // what was logged before the failure
    } cases[] = {
        {host::OpenFailure::Input, "error@CDI　DirectInput 生成失敗…\nDirectXのバージョンを確認してください", ""},
        {host::OpenFailure::Keyboard, "error@CDI　DirecctInputｷｰﾎﾞｰﾄﾞﾃﾞﾊﾞｲｽ生成失敗…", opened},
        {host::OpenFailure::KeyboardMode, "error@CDI　DirecctInputｷｰﾎﾞｰﾄﾞ協調レベル設定失敗…", opened},
        {host::OpenFailure::KeyboardFormat, "error@CDI　DirecctInputｷｰﾎﾞｰﾄﾞﾃﾞｰﾀ形式設定失敗…", opened},
        {host::OpenFailure::JoystickList, "error@CDI　DirecctInputｼﾞｮｲｽﾃｨｯｸ列挙失敗…", keyboard},
    };
    for (const Case& c : cases) {
        std::remove("log.txt");
        headless().failOpen = c.step;
        EXPECT_EQ(messageOf([] { CDI di; }), c.message) << c.message;
        EXPECT_EQ(testsupport::readFile("log.txt"), c.log) << c.message;
    }
}

TEST_F(InputTest, HeldAndPressedWords) {
    CInput input;
    CControler& c = *input.getControler();
    // A pressed bit is one that is in held now but was not at the previous update. Code 33 gives
    // 0x10; when 200 joins, held becomes 0x11 and pressed only 0x01. Codes 28, 30, 31 and 32 fill
    // bits 5 to 8, together 0x1E0.
    struct Step {
        std::vector<int> keys;
        uint32_t held, pressed;
    } steps[] = {
        {{}, 0, 0},
        {{33}, 0x10, 0x10},           // F: SHOT goes down
        {{33}, 0x10, 0},              // still held: not pressed again
        {{33, 200}, 0x11, 0x01},      // UP joins
        {{200}, 0x01, 0},             // SHOT released
        {{33, 200}, 0x11, 0x10},      // SHOT pressed again
        {{28, 30, 31, 32}, 0x1E0, 0x1E0},
        {{203, 205, 208}, 0x0E, 0x0E},
        {{}, 0, 0},
    };
    int n = 0;
    for (const Step& s : steps) {
        headless().releaseAll();
        for (int k : s.keys) headless().press(static_cast<uint8_t>(k));
        // The order matters: update works from the snapshot just taken, so swapping the two would
        // judge this row by the keys of the one before.
        input.poll();
        c.update();
        EXPECT_EQ(c.held, s.held) << "step " << n;
        EXPECT_EQ(c.pressed, s.pressed) << "step " << n;
        ++n;
    }
}

TEST_F(InputTest, SharedAndDisconnectedBindings) {
    CInput input;
    CControler& c = *input.getControler();
    c.setKey(VK_BOMB, {255, 33});   // same key as SHOT
    c.setKey(VK_START, {3, 0});     // a joystick that is not there
    headless().press(33);
    // Code 28 is the default key for START; its bit must stay clear now that setKey has replaced
    // that binding.
    headless().press(28);
    input.poll();
    c.update();
    EXPECT_EQ(c.held, InputBits::Shot | InputBits::Bomb);
    EXPECT_EQ(c.pressed, InputBits::Shot | InputBits::Bomb);
}

TEST_F(InputTest, BadVirtualKeysAndPlayersThrow) {
    CInput input;
    CControler& c = *input.getControler();
    const std::string badKey = "SyntaxException@CControler　定義されてない仮想キーを使おうとした";
    // Valid virtual keys run from 0 to 8, so -1 and 9 lie just outside each end.
    for (int key : {-1, 9, 1000}) {
        EXPECT_EQ(messageOf([&] { c.getKey(key); }), badKey) << key;
        EXPECT_EQ(messageOf([&] { c.setKey(key, {255, 1}); }), badKey) << key;
    }
    EXPECT_EQ(messageOf([&] { CControler other(&input, 1); }),
              "SyntaxException@CControler　最大プレイ可能人数を超えたプレイヤが指定された");
}

TEST_F(InputTest, ConfigFileIsReadWhenWhole) {
    // The last pair, 255 and 1, is Esc: findPressed never offers it, yet a binding read from the
    // file is taken as it stands.
    const std::string custom =
        bytes({0x00, 0x82, 0x00, 0x83, 0x00, 0x80, 0x00, 0x81, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0x01});
    // A short file is ignored as a whole: 17 bytes hold eight complete pairs, but all nine
    // bindings stay at their defaults.
    struct Case {
        const char* name;
        bool present;
        std::string contents;
        bool custom;
    } cases[] = {
        {"missing file", false, "", false},
        {"empty file", true, "", false},
        {"17 bytes", true, custom.substr(0, 17), false},
        {"18 bytes", true, custom, true},
        {"20 bytes: the tail is ignored", true, custom + bytes({0x12, 0x34}), true},
    };
    for (const Case& c : cases) {
        std::remove("config.dat");
        if (c.present) testsupport::writeFile("config.dat", c.contents);
        CInput input;
        CControler& ctl = *input.getControler();
        for (int key = 0; key < 9; ++key) {
            // Key 0 comes from bytes 0x00 and 0x82, giving {0, 130}. The casts are needed because
            // 0x82 is negative in a signed char and braces refuse the narrowing.
            const InputCode expected =
                c.custom ? InputCode{static_cast<uint8_t>(custom[2 * key]), static_cast<uint8_t>(custom[2 * key + 1])}
                         : defaultBindings[key];
            EXPECT_EQ(ctl.getKey(key), expected) << c.name << ", key " << key;
        }
    }
}

TEST_F(InputTest, SaveWritesTheEighteenBytesAndReplacesTheOldFile) {
    CInput input;
    CControler& c = *input.getControler();
    c.save();
    EXPECT_EQ(testsupport::readFile("config.dat"), defaultFile);

    // The old file is now longer than 18 bytes, so a save that only overwrote its start would
    // leave the tail behind.
    testsupport::writeFile("config.dat", defaultFile + "trailing bytes");
    c.setKey(VK_UP, {0, 130});
    c.setKey(VK_START, {255, 57});
    c.save();
    std::string expected = defaultFile;
    // VK_UP is key 0, at bytes 0 and 1. VK_START is key 8, at bytes 16 and 17; its device stays
    // 255, so only byte 17 changes, from 28 to 57.
    expected[0] = 0x00;
    expected[1] = static_cast<char>(0x82);
    expected[17] = 57;
    EXPECT_EQ(testsupport::readFile("config.dat"), expected);

    // Changed in memory only, so the checks after load prove that the values came from the file.
    c.setKey(VK_UP, {255, 1});
    c.load();
    EXPECT_EQ(c.getKey(VK_UP), (InputCode{0, 130}));
    EXPECT_EQ(c.getKey(VK_START), (InputCode{255, 57}));
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(InputTest, AReadOnlyBindingsFileIsNotRewritten) {
    const std::string before = defaultFile;
    testsupport::writeFile("config.dat", before);
    std::filesystem::permissions("config.dat", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
    CInput input;
    CControler& c = *input.getControler();
    c.setKey(VK_UP, {0, 130});
    // Must return normally as well as leave the file alone; an exception escaping here would fail
    // the test.
    c.save();
    EXPECT_EQ(testsupport::readFile("config.dat"), before);
    // Some platforms refuse to delete a read-only file, so write permission returns before
    // TearDown removes it.
    std::filesystem::permissions("config.dat", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(InputTest, KeyNames) {
    KeyNameTable table;
    // An empty string marks a code without a name. Names are not unique: 43 and 125 are both a
    // backslash, so a name cannot be mapped back to one code.
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {0, ""},     {1, "Esc"},         {11, "0"},     {14, "BackSpace"}, {28, "Enter"},    {41, "`"},
        {43, "\\"},  {70, "ScrollLock"}, {84, ""},      {87, "F11"},       {102, "F15"},     {125, "\\"},
        {144, "^"},  {147, "_"},         {156, "NumEnter"}, {183, "SysRq"}, {197, "Pause"}, {200, "Up"},
        {211, "Delete"}, {212, ""},      {254, ""},     {255, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(table.get(static_cast<uint8_t>(c.code)), c.name) << "code " << c.code;
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        // A zero in byte 15 limits a name to 15 characters and guarantees that it ends inside its
        // row.
        EXPECT_EQ(table.names[code][15], 0) << "code " << code;
        if (table.names[code][0]) ++named;
    }
    // The total catches names gained or lost at codes the cases above do not list; the other 146
    // are empty.
    EXPECT_EQ(named, 110);
}

} // namespace
