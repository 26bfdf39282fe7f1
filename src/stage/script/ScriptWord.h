// The cell of the compiled script bytecode and the fixed-point helpers every interpreter shares.
#pragma once
#include <cstdint>
#include <vector>

struct ScriptWord {
    uint32_t op;
    uint32_t arg; // read only for a literal (0x0000) and a goto (0x0223)
};

// The cells of one script file, in file order; positions are cell indexes.
using ScriptProgram = std::vector<ScriptWord>;

namespace script {

// Rounds a 24.8 value to whole units, halves away from zero; widened so that values near the
// limits round without overflow.
constexpr int32_t whole(int32_t v) {
    return static_cast<int32_t>(v >= 0 ? (static_cast<int64_t>(v) + 128) >> 8 : (static_cast<int64_t>(v) + 127) >> 8);
}

// The direction of the vector (dx, dy) in 1024ths of a turn: 0 down, 256 right, 512 up, 768 left.
// The zero vector gives 128; the result lies in 0 to 1024. Wide operands so any 24.8 difference fits.
int32_t directionAngle(int64_t dx, int64_t dy);

} // namespace script
