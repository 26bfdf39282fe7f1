/*
 * Turns a RIFF WAVE file held in memory into stereo 16-bit samples at the mixer's rate. decode()
 * checks the header, walks the chunks for the first format and the first data chunk, widens the
 * samples to stereo 16-bit and resamples them when the rate differs. The two chunks may come in
 * either order, because samples are converted after the walk. A failed call leaves *out untouched.
 */
#include "host/audio/WavReader.h"

#include <cstring>

namespace host::wav {
namespace {
// Bytes are put together one by one, so neither alignment nor the machine's byte order matters.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// The tail of the PCM sub-format GUID of WAVE_FORMAT_EXTENSIBLE (after its first two bytes).
const uint8_t pcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
    uint32_t channels = 0, rate = 0, bits = 0, blockAlign = 0;
};

bool readFormat(const uint8_t* p, uint32_t size, Format* f, std::string* error) {
    if (size < 16) return fail(error, "format chunk too short");
    uint16_t tag = u16(p);
    f->channels = u16(p + 2);
    f->rate = u32(p + 4);
    f->blockAlign = u16(p + 12);
    f->bits = u16(p + 14);
    // The extensible tag moves the real format into a GUID at offset 24, whose first two bytes are
    // the plain tag, 1 for PCM.
    if (tag == 0xFFFE) {
        if (size < 40) return fail(error, "extensible format chunk too short");
        if (u16(p + 24) != 1 || std::memcmp(p + 26, pcmGuidTail, sizeof pcmGuidTail) != 0)
            return fail(error, "not PCM");
    } else if (tag != 1) {
        return fail(error, "not PCM");
    }
    if (f->channels != 1 && f->channels != 2) return fail(error, "unsupported channel count");
    if (f->bits != 8 && f->bits != 16) return fail(error, "unsupported sample size");
    if (f->rate < 1000 || f->rate > 192000) return fail(error, "unsupported sample rate");
    // decode() divides by blockAlign and steps by it, so a zero or mismatched one has to fail
    // here. 16-bit stereo must give 2 * 16 / 8 = 4.
    if (f->blockAlign != f->channels * f->bits / 8) return fail(error, "inconsistent block alignment");
    return true;
}

int sampleAt(const uint8_t* p, uint32_t bits) {
    // 8-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    return bits == 8 ? (int(p[0]) - 128) * 256 : int(int16_t(u16(p)));
}
} // namespace

bool decode(const uint8_t* data, size_t size, SoundData* out, std::string* error) {
    if (!data || size < 12) return fail(error, "too short for a RIFF header");
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    // A RIFF size larger than the file is believed only as far as the file goes.
    size_t end = size;
    uint64_t riffEnd = uint64_t(u32(data + 4)) + 8;
    // A RIFF size too small for the header itself, such as 0, is ignored and the file's length
    // stands.
    if (riffEnd >= 12 && riffEnd < end) end = size_t(riffEnd);

    Format format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (end - pos >= 8) {
        const uint8_t* chunk = data + pos;
        uint32_t chunkSize = u32(chunk + 4);
        size_t available = end - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (chunkSize > available) return fail(error, "format chunk runs past the end");
            if (!readFormat(chunk + 8, chunkSize, &format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
            // A data chunk cut short keeps the samples that are there.
            samples = chunk + 8;
            sampleBytes = chunkSize < available ? chunkSize : available;
        }
        // Stopping here keeps pos below end, so end - pos can't wrap; the pad byte after an odd
        // chunk moves it to end at most.
        if (chunkSize >= available) break;
        pos += 8 + size_t(chunkSize);
        if (chunkSize & 1) {
            if (pos >= end) break;
            ++pos;
        }
    }
    if (!haveFormat) return fail(error, "no format chunk");
    if (!samples) return fail(error, "no data chunk");

    const size_t frames = sampleBytes / format.blockAlign;
    // Rounded up to cover the tail: 100 frames at 22050 Hz give 200, and 100 at 48000 Hz give 92
    // (from 91.875).
    const uint64_t outFrames = format.rate == uint32_t(audioRate)
                                   ? frames
                                   : (uint64_t(frames) * uint64_t(audioRate) + format.rate - 1) / format.rate;
    if (outFrames > maxFrames) return fail(error, "sound too long");

    // Stereo at the file's rate first, then one linear resampling pass when the rate differs.
    std::vector<int16_t> source(frames * 2);
    const uint32_t bytesPerSample = format.bits / 8;
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* p = samples + i * format.blockAlign;
        int left = sampleAt(p, format.bits);
        int right = format.channels == 2 ? sampleAt(p + bytesPerSample, format.bits) : left;
        source[2 * i] = int16_t(left);
        source[2 * i + 1] = int16_t(right);
    }
    if (outFrames == frames) {
        out->samples = std::move(source);
        return true;
    }
    out->samples.assign(size_t(outFrames) * 2, 0);
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Source position j * rate / 44100, kept exact in integers: whole frame and remainder.
        uint64_t num = j * format.rate;
        size_t i = size_t(num / audioRate);
        double t = double(num % audioRate) / audioRate;
        // The last frame has no successor and is blended with itself. At 22050 Hz, j = 3 gives i =
        // 1 and t = 0.5, halfway between frames 1 and 2.
        size_t k = i + 1 < frames ? i + 1 : i;
        for (int c = 0; c < 2; ++c) {
            double a = source[2 * i + c], b = source[2 * k + c];
            double v = a + (b - a) * t;
            // The cast cuts towards zero, so half a unit is added away from zero first.
            out->samples[size_t(j) * 2 + c] = int16_t(v < 0 ? v - 0.5 : v + 0.5);
        }
    }
    return true;
}

} // namespace host::wav
