// The built sound effects and music: every file the game loads is there, decodes and is not silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/audio/MixerAudio.h"
#include "platform/SoundEffectTable.h"

namespace {
struct Measure {
    bool ok = false;
    double seconds = 0;
    int peak = 0;
};
Measure measure(const std::string& path) {
    host::HeadlessAudio audio;
    std::string error;
    host::Sound s = audio.load(path, &error);
    Measure m;
    if (!s) return m;
    m.ok = true;
    m.seconds = double(s->frameCount()) / host::audioRate;
    for (int16_t v : s->samples) m.peak = std::max(m.peak, std::abs(int(v)));
    return m;
}
std::string narrow(const wchar_t* w) {
    std::string s;
    for (; *w; ++w) s += char(*w);
    return s;
}
} // namespace

TEST(GameData, EverySoundEffectIsThereAndAudible) {
    for (uint32_t id = 0; id < soundEffectCount; ++id) {
        std::string file = narrow(CSoundEffectTable::fileName(id));  // "./snd/x.wav"
        Measure m = measure(std::string(QS_GAME_DIR) + file.substr(1));
        ASSERT_TRUE(m.ok) << file;
        EXPECT_GT(m.peak, 3000) << file;
        EXPECT_LT(m.peak, 32767) << file << " clips";
        EXPECT_GT(m.seconds, 0.02) << file;
        EXPECT_LT(m.seconds, 2.0) << file;
    }
}

TEST(GameData, EveryMusicTrackIsThereAndAudible) {
    // The title, the records viewer, game over and the ending; each stage's intro and loop; the pieces
    // the stage scripts and the music room start.
    const char* tracks[] = {"bgm000", "bgm001", "bgm002", "bgm003", "bgm004", "bgm010", "bgm011", "bgm020",
                            "bgm021", "bgm030", "bgm031", "bgm040", "bgm041", "bgm050", "bgm051", "bgm060",
                            "bgm061", "bgm110", "bgm140", "bgm141", "bgm150", "bgm160"};
    for (const char* track : tracks) {
        std::string file = std::string(QS_GAME_DIR) + "/bgm/" + track + ".wav";
        Measure m = measure(file);
        ASSERT_TRUE(m.ok) << track;
        EXPECT_GT(m.peak, 6000) << track;
        EXPECT_LT(m.peak, 32767) << track << " clips";
        EXPECT_GT(m.seconds, 2.0) << track;
        EXPECT_LT(m.seconds, 60.0) << track;
    }
}
