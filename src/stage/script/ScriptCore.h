// The interpreter core shared by the stage, enemy and boss scripts: loading a file into cells,
// linking spawn statements to type tables, bounds-checked cell fetch, expressions, assignments,
// comparisons and jumps. Every fault in a script raises VKT::CExceptionCode with the routine's tag
// followed by "pos=%d, 0x%x".
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "stage/script/ScriptWord.h"

namespace script {

// Nested operators deeper than this are a damaged script, not a pattern.
constexpr int kMaxExpressionDepth = 256;
// Statements one script may run in one frame before it counts as stuck in a loop without a wait.
constexpr uint32_t kStatementBudget = 1u << 20;
// Script files larger than this are not scripts (a full stage is a few thousand cells).
constexpr size_t kMaxFileBytes = 16u << 20;

// Throws the interpreter error "<tag>pos=<pos>, 0x<op>" (logged by the exception).
[[noreturn]] void fail(const char* tag, uint32_t pos, uint32_t op);
// Throws a script error with a text of its own (logged by the exception).
[[noreturn]] void failText(const std::string& text);

// Reads a script file into cells: each word is an op; a literal or a goto takes the next word as its
// argument (the op word itself when the file ends there). A trailing partial word is ignored.
// False when the file cannot be opened.
bool readProgram(const std::string& path, ScriptProgram& out);
// The same from bytes in memory.
void parseProgram(const void* data, size_t size, ScriptProgram& out);

// Replaces the file number after the first 0x4000 following each spawn cell `spawnOp` with the index
// `resolve` gives for it (resolve may load further files). With skipAfterOrder, a spawn cell right
// after an order statement is the order's kind cell and is left alone. A spawn whose scan finds no
// 0x4000 with a cell after it is a script error with `tag`.
void linkProgram(ScriptProgram& program, uint32_t spawnOp, bool skipAfterOrder, const char* tag,
                 const std::function<uint16_t(uint16_t number)>& resolve);

// The running state of one script while it executes. Own and player positions are read through
// pointers so that statements that move things between two expressions are seen.
struct Machine {
    const ScriptWord* cells = nullptr;
    uint32_t count = 0;
    uint32_t pc = 0;
    int32_t* vars = nullptr; // V0..V7
    const int32_t* ownX = nullptr;
    const int32_t* ownY = nullptr;
    const int32_t* playerX = nullptr;
    const int32_t* playerY = nullptr;
    uint32_t jumpMask = 0xffffffffu; // 0xffff in the enemy and boss interpreters

    Machine() = default;
    Machine(const ScriptProgram& program, uint32_t start) : cells(program.data()), count(static_cast<uint32_t>(program.size())), pc(start) {}

    bool atEnd() const { return pc >= count; }
    // The cell at `pos`; outside the program is an error with `tag` (reported with op 0).
    const ScriptWord& at(uint32_t pos, const char* tag) const {
        if (pos >= count) fail(tag, pos, 0);
        return cells[pos];
    }
    uint32_t opAt(uint32_t pos, const char* tag) const { return at(pos, tag).op; }
    // The op at pc.
    uint32_t peek(const char* tag) const { return at(pc, tag).op; }
    // The cell at pc, then pc moves past it.
    const ScriptWord& next(const char* tag) {
        const ScriptWord& w = at(pc, tag);
        ++pc;
        return w;
    }
    // A literal operand cell's argument (the cell's arg whatever its op, as the interpreters read it).
    uint32_t literal(const char* tag) { return next(tag).arg; }

    int32_t readValue() { return readValue(0); }
    void readSubstitute();
    bool readCompare();
    // 0x0220 / 0x0221 at pc: true enters the body, false takes the jump cell's target. `tag` names
    // the running interpreter routine for a jump cell outside the program.
    void conditional(const char* tag);
    // 0x0223 at pc.
    void jump(const char* tag);

private:
    int32_t readValue(int depth);
};

// Counts the statements of one frame of one script; too many is a script stuck in a loop.
class StatementBudget {
public:
    void spend(const char* tag, uint32_t pos, uint32_t op) {
        if (++spent > kStatementBudget) failBudget(tag, pos, op);
    }

private:
    [[noreturn]] static void failBudget(const char* tag, uint32_t pos, uint32_t op);
    uint32_t spent = 0;
};

// The arithmetic of the expression operators, exposed for the interpreters that apply values.
int32_t quotient(int32_t a, int32_t b);  // 0x01f3: (b << 8) / a
int32_t remainder(int32_t a, int32_t b); // 0x01f4: ((b >> 8) mod (a >> 8)) << 8
int32_t product(int32_t a, int32_t b);   // 0x01f2: (a * b) >> 8
int32_t sine(int32_t v);                 // 0x0184: sine of whole(v), 256 = 1.0
int32_t cosine(int32_t v);               // 0x0185
int32_t atanValue(int32_t a, int32_t b); // 0x0186: the angle of (whole(b), whole(a)) as 24.8

} // namespace script
