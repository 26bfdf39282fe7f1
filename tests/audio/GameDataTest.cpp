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
