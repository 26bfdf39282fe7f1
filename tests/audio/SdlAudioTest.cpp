// The real device on SDL's dummy driver, and the silent fallback when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "host/audio/MixerAudio.h"

namespace {
host::Sound shortSound() {
    auto d = std::make_shared<host::SoundData>();
    d->samples.assign(2 * 200, 1000);
    return d;
}
} // namespace

TEST(SdlAudio, DeviceOrSilentFallback) {
    struct Case {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (const Case& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        {
            host::SdlAudio audio;
            EXPECT_EQ(audio.opened(), c.opens) << c.driver;
            audio.playEffect(shortSound(), host::EffectBus::First);
            audio.setMusicVolume(-600, 100);
            if (c.opens) {
                // The device's thread pulls the mixer: the play ends on its own.
                for (int wait = 0; wait < 1000 && audio.status().voices[0] != 0; ++wait) usleep(5000);
                EXPECT_EQ(audio.status().voices[0], 0u) << c.driver;
            } else {
                EXPECT_EQ(audio.status().voices[0], 1u) << c.driver;  // nothing pulls, nothing breaks
            }
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
