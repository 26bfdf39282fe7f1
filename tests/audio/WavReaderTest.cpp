// The WAV reader on good files of every supported kind and on damaged ones.
#include <gtest/gtest.h>

#include "WavFixture.h"
#include "host/audio/WavReader.h"

using namespace wavfixture;

namespace {
// Byte strings go through the decoder, and the tests check either the refusal with its error text
// or the exact samples that come out. Valid files come from the fixture's builders; damaged ones
// are made by cutting them, swapping tags or patching a header field at a fixed offset. Those
// offsets rely on the layout wav16 writes: the format chunk at 12, the data chunk at 36 and the
// samples from 44. Accepted sounds are compared as interleaved stereo at 44100 Hz, whatever the
// input was.
bool decodeBytes(const std::string& bytes, host::SoundData* out, std::string* error = nullptr) {
    return host::wav::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

// Overwrites four bytes in little-endian order and keeps the length, so nothing after the field
// moves. The string is taken by value, which leaves the caller's good file intact for the next
// case.
std::string withU32(std::string s, size_t at, uint32_t v) {
    std::string b;
    put32(b, v);
    return s.replace(at, 4, b);
}
} // namespace

TEST(WavReader, RejectsDamagedFiles) {
    const std::string good = wav16(2, 44100, ramp(1, 4));
    std::string extensibleNotPcm = "fmt ";
    // The body must add up to these 40 bytes: 16 of basic format, 2 for the extension size and the
    // 22 of the extension. The basic fields agree with each other (44100 * 2 = 88200 bytes a
    // second), leaving the sub-format as the reason to refuse.
    put32(extensibleNotPcm, 40);
    put16(extensibleNotPcm, 0xFFFE);
    put16(extensibleNotPcm, 1);
    put32(extensibleNotPcm, 44100);
    put32(extensibleNotPcm, 88200);
    put16(extensibleNotPcm, 2);
    put16(extensibleNotPcm, 16);
    put16(extensibleNotPcm, 22);
    put16(extensibleNotPcm, 16);
    put32(extensibleNotPcm, 3);
    put16(extensibleNotPcm, 3);  // IEEE float sub-format
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion would stop.
    extensibleNotPcm += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only RIFF", "RIFF"},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"no chunks", riff("")},
        {"no format", riff(dataChunk(pcm16(ramp(0, 4))))},
        {"no data", riff(fmtChunk(2, 44100, 16))},
        {"format cut short", good.substr(0, 12 + 8 + 10)},
        {"format size past the end", withU32(riff(fmtChunk(1, 44100, 16)), 16, 0xFFFFFFF0u)},
        {"format size 8", withU32(good, 16, 8)},
        {"float samples", riff(fmtChunk(1, 44100, 32, 3) + dataChunk("abcd"))},
        {"ADPCM", riff(fmtChunk(1, 44100, 4, 2) + dataChunk("abcd"))},
        {"extensible float", riff(extensibleNotPcm + dataChunk("abcd"))},
        {"three channels", riff(fmtChunk(3, 44100, 16) + dataChunk(pcm16(ramp(0, 3))))},
        {"no channels", riff(fmtChunk(0, 44100, 16) + dataChunk("abcd"))},
        {"24-bit", riff(fmtChunk(1, 44100, 24) + dataChunk("abcdef"))},
        {"rate 0", riff(fmtChunk(1, 0, 16) + dataChunk("abcd"))},
        {"rate 999", riff(fmtChunk(1, 999, 16) + dataChunk("abcd"))},
        {"rate past 192 kHz", riff(fmtChunk(1, 192001, 16) + dataChunk("abcd"))},
        {"block align wrong", withU32(good, 32, 0x00100003)},  // block align 3, 16 bits
    };
    for (const Case& c : cases) {
        host::SoundData out;
        std::string error;
        EXPECT_FALSE(decodeBytes(c.bytes, &out, &error)) << c.name;
        // A refusal without a message fails too: callers that pass an error string must get a
        // reason.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(WavReader, DecodesEveryKindToStereo16At44k) {
    struct Case {
        const char* name;
        std::string bytes;
        // Mono samples appear twice, once per channel. An 8-bit value v becomes (v - 128) * 256,
        // so 0xFF gives 127 * 256 = 32512. In the shortened file 6 of 8 data bytes remain, which
        // is one 4-byte frame; the 2 left over are dropped.
        std::vector<int16_t> expected;
    } cases[] = {
        {"stereo 16", wav16(2, 44100, {1, -1, 300, -300}), {1, -1, 300, -300}},
        {"mono 16 doubled", wav16(1, 44100, {5, -7}), {5, 5, -7, -7}},
        {"mono 8 centred on 128", riff(fmtChunk(1, 44100, 8) + dataChunk(std::string("\x00\x80\xFF", 3))),
         {-32768, -32768, 0, 0, 32512, 32512}},
        {"stereo 8", riff(fmtChunk(2, 44100, 8) + dataChunk(std::string("\x81\x7F", 2))), {256, -256}},
        {"odd chunk padded before data",
         riff(fmtChunk(1, 44100, 16) + "LIST" + std::string("\x03\x00\x00\x00xyz\x00", 8) + dataChunk(pcm16({9}))),
         {9, 9}},
        {"data before format", riff(dataChunk(pcm16({4, 4})) + fmtChunk(2, 44100, 16)), {4, 4}},
        {"data cut short keeps whole frames", wav16(2, 44100, {1, 2, 3, 4}).substr(0, 44 + 6), {1, 2}},
        {"half a frame is no frame", wav16(2, 44100, {1, 2}).substr(0, 44 + 3), {}},
        {"RIFF size past the end", withU32(wav16(1, 44100, {3}), 4, 0x7FFFFFFF), {3, 3}},
        {"trailing junk after RIFF size", wav16(1, 44100, {3}) + "junkjunkjunk", {3, 3}},
    };
    for (const Case& c : cases) {
        host::SoundData out;
        std::string error;
        ASSERT_TRUE(decodeBytes(c.bytes, &out, &error)) << c.name << ": " << error;
        EXPECT_EQ(out.samples, c.expected) << c.name;
    }
}

TEST(WavReader, ConvertsOtherRatesOnceAtLoad) {
    struct Case {
        uint32_t rate;
        int frames;
        // The count is frames * 44100 / rate: 480 at 48000 Hz gives 441, and 3 at 8000 Hz gives
        // 16.54, expected as 17.
        size_t expectedFrames;
    } cases[] = {{22050, 100, 200}, {11025, 10, 40}, {48000, 480, 441}, {8000, 3, 17}};
    for (const Case& c : cases) {
        std::vector<int16_t> mono(size_t(c.frames), 1000);
        host::SoundData out;
        ASSERT_TRUE(decodeBytes(wav16(1, c.rate, mono), &out)) << c.rate;
        EXPECT_EQ(out.frameCount(), c.expectedFrames) << c.rate;
        for (int16_t v : out.samples) ASSERT_EQ(v, 1000) << c.rate;  // a constant stays constant
    }
    // Halfway points are interpolated.
    host::SoundData out;
    ASSERT_TRUE(decodeBytes(wav16(1, 22050, {0, 1000}), &out));
    // Doubling the rate reads the source at 0, 0.5, 1 and 1.5, giving 0, 500, 1000 and 1000; past
    // the last frame its value is held. Each appears twice because mono becomes stereo.
    EXPECT_EQ(out.samples, (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 1000, 1000}));
}

TEST(WavReader, RefusesSoundsLongerThanTenMinutes) {
    // A header that claims a tiny rate would need gigabytes once converted.
    std::string bytes = riff(fmtChunk(1, 1000, 8) + dataChunk(std::string(600001, '\x80')));
    // At one byte a frame, 600001 frames at 1000 Hz last 600.001 seconds, a single frame over the
    // limit.
    host::SoundData out;
    std::string error;
    EXPECT_FALSE(decodeBytes(bytes, &out, &error));
    // The exact text shows that the length was refused and not the rate, since 1000 Hz is itself
    // accepted.
    EXPECT_EQ(error, "sound too long");
}
