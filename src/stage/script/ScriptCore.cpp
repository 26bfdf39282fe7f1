/*
 * Turns script bytecode into cells and evaluates the parts that the stage, enemy and boss
 * interpreters have in common. A file is read whole, parsed into op and argument cells, and its
 * spawn statements are then linked to type indexes. After that a Machine walks the cells with pc:
 * each read moves pc past exactly the cells it used, so the next read starts at the right place.
 * Values are 24.8 fixed point, so 256 means 1.0. A fault leaves by exception, with pc wherever the
 * failing read had left it.
 */
#include "stage/script/ScriptCore.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/AtomicFile.h"
#include "core/Exception.h"
#include "core/FixedPoint.h"
#include "stage/script/Opcodes.h"

namespace {
const SinTable sinTable;
const AtanTable atanTable;

// Shifts as unsigned so that negative values and lost high bits wrap instead of depending on
// signed shift rules.
int32_t shiftLeft8(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 8); }
} // namespace

namespace script {

// Picks the quadrant from the signs, then passes f the two components as magnitudes, swapped from
// one quadrant to the next so that the angle keeps rising through the turn. The zero vector passes
// the first test and ends as f(0, 0).
int32_t directionAngle(int64_t dx, int64_t dy) {
    // F(p, q) of the non-negative components; the table index never exceeds 256.
    auto f = [](int64_t p, int64_t q) -> int32_t {
        if (q == p) return 128;
        // The ratio is rounded to the nearest 256th: q = 1, p = 2 gives (256 + 1) / 2 = entry 128.
        // Dividing the smaller by the larger component keeps p above zero here.
        if (q < p) return atanTable.entry[(q * 256 + p / 2) / p];
        return 256 - atanTable.entry[(p * 256 + q / 2) / q];
    };
    if (dx >= 0 && dy >= 0) return f(dy, dx);
    if (dx >= 0) return 256 + f(dx, -dy);
    if (dy <= 0) return 512 + f(-dy, -dx);
    return 768 + f(-dx, dy);
}

void fail(const char* tag, uint32_t pos, uint32_t op) {
    char text[64];
    std::snprintf(text, sizeof text, "pos=%d, 0x%x", static_cast<int>(pos), op);
    throw VKT::CExceptionCode(std::string(tag) + text);
}

void failText(const std::string& text) { throw VKT::CExceptionCode(text); }

void StatementBudget::failBudget(const char* tag, uint32_t pos, uint32_t op) {
    char text[96];
    std::snprintf(text, sizeof text, "pos=%d, 0x%x 1フレームの命令数が上限を超えた", static_cast<int>(pos), op);
    throw VKT::CExceptionCode(std::string(tag) + text);
}

// Jump targets count cells, not file words: the words 0x0000, 0x0500, 0x0223, 7 become two cells,
// {0x0000, 0x0500} and {0x0223, 7}.
void parseProgram(const void* data, size_t size, ScriptProgram& out) {
    out.clear();
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t words = size / 4;
    out.reserve(words);
    // Builds the word from bytes, low byte first, so neither the buffer's alignment nor the host's
    // byte order matters.
    auto word = [bytes](size_t i) {
        const unsigned char* p = bytes + i * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    for (size_t i = 0; i < words; ++i) {
        ScriptWord cell{word(i), 0};
        cell.arg = cell.op;
        if (op::takesArgument(cell.op) && i + 1 < words) cell.arg = word(++i);
        else if (!op::takesArgument(cell.op)) cell.arg = 0;
        out.push_back(cell);
    }
}

// When reading fails, `out` keeps its former cells, since only parseProgram clears it.
bool readProgram(const std::string& path, ScriptProgram& out) {
    std::string bytes;
    if (!atomicfile::readAll(path, &bytes, kMaxFileBytes)) return false;
    parseProgram(bytes.data(), bytes.size(), out);
    return true;
}

// Run this once per program: the index overwrites the file number in place, and a second pass
// would resolve that index as if it were a file number.
void linkProgram(ScriptProgram& program, uint32_t spawnOp, bool skipAfterOrder, const char* tag,
                 const std::function<uint16_t(uint16_t number)>& resolve) {
    // `program` may not grow while resolve runs (it loads other files into other programs), so
    // indexes stay valid; the cells are re-read through the vector each time.
    const size_t n = program.size();
    for (size_t i = 0; i < n; ++i) {
        if (program[i].op != spawnOp) continue;
        if (skipAfterOrder && i > 0 && program[i - 1].op == op::Order) continue;
        size_t j = i + 1;
        while (j < n && program[j].op != op::ParamId) ++j;
        // Catches both a scan that ran off the end and a 0x4000 in the last cell, which has no
        // number after it.
        if (j + 1 >= n) fail(tag, static_cast<uint32_t>(i), spawnOp);
        const uint16_t number = static_cast<uint16_t>(program[j + 1].arg & 0xffff);
        const uint16_t index = resolve(number);
        program[j + 1].arg = index;
        i = j + 1;
    }
}

// A zero divisor yields the largest value whatever the sign of b. Otherwise 3.0 / 2.0 is (768 <<
// 8) / 512 = 384, which is 1.5.
int32_t quotient(int32_t a, int32_t b) {
    if (a == 0) return INT32_MAX;
    const int32_t dividend = shiftLeft8(b);
    if (a == -1 && dividend == INT32_MIN) return 0; // no defined result; scripts never reach it
    return dividend / a;
}

// Works on whole parts only: 7.5 mod 2.0 is 7 % 2 = 1, returned as 256. A divisor from 0 up to
// just under 1.0 has whole part 0 and gives 0.
int32_t remainder(int32_t a, int32_t b) {
    const int32_t p = a >> 8, q = b >> 8;
    if (p == 0) return 0;
    return shiftLeft8(q % p); // |q| < 2^23, so p = -1 cannot overflow
}

int32_t product(int32_t a, int32_t b) { return fixed::wrapMul(a, b) >> 8; }

int32_t sine(int32_t v) { return sinTable.sine(whole(v) & 1023); }
// Cosine is the sine a quarter turn (256 of 1024) further on; the mask also brings negative angles
// into the table's range.
int32_t cosine(int32_t v) { return sinTable.sine((whole(v) + 256) & 1023); }

int32_t atanValue(int32_t a, int32_t b) {
    return shiftLeft8(directionAngle(whole(b), whole(a)) & 0xffff);
}

// Expressions are in prefix order, so an operator reads its operands by recursion. Sub, Literal
// 256, Literal 768 gives a = 256, b = 768 and the result 768 - 256 = 512, or 2.0.
int32_t Machine::readValue(int depth) {
    const uint32_t pos = pc;
    const ScriptWord& cell = next("ReadValue() ");
    const uint32_t o = cell.op;
    // Bounds the recursion before a damaged script can exhaust the stack; literals, variables and
    // plain positions lie below op::Sin and may still end an expression at the limit.
    if (depth >= kMaxExpressionDepth && o >= op::Sin) fail("ReadValue() ", pos, o);
    switch (o) {
    case op::Literal: return static_cast<int32_t>(cell.arg);
    case op::PlayerX: return *playerX;
    case op::PlayerY: return *playerY;
    case op::OwnX: return *ownX;
    case op::OwnY: return *ownY;
    case op::NegPlayerX: return fixed::wrapNeg(*playerX);
    case op::NegPlayerY: return fixed::wrapNeg(*playerY);
    case op::NegOwnX: return fixed::wrapNeg(*ownX);
    case op::NegOwnY: return fixed::wrapNeg(*ownY);
    case op::Sin: return sine(readValue(depth + 1));
    case op::Cos: return cosine(readValue(depth + 1));
    case op::NegSin: return -sine(readValue(depth + 1));
    case op::NegCos: return -cosine(readValue(depth + 1));
    case op::Atan:
    case op::Atan2: {
        const int32_t a = readValue(depth + 1);
        const int32_t b = readValue(depth + 1);
        return atanValue(a, b);
    }
    case op::Add:
    case op::Sub:
    case op::Mul:
    case op::Div:
    case op::Mod: {
        // The operands need separate statements: as arguments of one call their order of
        // evaluation would be unspecified, and each read moves pc.
        const int32_t a = readValue(depth + 1);
        const int32_t b = readValue(depth + 1);
        switch (o) {
        case op::Add: return fixed::wrapAdd(b, a);
        case op::Sub: return fixed::wrapSub(b, a);
        case op::Mul: return product(a, b);
        case op::Div: return quotient(a, b);
        default: return remainder(a, b);
        }
    }
    default:
        if (o >= op::Var0 && o < op::Var0 + 8) return vars[o - op::Var0];
        if (o >= op::NegVar0 && o < op::NegVar0 + 8) return fixed::wrapNeg(vars[o - op::NegVar0]);
        fail("ReadValue() ", pos, o);
    }
}

void Machine::readSubstitute() {
    const uint32_t pos = pc;
    const uint32_t o = next("ReadSubstitute() ").op;
    if (o < op::Assign || o > op::ModAssign) fail("ReadSubstitute() ", pos, o);
    const uint32_t targetPos = pc;
    const uint32_t target = next("ReadSubstitute() ").op;
    if (!op::isVariable(target)) fail("ReadSubstitute() ", targetPos, target);
    const int32_t value = readValue();
    int32_t& v = vars[target - op::Var0];
    switch (o) {
    case op::Assign: v = value; break;
    case op::AddAssign: v = fixed::wrapAdd(v, value); break;
    case op::SubAssign: v = fixed::wrapSub(v, value); break;
    // No shift by 8 here or in the division below, unlike the expression operators: a raw operand
    // of 2 doubles the variable, while 512 multiplies it by 512.
    case op::MulAssign: v = fixed::wrapMul(v, value); break;
    case op::DivAssign:
        // A zero divisor and the one overflowing quotient have no defined result: 0, and play goes on.
        v = (value == 0 || (value == -1 && v == INT32_MIN)) ? 0 : v / value;
        break;
    default: {
        const int32_t p = value >> 8;
        v = p == 0 ? 0 : shiftLeft8((v >> 8) % p);
        break;
    }
    }
}

bool Machine::readCompare() {
    const uint32_t pos = pc;
    const uint32_t o = next("ReadCompare() ").op;
    if (o < op::Equal || o > op::LessEqual) fail("ReadCompare() ", pos, o);
    const int32_t a = readValue();
    const int32_t b = readValue();
    switch (o) {
    case op::Equal: return a == b;
    case op::NotEqual: return a != b;
    case op::Greater: return a > b;
    case op::GreaterEqual: return a >= b;
    case op::Less: return a < b;
    default: return a <= b;
    }
}

// With the statement at cell 10 and a comparison in 11 to 13, the jump cell is 14. A true result
// goes on at 16, a false one at the target held in cell 14. The new pc is not checked here but by
// the next fetch.
void Machine::conditional(const char* tag) {
    ++pc;
    if (readCompare()) {
        pc += 2;
    } else {
        pc = at(pc, tag).arg & jumpMask;
    }
}

void Machine::jump(const char* tag) { pc = at(pc, tag).arg & jumpMask; }

} // namespace script
