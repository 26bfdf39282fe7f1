// CSound, CSoundEffect and CBgm on the headless sound card: what they log, load and queue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "WavFixture.h"
#include "core/Exception.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/audio/MixerAudio.h"
#include "platform/Sound.h"
#include "support/TestSupport.h"

using namespace wavfixture;

namespace {
// The tests write small WAV files to disk, drive the sound classes with them and read the results
// back from the headless card: its status counters, the mix it returns when pulled, and log.txt.
// The fixture installs a fresh CSound for each of its tests, while the two SoundSystem tests
// install or remove the singleton themselves. The intro and the loop are ramps with different
// bases, so a pulled value tells which file and frame it came from. The cast throws std::bad_cast
// if the installed audio is not the headless one.
host::HeadlessAudio& card() { return dynamic_cast<host::HeadlessAudio&>(host::audio()); }

// The mix is interleaved stereo, so stepping by two keeps the left channel. Scaling by 32768 turns
// floats back into 16-bit units, and rounding rather than truncating keeps a tiny float error from
// turning 100 into 99.
std::vector<int> leftOf(const std::vector<float>& mix) {
    std::vector<int> out;
    for (size_t i = 0; i < mix.size(); i += 2) out.push_back(int(std::lround(mix[i] * 32768.0f)));
    return out;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove("log.txt");
        std::filesystem::create_directories("bgm");
        testsupport::writeFile("bgm/intro.wav", wav16(2, 44100, ramp(100, 3)));
        testsupport::writeFile("bgm/loop.wav", wav16(2, 44100, ramp(200, 4)));
        testsupport::writeFile("bgm/broken.wav", "RIFF\x04\x00\x00\x00WAVE");
        singleton<CSound>::replace(new CSound());
        // Building CSound writes its start-up lines, so the log is removed again here; log() then
        // holds just what the test body caused.
        std::filesystem::remove("log.txt");
    }
    // ShutdownStopsEverything has already released the singleton when this runs, so release must
    // accept being called twice.
    void TearDown() override { singleton<CSound>::release(); }
    static std::string log() { return testsupport::readFile("log.txt"); }
};
} // namespace

TEST(SoundSystem, LogsStartAndShutdownInOrder) {
    std::filesystem::remove("log.txt");
    singleton<CSound>::replace(new CSound());
    singleton<CSound>::release();
    // The comparison covers the whole file, so an extra line fails as well as a missing one. The
    // three audio paths go first, then the loader, and DirectMusic itself last.
    EXPECT_EQ(testsupport::readFile("log.txt"),
              "DirectMusicを初期化します\r\n"
              "音声ファイルをロードできます\r\n"
              "BGM用オーディオパスを解放しました\r\n"
              "SE用オーディオパス１を解放しました\r\n"
              "SE用オーディオパス２を解放しました\r\n"
              "DirectMusicLoaderを解放しました\r\n"
              "DirectMusicを解放しました\r\n");
}

TEST(SoundSystem, ObjectsNeedTheSoundSingleton) {
    // Whatever an earlier test installed is removed, so that both constructors below meet an empty
    // singleton.
    singleton<CSound>::release();
    try {
        CSoundEffect effect(L"./snd/shot.wav");
        FAIL() << "built without a sound system";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@singleton  Nullポインタから取得しようとした");
    }
    EXPECT_THROW(CBgm(L"./bgm/a.wav", nullptr), VKT::CException);
}

TEST_F(SoundTest, MusicVolumeIsClampedToItsRange) {
    struct Case {
        long volume;
        // The accepted range is -9600 to 0, with both ends and their outside neighbours tested: 1
        // becomes 0, and -9601 becomes -9600.
        long expected;
    } cases[] = {{500, 0}, {1, 0}, {0, 0}, {-800, -800}, {-9600, -9600}, {-9601, -9600}, {-20000, -9600}};
    for (const Case& c : cases) {
        singleton<CSound>::get()->setBgmVolume(c.volume);
        EXPECT_EQ(card().status().musicVolume, c.expected) << c.volume;
        // The timed form follows an untimed call with the same value, so the fade starts and ends
        // at one volume and the status must hold it without any audio being pulled.
        singleton<CSound>::get()->setBgmVolume(c.volume, 1000);
        EXPECT_EQ(card().status().musicVolume, c.expected) << c.volume << " over 1000 ms";
    }
}

TEST_F(SoundTest, EffectPathTwoSwitchesBetweenReverbAndEcho) {
    EXPECT_EQ(card().status().effects, host::BusEffects::Reverb);  // after construction
    singleton<CSound>::get()->setEffectReverbEcho();
    EXPECT_EQ(card().status().effects, host::BusEffects::ReverbEcho);
    singleton<CSound>::get()->setEffectReverb();
    EXPECT_EQ(card().status().effects, host::BusEffects::Reverb);
}

