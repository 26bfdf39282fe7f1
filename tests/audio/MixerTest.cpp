// The mixer pulled offline: what plays, in which order, where the loop joins, how loud.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/audio/MixerAudio.h"

namespace {
// A stereo sound whose frame i holds (base + i, -(base + i)) so every output frame tells where it came from.
host::Sound ramp(int base, int frames) {
    auto d = std::make_shared<host::SoundData>();
    for (int i = 0; i < frames; ++i) {
        d->samples.push_back(int16_t(base + i));
        d->samples.push_back(int16_t(-(base + i)));
    }
    return d;
}
host::Sound constant(int16_t value, int frames) {
    auto d = std::make_shared<host::SoundData>();
    // The length is in frames, each of two interleaved samples, hence the doubling.
    d->samples.assign(size_t(frames) * 2, value);
    return d;
}
// The left channel back in sample units.
std::vector<int> left(const std::vector<float>& mix) {
    std::vector<int> out;
    for (size_t i = 0; i < mix.size(); i += 2) out.push_back(int(std::lround(mix[i] * 32768.0f)));
    return out;
}
// Writes out runs of (first value, length) as the ramps would sound: {100, 3} becomes 100, 101,
// 102. A first value of 0 stands for silence and does not climb, so {0, 3} is 0, 0, 0.
std::vector<int> seq(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [from, count] : runs)
        for (int i = 0; i < count; ++i) out.push_back(from == 0 ? 0 : from + i);
    return out;
}
// Level of both channels together, from frame from up to but not including to. The range must lie
// inside mix and hold at least one frame, since neither the index nor the divisor is checked.
double rms(const std::vector<float>& mix, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = 2 * from; i < 2 * to; ++i) sum += double(mix[i]) * mix[i];
    return std::sqrt(sum / double(2 * (to - from)));
}
} // namespace

TEST(Mixer, QueueJoinsIntroAndLoopSampleExactly) {
    struct Case {
        const char* name;
        // A repeat count tells how often a sound plays again after its first time: 0 is once, 1 is
        // twice.
        uint32_t introRepeats, loopRepeats;
        size_t pullFrames;
        std::vector<int> expected;  // left channel; 0 for silence
    } cases[] = {
        {"intro once, loop forever", 0, host::repeatForever, 12, seq({{100, 3}, {200, 4}, {200, 4}, {200, 1}})},
        {"no repeat: one of each, then silence", 0, 0, 10, seq({{100, 3}, {200, 4}, {0, 3}})},
        {"intro twice, loop twice", 1, 1, 16, seq({{100, 3}, {100, 3}, {200, 4}, {200, 4}, {0, 2}})},
    };
    for (const Case& c : cases) {
        host::HeadlessAudio audio;
        audio.queueMusic(ramp(100, 3), c.introRepeats);
        audio.queueMusic(ramp(200, 4), c.loopRepeats);
        // Pulled in uneven blocks: a join must not depend on where a block ends.
        std::vector<float> mix;
        for (size_t done = 0; done < c.pullFrames;) {
            // The blocks end at frames 3, 5, 7, 9 and so on. In the third case the sounds join at
            // 3, 6, 10 and 14, so one join falls on the end of a block and the others in the
            // middle of one.
            size_t n = std::min<size_t>(c.pullFrames - done, done % 2 ? 2 : 3);
            auto block = audio.pull(n);
            mix.insert(mix.end(), block.begin(), block.end());
            done += n;
        }
        EXPECT_EQ(left(mix), c.expected) << c.name;
        EXPECT_FLOAT_EQ(mix[1], -mix[0]) << c.name;
    }
}

TEST(Mixer, QueuedMusicWaitsBehindWhatPlays) {
    host::HeadlessAudio audio;
    auto forever = ramp(10, 2);
    audio.queueMusic(forever, host::repeatForever);
    auto next = ramp(500, 2);
    audio.queueMusic(next, 0);
    EXPECT_EQ(left(audio.pull(6)), seq({{10, 2}, {10, 2}, {10, 2}}));
    EXPECT_EQ(audio.status().musicPlaying, forever);
    // Stopping the endless one lets the queued one start at once.
    audio.stop(forever);
    EXPECT_EQ(audio.status().musicPlaying, next);
    EXPECT_EQ(left(audio.pull(3)), seq({{500, 2}, {0, 1}}));
    EXPECT_EQ(audio.status().musicQueued, 0u);
    EXPECT_EQ(audio.status().musicPlaying, nullptr);
}

