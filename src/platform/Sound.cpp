/*
 * Turns file names and play requests into calls on the host audio device. CSound holds that
 * device; CSoundEffect and CBgm load, start and stop their segments through it, fetching it from
 * the singleton on each call, so they need it for as long as they are used. Effects go to one of
 * two buses, while music goes into a queue. A file that fails to load leaves its loaded flag
 * false, and later play and stop calls skip that segment.
 */
#include "platform/Sound.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Singleton.h"
#include "host/Host.h"

namespace {
// The loader's file names arrive as wide text; the file system wants UTF-8.
std::string wideToUtf8(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        uint32_t c = uint32_t(*text);
        // Surrogate halves and values past the Unicode range have no valid UTF-8 form, so each
        // becomes U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // The lead byte takes the bits above the low six and the next byte carries those six:
            // U+00E9 gives C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+3042 gives E3 81 82.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void logMissing(const wchar_t* path) { writeLog((std::wstring(path) + L"が見つかりません").c_str()); }

constexpr long fullVolume = 0;
constexpr long silentVolume = -9600;
} // namespace

CSound::CSound() {
    // The thrown value is a plain string literal, so a handler for std::exception does not catch
    // it.
    if (!host::installed()) throw "ERROR : Failed to Create DirectMusicPerformance";
    performance = &host::audio();
    writeLog("DirectMusicを初期化します");
    // The loader searches the working directory.
    std::error_code ignored;
    // With an error_code argument a failed query returns false instead of throwing, so it cannot
    // end the construction.
    loaderReady = std::filesystem::is_directory(".", ignored);
    writeLog(loaderReady ? "音声ファイルをロードできます" : "音声ファイルをロードできません");
    // A fresh performance: nothing playing, full volume.
    performance->stopAll();
    performance->setMusicVolume(fullVolume, 0);
    setEffectReverb();
}

CSound::~CSound() {
    performance->stopAll();
    writeLog("BGM用オーディオパスを解放しました");
    writeLog("SE用オーディオパス１を解放しました");
    writeLog("SE用オーディオパス２を解放しました");
    writeLog("DirectMusicLoaderを解放しました");
    writeLog("DirectMusicを解放しました");
}

void CSound::setBgmVolume(long volume) { setBgmVolume(volume, 0); }

void CSound::setBgmVolume(long volume, uint32_t milliseconds) {
    // Values out of range are pinned, not refused: 500 is passed on as 0 and -12000 as -9600.
    performance->setMusicVolume(std::clamp(volume, silentVolume, fullVolume), milliseconds);
}

void CSound::setEffectReverb() { performance->setSecondBusEffects(host::BusEffects::Reverb); }
void CSound::setEffectReverbEcho() { performance->setSecondBusEffects(host::BusEffects::ReverbEcho); }

host::Sound CSound::loadSegment(const wchar_t* path) {
    if (!path) return nullptr;
    return performance->load(wideToUtf8(path));
}

void CSound::playSecondary(const host::Sound& segment, bool onPath2) {
    performance->playEffect(segment, onPath2 ? host::EffectBus::Second : host::EffectBus::First);
}

void CSound::playPrimary(const host::Sound& segment, uint32_t repeats) { performance->queueMusic(segment, repeats); }

void CSound::stopSegment(const host::Sound& segment) { performance->stop(segment); }

CSoundEffect::CSoundEffect(const wchar_t* path) {
    segment = singleton<CSound>::get()->loadSegment(path);
    loaded = segment != nullptr;
    // A null path also leaves the effect unloaded, but there is no name to report, so it stays
    // quiet.
    if (!loaded && path) logMissing(path);
}

void CSoundEffect::play(bool onPath2) {
    CSound* sound = singleton<CSound>::get();
    if (loaded) sound->playSecondary(segment, onPath2);
}

void CSoundEffect::stop() {
    CSound* sound = singleton<CSound>::get();
    if (loaded) sound->stopSegment(segment);
}

CBgm::CBgm(const wchar_t* introPath, const wchar_t* loopPath) {
    CSound* sound = singleton<CSound>::get();
    intro = sound->loadSegment(introPath);
    // The loop file is tried only once the intro has loaded. With both, the intro repeats 0 times,
    // which is one pass, and the loop goes on without end; with the intro alone, the intro takes
    // the endless count.
    if (intro) {
        introLoaded = true;
        if (loopPath) loop = sound->loadSegment(loopPath);
        if (loop) {
            loopLoaded = true;
            introRepeats = 0;
            loopRepeats = host::repeatForever;
        } else {
            introRepeats = host::repeatForever;
        }
    }
    if (!introLoaded && introPath) logMissing(introPath);
    if (!loopLoaded && loopPath) logMissing(loopPath);
}

void CBgm::play() {
    // Stopping first makes a play during playback start over instead of queueing behind what is
    // still sounding.
    stop();
    CSound* sound = singleton<CSound>::get();
    // The intro has to be queued before the loop, since the queue order is the playing order.
    if (introLoaded) sound->playPrimary(intro, introRepeats);
    if (loopLoaded) sound->playPrimary(loop, loopRepeats);
}

void CBgm::stop() {
    CSound* sound = singleton<CSound>::get();
    if (introLoaded) sound->stopSegment(intro);
    if (loopLoaded) sound->stopSegment(loop);
}

// Only the stored counts change. play() reads them, so music already queued keeps its counts, and
// later plays stay unrepeated because nothing sets the counts back.
void CBgm::setNoRepeat() {
    introRepeats = 0;
    loopRepeats = 0;
}