TEST_F(SoundTest, MissingAndDamagedFilesAreLoggedAndStaySilent) {
    struct Case {
        const char* name;
        const wchar_t* intro;
        const wchar_t* loop;
        bool introLoaded, loopLoaded;
        // The complete log expected for the case. When the intro cannot be loaded, the loop is
        // reported too, even though its file exists.
        const char* logged;
    } cases[] = {
        {"both there", L"./bgm/intro.wav", L"./bgm/loop.wav", true, true, ""},
        {"loop missing", L"./bgm/intro.wav", L"./bgm/none.wav", true, false, "./bgm/none.wavが見つかりません\r\n"},
        {"intro missing: loop not loaded", L"./bgm/none.wav", L"./bgm/loop.wav", false, false,
         "./bgm/none.wavが見つかりません\r\n./bgm/loop.wavが見つかりません\r\n"},
        {"intro damaged, no loop", L"./bgm/broken.wav", nullptr, false, false, "./bgm/broken.wavが見つかりません\r\n"},
        {"no loop given", L"./bgm/intro.wav", nullptr, true, false, ""},
        {"wide names", L"./bgm/星.wav", nullptr, false, false, "./bgm/星.wavが見つかりません\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("log.txt");
        CBgm bgm(c.intro, c.loop);
        EXPECT_EQ(bgm.isIntroLoaded(), c.introLoaded) << c.name;
        EXPECT_EQ(bgm.isLoopLoaded(), c.loopLoaded) << c.name;
        EXPECT_EQ(log(), c.logged) << c.name;
        bgm.play();
        // The queue holds one entry per loaded part: 2 with intro and loop, 1 with the intro
        // alone, 0 when nothing loaded.
        EXPECT_EQ(card().status().musicQueued, size_t(c.introLoaded) + size_t(c.loopLoaded)) << c.name;
        bgm.stop();
    }

    std::filesystem::remove("log.txt");
    CSoundEffect missing(L"./snd/none.wav");
    CSoundEffect damaged(L"./bgm/broken.wav");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(log(), "./snd/none.wavが見つかりません\r\n./bgm/broken.wavが見つかりません\r\n");
    // Playing or stopping an effect that failed to load must neither throw nor start a voice,
    // whichever flag play gets.
    missing.play(false);
    damaged.play(true);
    missing.stop();
    EXPECT_EQ(card().status().voices[0] + card().status().voices[1], 0u);
}

TEST_F(SoundTest, TrackPlaysIntroThenLoopsAndRestartsFromTheIntro) {
    CBgm bgm(L"./bgm/intro.wav", L"./bgm/loop.wav");
    bgm.play();
    // Nine frames cover the 3 of the intro, the 4 of the loop and the first 2 of the loop's second
    // pass.
    EXPECT_EQ(leftOf(card().pull(9)), (std::vector<int>{100, 101, 102, 200, 201, 202, 203, 200, 201}));
    bgm.play();  // while playing: from the beginning of the intro
    EXPECT_EQ(leftOf(card().pull(4)), (std::vector<int>{100, 101, 102, 200}));
    bgm.stop();
    EXPECT_EQ(leftOf(card().pull(2)), (std::vector<int>{0, 0}));
}

TEST_F(SoundTest, TrackWithoutItsLoopRepeatsTheIntro) {
    CBgm bgm(L"./bgm/intro.wav", L"./bgm/none.wav");
    bgm.play();
    // With the loop file missing the 3-frame intro repeats instead: two full passes and one frame
    // make 7.
    EXPECT_EQ(leftOf(card().pull(7)), (std::vector<int>{100, 101, 102, 100, 101, 102, 100}));
    bgm.stop();
}

TEST_F(SoundTest, NoRepeatTrackEndsAfterOneIntroAndOneLoop) {
    CBgm bgm(L"./bgm/intro.wav", L"./bgm/loop.wav");
    bgm.setNoRepeat();
    bgm.play();
    // Without repeat the track lasts 3 + 4 = 7 frames, so the last two of the nine are silence.
    EXPECT_EQ(leftOf(card().pull(9)), (std::vector<int>{100, 101, 102, 200, 201, 202, 203, 0, 0}));
    CBgm single(L"./bgm/intro.wav", nullptr);
    single.setNoRepeat();
    single.play();
    EXPECT_EQ(leftOf(card().pull(4)), (std::vector<int>{100, 101, 102, 0}));
}

TEST_F(SoundTest, EffectsOverlapAndOutliveTheirObject) {
    auto* effect = new CSoundEffect(L"./bgm/loop.wav");
    effect->play(false);
    effect->play(false);
    delete effect;  // releases without stopping
    // Both voices start on the same frame and are summed, so 200 to 203 come out as 400 to 406;
    // the fifth frame is past the 4-frame file and silent.
    EXPECT_EQ(leftOf(card().pull(5)), (std::vector<int>{400, 402, 404, 406, 0}));

    CSoundEffect again(L"./bgm/loop.wav");
    again.play(true);
    again.play(false);
    // The flag of play selects the bus, so the two calls leave one voice on each; the single stop
    // below must end both.
    EXPECT_EQ(card().status().voices[0], 1u);
    EXPECT_EQ(card().status().voices[1], 1u);
    again.stop();
    EXPECT_EQ(card().status().voices[0] + card().status().voices[1], 0u);
}

TEST_F(SoundTest, ShutdownStopsEverything) {
    CBgm bgm(L"./bgm/intro.wav", L"./bgm/loop.wav");
    bgm.play();
    // The track is still playing and outlives the sound system here, so its destructor later runs
    // without the singleton.
    singleton<CSound>::release();
    EXPECT_EQ(card().status().musicQueued, 0u);
}
