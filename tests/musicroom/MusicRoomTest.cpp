/*
 * Runs the music room through a SceneManager on headless services and checks its cursor, playback,
 * leaving and drawing. The fixture first puts silent WAV files and the backdrop texture into the
 * working directory, then enters the room. Tests press keys through the engine's input, advance
 * with frame() or tap(), and read the outcome from the scene, the audio status or the recorded
 * draws. Since the files hold only silence, a playing sound is recognised by its frame count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "scene/SceneManager.h"
#include "screens/MusicRoomScene.h"
#include "screens/SceneId.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace {
constexpr uint8_t kUp = 200, kDown = 208, kLeft = 203, kRight = 205;
constexpr uint8_t kShot = 33, kEscape = 1;

host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }

// A silent 16-bit stereo WAV of `frames` frames, so each file is known by its length.
void writeWav(const std::string& path, uint32_t frames) {
    // Low byte first, as RIFF wants: 1000 is written as E8 03 00 00.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v);
        s += static_cast<char>(v >> 8);
    };
    // Two channels of two bytes make 4 bytes a frame, so 1002 frames give 4008 data bytes and a
    // RIFF size of 36 + 4008 = 4044. The 36 counts the header bytes that follow the size field.
    const uint32_t data = frames * 4;
    std::string w = "RIFF";
    u32(w, 36 + data);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);
    u16(w, 2);
    u32(w, 44100);
    u32(w, 44100 * 4);
    u16(w, 4);
    u16(w, 16);
    w += "data";
    u32(w, data);
    w.append(data, '\0');
    testsupport::writeFile(path, w);
}

// Each file's length in frames: its number plus 1000.
uint32_t lengthOf(int number) { return 1000u + static_cast<uint32_t>(number); }

class MusicRoomTest : public ::testing::Test {
protected:
    MusicRoomTest() {
        std::filesystem::create_directories("bgm");
        std::filesystem::create_directories("img");
        std::filesystem::copy_file(QS_GAME_DIR "/img/t07.tex", "img/t07.tex", std::filesystem::copy_options::overwrite_existing);
        // Number 160 gets no file, and the missing-file test depends on that.
        for (int n : {0, 1, 2, 3, 4, 10, 11}) {
            char name[32];
            std::snprintf(name, sizeof name, "bgm/bgm%03d.wav", n);
            writeWav(name, lengthOf(n));
        }
        manager.changeScene(SceneMusicRoom);
        manager.applyRequest();
    }
    MusicRoomScene* room() { return dynamic_cast<MusicRoomScene*>(manager.getSceneStack().back().scene.get()); }
    // The request is copied between update() and applyRequest(), so a test can still see what the
    // scene asked for after it has been carried out.
    void frame() {
        manager.poll();
        manager.update();
        request = manager.pendingRequest();
        manager.applyRequest();
    }
    // The keys go down in one frame, and the frame with them up lets the next tap count as a new
    // press. That second frame also overwrites `request`, so the tests that expect a return press
    // the key and call frame() themselves.
    void tap(std::initializer_list<uint8_t> keys) {
        for (uint8_t k : keys) engine.input().press(k);
        frame();
        for (uint8_t k : keys) engine.input().releaseKey(k);
        frame();
    }
    host::Audio::Status music() { return host::audio().status(); }

    // Must stay declared before the manager: members are destroyed in reverse order, so the
    // services outlive the scenes the manager holds.
    testsupport::EngineServices engine;
    SceneManager manager;
    uint32_t request = RequestNone;
};
} // namespace

TEST_F(MusicRoomTest, CursorMovesThroughTheListAndWithinPairs) {
    struct Case {
        const char* name;
        int32_t from;
        std::initializer_list<uint8_t> keys;
        int32_t to;
    } cases[] = {
        {"UP on the first wraps", 0, {kUp}, 13},     {"DOWN on the last wraps", 13, {kDown}, 0},
        {"RIGHT on an even piece", 4, {kRight}, 5},  {"RIGHT on an odd piece", 5, {kRight}, 5},
        {"LEFT on an odd piece", 5, {kLeft}, 4},     {"LEFT on an even piece", 4, {kLeft}, 4},
        {"UP and DOWN together", 6, {kUp, kDown}, 6}, {"RIGHT on the last pair", 12, {kRight}, 13},
    };
    for (const Case& c : cases) {
        room()->trackCursor = c.from;
        tap(c.keys);
        EXPECT_EQ(room()->trackCursor, c.to) << c.name;
    }
}

// Starting at 0, the 19 frames hold three moves and end on piece 3. That index is odd, the right
// half of a pair, so it also serves for the check that RIGHT has nowhere to go.
TEST_F(MusicRoomTest, HeldDirectionRepeats) {
    engine.input().press(kDown);
    for (int i = 0; i < 19; ++i) frame();
    EXPECT_EQ(room()->trackCursor, 3) << "moves at frames 0, 9 and 18";
    engine.input().releaseKey(kDown);
    engine.input().press(kRight);
    for (int i = 0; i < 22; ++i) frame();
    EXPECT_EQ(room()->trackCursor, 3) << "odd: RIGHT does nothing however long it is held";
}

TEST_F(MusicRoomTest, NothingPlaysUntilChosen) {
    EXPECT_FALSE(room()->bgm);
    EXPECT_EQ(music().musicQueued, 0u);
    EXPECT_EQ(request, RequestNone);
}

TEST_F(MusicRoomTest, APieceWithALoopPlaysItsIntroThenTheLoop) {
    tap({kShot});
    ASSERT_TRUE(room()->bgm);
    EXPECT_TRUE(room()->bgm->isIntroLoaded());
    EXPECT_TRUE(room()->bgm->isLoopLoaded());
    ASSERT_EQ(music().musicQueued, 2u);
    ASSERT_NE(music().musicPlaying, nullptr);
    // 1000 frames identify bgm000, the intro; the loop is the second queued sound and has another
    // length.
    EXPECT_EQ(music().musicPlaying->frameCount(), lengthOf(0));
}

TEST_F(MusicRoomTest, ASingleFilePieceRepeatsOnItsOwn) {
    room()->trackCursor = 1; // bgm002, no loop file
    tap({kShot});
    ASSERT_TRUE(room()->bgm);
    EXPECT_FALSE(room()->bgm->isLoopLoaded());
    ASSERT_EQ(music().musicQueued, 1u);
    EXPECT_EQ(music().musicPlaying->frameCount(), lengthOf(2));
}

TEST_F(MusicRoomTest, ChoosingAgainRestartsAndAnotherPieceReplacesTheFirst) {
    room()->trackCursor = 2;
    tap({kShot});
    tap({kShot});
    EXPECT_EQ(music().musicQueued, 2u) << "the playing piece stopped first: one intro and one loop, not two of each";
    EXPECT_EQ(music().musicPlaying->frameCount(), lengthOf(10));
    // UP goes from piece 2 to piece 1, whose single file is 1002 frames long, so both the count
    // and the length must change.
    tap({kUp});
    tap({kShot});
    EXPECT_EQ(music().musicQueued, 1u);
    EXPECT_EQ(music().musicPlaying->frameCount(), lengthOf(2));
}

TEST_F(MusicRoomTest, AMissingFileShowsNothingAndThrowsNothing) {
    room()->trackCursor = 11; // bgm160 is not there
    EXPECT_NO_THROW(tap({kShot}));
    ASSERT_TRUE(room()->bgm);
    EXPECT_FALSE(room()->bgm->isIntroLoaded());
    EXPECT_EQ(music().musicQueued, 0u);
}

TEST_F(MusicRoomTest, EscapeStopsTheMusicAndReturns) {
    tap({kShot});
    ASSERT_EQ(music().musicQueued, 2u);
    engine.input().press(kEscape);
    // The return is applied within this same frame, which removes the room from the stack. room()
    // must not be used for it afterwards.
    frame();
    EXPECT_EQ(request, RequestReturn);
    EXPECT_EQ(music().musicQueued, 0u) << "the room's destructor stops its piece";
}

TEST_F(MusicRoomTest, CancelButtonsReturn) {
    for (uint8_t key : {uint8_t(32), uint8_t(31)}) {
        // The room is entered anew for each key, because the previous key's return has already
        // taken it off the stack.
        manager.changeScene(SceneMusicRoom);
        manager.applyRequest();
        engine.input().press(key);
        frame();
        EXPECT_EQ(request, RequestReturn) << int(key);
        engine.input().releaseKey(key);
    }
}

TEST_F(MusicRoomTest, DrawsBackgroundBarAndLeaningList) {
    room()->trackCursor = 4;
    // Clearing the record first makes draws[0] the backdrop and draws[1] the cursor bar.
    gpu().clearRecord();
    room()->draw();
    const auto& draws = gpu().draws;
    ASSERT_GE(draws.size(), 2u);
    const ScreenVertex bg0 = draws[0].vertex<ScreenVertex>(0), bg3 = draws[0].vertex<ScreenVertex>(3);
    EXPECT_EQ(bg0.x, 160.0f);
    EXPECT_EQ(bg0.y, 0.0f);
    EXPECT_EQ(bg3.x, 640.0f);
    EXPECT_EQ(bg3.y, 480.0f);
    EXPECT_EQ(bg0.diffuse, 0xFF000000u);
    EXPECT_NE(draws[0].texture, nullptr);

    // Vertices 0 and 3 are opposite corners, giving a bar of 240 by 20. With the cursor on 4 its
    // top is 90 + 4 * 23 = 182, and its alpha rises from 0x30 to 0x60 between the two corners.
    const ScreenVertex bar0 = draws[1].vertex<ScreenVertex>(0), bar3 = draws[1].vertex<ScreenVertex>(3);
    EXPECT_EQ(draws[1].texture, nullptr);
    EXPECT_EQ(bar0.x, 55.0f);
    EXPECT_EQ(bar0.y, 182.0f);
    EXPECT_EQ(bar3.x, 295.0f);
    EXPECT_EQ(bar3.y, 202.0f);
    EXPECT_EQ(bar0.diffuse, 0x3070E0E0u);
    EXPECT_EQ(bar3.diffuse, 0x6070E0E0u);
    EXPECT_EQ(draws[1].renderState(host::rs::DestBlend), host::blend::InvSrcAlpha);
}