TEST(Mixer, AnEmptySoundRepeatingForeverIsSkipped) {
    host::HeadlessAudio audio;
    // A sound without frames never moves the output forward, so repeating it endlessly would hang
    // the pull or hold up the queue unless it is passed over.
    audio.queueMusic(std::make_shared<host::SoundData>(), host::repeatForever);
    audio.queueMusic(ramp(7, 2), 0);
    audio.playEffect(std::make_shared<host::SoundData>(), host::EffectBus::First);
    EXPECT_EQ(left(audio.pull(3)), seq({{7, 2}, {0, 1}}));
    EXPECT_EQ(audio.status().voices[0], 0u);
}

TEST(Mixer, MusicVolumeInHundredthsOfADecibel) {
    struct Case {
        long volume;
        // The gain is 10 to the power volume / 2000: -600 gives 10^-0.3, or 0.501187. The table
        // expects 0 from -9600 down, and a volume above 0 gives no boost.
        double gain;
    } cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-6000, 0.001}, {-9600, 0.0}, {-20000, 0.0}, {500, 1.0}};
    for (const Case& c : cases) {
        host::HeadlessAudio audio;
        audio.setMusicVolume(c.volume, 0);
        audio.queueMusic(constant(20000, 4), 0);
        auto mix = audio.pull(1);
        EXPECT_NEAR(mix[0], 20000.0 / 32768.0 * c.gain, 1e-5) << c.volume;
    }
}

TEST(Mixer, TimedFadeReachesItsVolumeOnTime) {
    host::HeadlessAudio audio;
    audio.queueMusic(constant(16384, 1), host::repeatForever);
    audio.setMusicVolume(-2000, 1000);  // -20 dB over 44100 frames
    auto mix = audio.pull(44100 + 10);
    EXPECT_NEAR(mix[0], 0.5, 0.001);
    // The fade is even in decibels, not in gain: at -10 dB the 0.5 has fallen to 0.158, where a
    // straight line in gain would give 0.275. The index is doubled to reach the left sample of a
    // frame.
    EXPECT_NEAR(mix[2 * 22050], 0.5 * std::pow(10.0, -0.5), 0.001);  // -10 dB halfway
    EXPECT_NEAR(mix[2 * 44099], 0.05, 0.0001);
    EXPECT_NEAR(mix[2 * 44105], 0.05, 0.0001);
    EXPECT_EQ(audio.status().musicVolume, -2000);
    // A fade runs on while nothing plays, and a new one starts from where the old one is.
    audio.stopAll();
    audio.setMusicVolume(0, 100);
    // 100 ms are 4410 frames, so half of them bring the unheard fade from -20 to -10 dB, and the
    // music queued next starts at that level.
    audio.pull(4410 / 2);
    audio.queueMusic(constant(16384, 1), host::repeatForever);
    EXPECT_NEAR(audio.pull(1)[0], 0.5 * std::pow(10.0, -0.5), 0.002);
    audio.pull(4410);
    EXPECT_NEAR(audio.pull(1)[0], 0.5, 1e-6);
}

TEST(Mixer, OverlappingPlaysOfOneEffectAdd) {
    host::HeadlessAudio audio;
    auto shot = ramp(1000, 4);
    audio.playEffect(shot, host::EffectBus::First);
    audio.pull(2);
    audio.playEffect(shot, host::EffectBus::First);
    EXPECT_EQ(audio.status().voices[0], 2u);
    // The first play is two frames ahead: its 1002 and 1003 add to the second's 1000 and 1001,
    // then the second finishes alone.
    EXPECT_EQ(left(audio.pull(4)), (std::vector<int>{1002 + 1000, 1003 + 1001, 1002, 1003}));
    EXPECT_EQ(audio.status().voices[0], 0u);
    // The oldest play gives way when a bus is full.
    for (size_t i = 0; i < host::Mixer::voicesPerBus + 5; ++i) audio.playEffect(shot, host::EffectBus::First);
    EXPECT_EQ(audio.status().voices[0], host::Mixer::voicesPerBus);
}

