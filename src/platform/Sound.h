// The game's sound objects: the sound system with its music path and two effect paths, one WAV sound
// effect, and one music track of an intro file and a looping file. Volumes are in hundredths of a
// decibel (0 full, -9600 silence), durations in milliseconds.
#pragma once
#include <cstdint>

#include "host/Audio.h"

// The sound system, a singleton from start-up to shutdown. The second effect path carries reverb, or
// reverb and echo.
class CSound {
public:
    // Throws plain texts when the sound card cannot be reached.
    CSound();
    virtual ~CSound();

    void setBgmVolume(long volume);
    void setBgmVolume(long volume, uint32_t milliseconds);
    void setEffectReverb();
    void setEffectReverbEcho();

    // What the segments of the effects and tracks go through (the loader and the performance).
    host::Sound loadSegment(const wchar_t* path);
    void playSecondary(const host::Sound& segment, bool onPath2);
    void playPrimary(const host::Sound& segment, uint32_t repeats);
    void stopSegment(const host::Sound& segment);

private:
    host::Audio* performance = nullptr;
    bool loaderReady = false;
};

class CSoundEffect {
public:
    explicit CSoundEffect(const wchar_t* path);
    // Releases the segment; a play still sounding runs to its end.
    virtual ~CSoundEffect() = default;
    // Plays of one effect overlap.
    virtual void play(bool onPath2);
    virtual void stop();

    bool isLoaded() const { return loaded; }

private:
    host::Sound segment;
    bool loaded = false;
};

class CBgm {
public:
    // loopPath may be null: the intro then repeats without end.
    CBgm(const wchar_t* introPath, const wchar_t* loopPath);
    // Releases both segments without stopping them; owners call stop() first.
    virtual ~CBgm() = default;
    // Restarts from the beginning of the intro.
    virtual void play();
    virtual void stop();
    // The next play runs the intro and the loop once each and falls silent.
    void setNoRepeat();

    bool isIntroLoaded() const { return introLoaded; }
    bool isLoopLoaded() const { return loopLoaded; }

private:
    host::Sound intro;
    host::Sound loop;
    bool introLoaded = false;
    bool loopLoaded = false;
    uint32_t introRepeats = 0;
    uint32_t loopRepeats = 0;
};
