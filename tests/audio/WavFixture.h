// Builds WAV files byte by byte, so that tests can damage them on purpose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wavfixture {

inline void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

inline std::string fmtChunk(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t tag = 1) {
    std::string s = "fmt ";
    put32(s, 16);
    put16(s, tag);
    put16(s, channels);
    put32(s, rate);
    put32(s, rate * channels * bits / 8);
    put16(s, channels * bits / 8);
    put16(s, bits);
    return s;
}

inline std::string dataChunk(const std::string& bytes) {
    std::string s = "data";
    put32(s, uint32_t(bytes.size()));
    return s + bytes;
}

inline std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    put32(s, uint32_t(chunks.size() + 4));
    return s + "WAVE" + chunks;
}

// 16-bit samples as little-endian bytes (interleaved when stereo).
inline std::string pcm16(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) put16(s, uint16_t(v));
    return s;
}

inline std::string wav16(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return riff(fmtChunk(channels, rate, 16) + dataChunk(pcm16(samples)));
}

// A stereo 16-bit sound whose frame i holds (base + i, -(base + i)): every frame tells where it came from.
inline std::vector<int16_t> ramp(int base, int frames) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(int16_t(base + i));
        s.push_back(int16_t(-(base + i)));
    }
    return s;
}

} // namespace wavfixture
