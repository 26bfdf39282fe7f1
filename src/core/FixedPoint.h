// 24.8 fixed point of the play field, the quarter-wave sine table and the arctangent table.
// Angles are 1/1024 turns: 0 points down the screen, 256 right, 512 up, 768 left.
#pragma once
#include <cmath>
#include <cstdint>

namespace fixed {
constexpr int32_t kOne = 256;

// Rounds a 24.8 value to a whole unit; halves go away from zero.
constexpr int32_t whole(int32_t v) {
    // Widened so the largest values cannot overflow on the way.
    const int64_t w = v;
    return static_cast<int32_t>(w >= 0 ? (w + 128) >> 8 : (w + 127) >> 8);
}
// Two's-complement arithmetic with the wrap the game relies on, without signed overflow.
constexpr int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
constexpr int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
constexpr int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
constexpr int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// The step angle of a 24.8 angle: rounded, modulo 1024.
constexpr int32_t stepAngle(int32_t angle) { return whole(angle) & 1023; }
} // namespace fixed

class SinTable {
public:
    SinTable() {
        for (int i = 0; i <= 256; ++i) entry[i] = static_cast<int32_t>(std::sin(i * M_PI / 512.0) * 256.0);
    }
    // 0 to 512: the half turn by mirroring.
    int32_t get(int32_t i) const { return i <= 256 ? entry[i] : entry[512 - i]; }
    // Full sine and cosine of a step angle 0 to 1023.
    int32_t sine(int32_t a) const {
        a &= 1023;
        return a <= 512 ? get(a) : -get(1024 - a);
    }
    int32_t cosine(int32_t a) const { return sine((a + 256) & 1023); }

    int32_t entry[257];
};

class AtanTable {
public:
    AtanTable() {
        for (int i = 0; i <= 256; ++i) entry[i] = static_cast<uint16_t>(std::atan(i / 256.0) * 512.0 / M_PI);
    }
    // Step angle (0 to 512) of the vector with cosine component a (y) and sine component b (x), b >= 0.
    int32_t atan2(int32_t a, int32_t b) const {
        if (a < 0) {
            int64_t m = -static_cast<int64_t>(a);
            if (m == b) return 384;
            if (m > b) return 512 - entry[index(b, m)];
            return 256 + entry[index(m, b)];
        }
        if (b == a) return 128;
        if (b > a) return 256 - entry[index(a, b)];
        return a == 0 ? 0 : entry[index(b, a)];
    }
    // a >= 0 and b >= 0: 0 to 256.
    int32_t atanQuadrant(int32_t a, int32_t b) const {
        if (b == a) return 128;
        if (b > a) return 256 - entry[index(a, b)];
        return a == 0 ? 0 : entry[index(b, a)];
    }
    // 0 <= b <= a: 0 to 128.
    int32_t atanOctant(int32_t a, int32_t b) const { return a == 0 ? 0 : entry[index(b, a)]; }

    uint16_t entry[257];

private:
    // The ratio small / large in 1/256 steps, rounded half up (64-bit so large vectors cannot overflow).
    static int index(int64_t small, int64_t large) {
        int64_t i = (small * 256 + large / 2) / large;
        return static_cast<int>(i < 0 ? 0 : (i > 256 ? 256 : i));
    }
};

// Side-panel icon rows (lives and bombs).
namespace panel {
constexpr float kIconLeft = 484.0f;
constexpr float kIconRight = 508.0f;
constexpr float kIconPitch = 10.0f;
} // namespace panel