TEST(Mixer, StopEndsEveryPlayOfThatSoundOnly) {
    host::HeadlessAudio audio;
    auto a = constant(100, 50), b = constant(10, 50);
    audio.playEffect(a, host::EffectBus::First);
    audio.playEffect(a, host::EffectBus::First);
    audio.playEffect(b, host::EffectBus::First);
    audio.queueMusic(a, 0);
    // The match is by sound, so both effect plays and the music go: the left sample would have
    // been 310 and is now 10, from b alone.
    audio.stop(a);
    EXPECT_EQ(left(audio.pull(1)), std::vector<int>{10});
}

TEST(Mixer, ReleasedSoundPlaysToItsEnd) {
    host::HeadlessAudio audio;
    std::weak_ptr<const host::SoundData> watch;
    {
        // The plays share ownership, so the sound outlives s. Effect and music run in step, hence
        // the doubled 80 to 90, and the pull goes two frames past the end, after which no
        // reference is left.
        host::Sound s = ramp(40, 6);
        watch = s;
        audio.playEffect(s, host::EffectBus::First);
        audio.queueMusic(s, 0);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(left(audio.pull(8)), (std::vector<int>{80, 82, 84, 86, 88, 90, 0, 0}));
    EXPECT_TRUE(watch.expired());  // the last voice let it go
}

TEST(Mixer, SecondBusCarriesAReverbTailOfAboutASecond) {
    struct Case {
        const char* name;
        host::EffectBus bus;
        host::BusEffects effects;
        double lateLimit;  // the echo's repeats outlast the reverb
    } cases[] = {{"second bus, reverb", host::EffectBus::Second, host::BusEffects::Reverb, 0.002},
                 {"second bus, reverb and echo", host::EffectBus::Second, host::BusEffects::ReverbEcho, 0.1},
                 {"first bus is dry", host::EffectBus::First, host::BusEffects::Reverb, 0.0}};
    for (const Case& c : cases) {
        host::HeadlessAudio audio;
        // Set in the first-bus case too, where exact silence after the sound shows that the reverb
        // stays on the second bus.
        audio.setSecondBusEffects(c.effects);
        audio.playEffect(constant(16000, 4410), c.bus);  // 100 ms
        auto mix = audio.pull(44100 * 3);
        double during = rms(mix, 0, 4410);
        double after = rms(mix, 4410 + 2205, 4410 + 8820);   // 50 to 200 ms after the end
        double late = rms(mix, 4410 + 88200, 4410 + 110250);  // 2 to 2.5 s after the end
        EXPECT_GT(during, 0.2) << c.name;
        if (c.bus == host::EffectBus::First) {
            EXPECT_EQ(after, 0.0) << c.name;
            EXPECT_EQ(late, 0.0) << c.name;
        } else {
            EXPECT_GT(after, during * 0.01) << c.name;
            EXPECT_LT(late, during * c.lateLimit) << c.name;
        }
    }
}

TEST(Mixer, EchoRepeatsHalfASecondLater) {
    host::HeadlessAudio audio;
    audio.setSecondBusEffects(host::BusEffects::ReverbEcho);
    audio.playEffect(constant(16000, 441), host::EffectBus::Second);
    auto mix = audio.pull(44100);
    // The reverb tail just before half a second (22050 frames) is the yardstick, as the second bus
    // is not silent there. The burst lasts 441 frames, or 10 ms, so it is long over by then.
    double before = rms(mix, 22050 - 3000, 22050 - 500);
    double echo = rms(mix, 22050, 22050 + 441);
    EXPECT_GT(echo, before * 2);
}

TEST(Mixer, SwitchingEffectsClearsTheTail) {
    host::HeadlessAudio audio;
    audio.playEffect(constant(16000, 4410), host::EffectBus::Second);
    audio.pull(4410);
    audio.setSecondBusEffects(host::BusEffects::ReverbEcho);
    // The earlier pull took all 4410 frames of the sound, so anything heard here would be tail
    // alone.
    auto mix = audio.pull(4410);
    EXPECT_EQ(rms(mix, 0, 4410), 0.0);
}

TEST(Mixer, OutputIsClipped) {
    host::HeadlessAudio audio;
    for (int i = 0; i < 4; ++i) audio.playEffect(constant(30000, 4), host::EffectBus::First);
    // Four plays add up to 120000 / 32768, about 3.66, which must come out as exactly 1.0.
    auto mix = audio.pull(1);
    EXPECT_EQ(mix[0], 1.0f);
}
