// The fixed-point motion shared by the actors: rounding that cannot overflow, and bounds tests on
// positions that may lie anywhere a script put them.
#pragma once
#include <cstdint>

#include "core/FixedPoint.h"

namespace motion {
// whole() of a 24.8 value, widened so values near the limits round without overflow.
constexpr int32_t whole(int32_t v) {
    return static_cast<int32_t>(v >= 0 ? (static_cast<int64_t>(v) + 128) >> 8 : (static_cast<int64_t>(v) + 127) >> 8);
}
// The step of a move: whole(speed x table value), the product kept in 32 bits as the game does.
constexpr int32_t step(int32_t speed, int32_t tableValue) { return whole(fixed::wrapMul(speed, tableValue)); }

constexpr int32_t kFieldWidth = 390 * 256;
constexpr int32_t kFieldHeight = 480 * 256;

// Outside the field by more than margin on the left, right, top or bottom.
constexpr bool outside(int32_t x, int32_t y, int64_t margin) {
    return int64_t{x} + margin < 0 || int64_t{x} - margin > kFieldWidth || int64_t{y} + margin < 0 || int64_t{y} - margin > kFieldHeight;
}
} // namespace motion
