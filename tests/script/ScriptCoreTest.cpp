// The shared interpreter core: file reading, expressions, assignments, comparisons, jumps, linking
// and the errors of damaged cells.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "stage/script/Opcodes.h"
#include "stage/script/ScriptCore.h"

namespace {

// Runs hand-built cell programs through the interpreter's machine and checks the value read, the
// variables changed, where pc ends up, or the text of the error raised. F makes 24.8 fixed-point
// numbers, L and O make cells, and Env holds the variables and positions that a machine reaches
// through pointers. The last tests go one step back, to how the words of a file become cells and
// how script numbers in them are replaced by indexes.
constexpr int32_t F(double v) { return static_cast<int32_t>(v * 256.0); }
// A literal and its value share one cell. The cast keeps the bits, so -5 is stored as 0xfffffffb
// and reads back as -5.
ScriptWord L(int32_t v) { return {op::Literal, static_cast<uint32_t>(v)}; }
ScriptWord O(uint32_t o) { return {o, 0}; }

// A machine points into its Env, so the Env has to outlive it. The four positions differ, so a
// mixed-up axis or owner shows in the value.
struct Env {
    int32_t vars[8] = {};
    int32_t ownX = F(100), ownY = F(50), playerX = F(200), playerY = F(400);
    script::Machine machine(const ScriptProgram& p, uint32_t pc = 0) {
        script::Machine m(p, pc);
        m.vars = vars;
        m.ownX = &ownX;
        m.ownY = &ownY;
        m.playerX = &playerX;
        m.playerY = &playerY;
        return m;
    }
};

// Gives an empty text when nothing was raised, which no expected message equals.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VKT::CException& e) {
        return e.getMessage();
    }
    return "";
}

TEST(ScriptCore, ExpressionValues) {
    struct Case {
        const char* name;
        ScriptProgram cells;
        int32_t expected;
    };
    // Operators come before their operands, and operand 1 is the right-hand side: Sub, 3.0, 10.0
    // gives 7.0. Mul and Div rescale, so 1.0 / 2.0 is 256 * 256 / 512 = 128. A turn has 1024
    // units, with 0 down, 256 right, 512 up and 768 left, as y grows downwards. In the nested case
    // Mul gives 512 * 7 / 256 = 14, and Add puts 256 on top.
    const Case cases[] = {
        {"literal", {L(-5)}, -5},
        {"variable", {O(op::Var0 + 3)}, 7},
        {"negated variable", {O(op::NegVar0 + 3)}, -7},
        {"player", {O(op::PlayerY)}, F(400)},
        {"own", {O(op::OwnX)}, F(100)},
        {"negated own", {O(op::NegOwnY)}, -F(50)},
        {"sub takes operand 1 as right side", {O(op::Sub), L(F(3)), L(F(10))}, F(7)},
        {"add", {O(op::Add), L(F(1.5)), L(F(2))}, F(3.5)},
        {"mul", {O(op::Mul), L(F(1.5)), L(F(-2))}, F(-3)},
        {"div", {O(op::Div), L(F(2)), L(F(1))}, 128},
        {"div by zero saturates", {O(op::Div), L(0), L(F(1))}, INT32_MAX},
        {"div overflow goes on", {O(op::Div), L(-1), L(INT32_MIN >> 8)}, 0},
        {"mod sign of dividend", {O(op::Mod), L(F(3)), L(F(-7))}, F(-1)},
        {"mod by whole zero", {O(op::Mod), L(F(0.5)), L(F(7))}, 0},
        {"sin of a quarter turn", {O(op::Sin), L(F(256))}, 256},
        {"cos of zero", {O(op::Cos), L(0)}, 256},
        {"negated cos", {O(op::NegCos), L(0)}, -256},
        {"atan of zero vector", {O(op::Atan), L(0), L(0)}, 128 << 8},
        {"atan pointing left", {O(op::Atan), L(0), L(F(-5))}, 768 << 8},
        {"atan pointing down", {O(op::Atan), L(F(5)), L(0)}, 0},
        {"atan pointing right", {O(op::Atan), L(0), L(F(5))}, 256 << 8},
        {"atan pointing up", {O(op::Atan), L(F(-5)), L(0)}, 512 << 8},
        {"second atan is not negated", {O(op::Atan2), L(0), L(F(-5))}, 768 << 8},
        {"sum wraps", {O(op::Add), L(1), L(INT32_MAX)}, INT32_MIN},
        {"nested", {O(op::Add), O(op::Mul), L(F(2)), O(op::Var0 + 3), L(F(1))}, F(1) + 14},
    };
    for (const Case& c : cases) {
        Env env;
        env.vars[3] = 7;
        script::Machine m = env.machine(c.cells);
        EXPECT_EQ(m.readValue(), c.expected) << c.name;
        // Reading goes on from pc, so an expression has to stop exactly behind its last operand,
        // even where a zero divisor decided the result.
        EXPECT_EQ(m.pc, c.cells.size()) << c.name << ": pc after the expression";
    }
}

TEST(ScriptCore, Assignments) {
    struct Case {
        const char* name;
        uint32_t op;
        int32_t before, value, expected;
    };
    // The assignment forms work on the raw numbers: 2.0 *= 3.0 is 512 * 768 = 393216, where Mul in
    // an expression would give 1536. Division by zero gives 0 here, not INT32_MAX.
    const Case cases[] = {
        {"set", op::Assign, 5, F(2), F(2)},
        {"add", op::AddAssign, F(1), F(2), F(3)},
        {"sub", op::SubAssign, F(1), F(2), F(-1)},
        {"mul without rescaling", op::MulAssign, F(2), F(3), 393216},
        {"div without rescaling", op::DivAssign, F(6), 2, F(3)},
        {"div by zero", op::DivAssign, F(6), 0, 0},
        {"div overflow", op::DivAssign, INT32_MIN, -1, 0},
        {"mod", op::ModAssign, F(-7), F(3), F(-1)},
        {"mod by whole zero", op::ModAssign, F(7), F(0.5), 0},
        {"add wraps", op::AddAssign, INT32_MAX, 1, INT32_MIN},
    };
    for (const Case& c : cases) {
        Env env;
        env.vars[2] = c.before;
        ScriptProgram p = {O(c.op), O(op::Var0 + 2), L(c.value)};
        script::Machine m = env.machine(p);
        m.readSubstitute();
        EXPECT_EQ(env.vars[2], c.expected) << c.name;
        EXPECT_EQ(m.pc, 3u) << c.name;
    }
}

TEST(ScriptCore, ComparisonsAndConditionals) {
    struct Case {
        uint32_t op;
        int32_t a, b;
        bool expected;
    };
    const Case cases[] = {
        {op::Equal, 1, 1, true},        {op::Equal, 1, 2, false},    {op::NotEqual, 1, 2, true},
        {op::Greater, 2, 1, true},      {op::Greater, 1, 1, false},  {op::GreaterEqual, 1, 1, true},
        {op::Less, -1, 0, true},        {op::Less, 0, 0, false},     {op::LessEqual, 0, 0, true},
        {op::LessEqual, 1, 0, false},
    };
    for (const Case& c : cases) {
        Env env;
        // if (a op b) { body } at cell 0; the jump goes to cell 9.
        ScriptProgram p = {O(op::If), O(c.op), L(c.a), L(c.b), {op::Goto, 9}, O(op::EndList), O(op::EndBlock)};
        script::Machine m = env.machine(p);
        m.conditional("test ");
        // Cell 4 holds the jump for a false condition and cell 5 is filler, so a true one goes on
        // at 6. The first operand is the left side here, unlike in arithmetic. Cell 9 lies outside
        // the seven cells, which does no harm because the jump sets pc without reading there.
        EXPECT_EQ(m.pc, c.expected ? 6u : 9u) << std::hex << c.op << " " << c.a << " " << c.b;
    }
}

TEST(ScriptCore, JumpMaskKeepsLow16BitsForActors) {
    Env env;
    ScriptProgram p = {{op::Goto, 0x12345}};
    script::Machine m = env.machine(p);
    // The target is cut before it becomes pc: 0x12345 & 0xffff is 0x2345.
    m.jumpMask = 0xffff;
    m.jump("enemy::action ");
    EXPECT_EQ(m.pc, 0x2345u);
}

TEST(ScriptCore, DamagedCellsRaiseTheRoutineTag) {
    struct Case {
        const char* name;
        ScriptProgram cells;
        int kind; // 0 value, 1 substitute, 2 compare, 3 conditional
        std::string message;
    };
    // A message gives the tag, the index of the bad cell and its op in hex. Past the last cell the
    // op is reported as 0, so Add with one operand fails at pos=2 with 0x0. The bad assignment
    // target shows 0x0 as well, but there it is the op of the literal in cell 1. A missing jump
    // cell is reported with the tag handed to conditional.
    std::vector<Case> cases = {
        {"unknown expression op", {O(op::Add), L(1), O(0x01a3)}, 0, "ReadValue() pos=2, 0x1a3"},
        {"expression runs off the end", {O(op::Add), L(1)}, 0, "ReadValue() pos=2, 0x0"},
        {"assignment op", {O(op::Equal), O(op::Var0), L(1)}, 1, "ReadSubstitute() pos=0, 0x820"},
        {"assignment target", {O(op::Assign), L(1), L(1)}, 1, "ReadSubstitute() pos=1, 0x0"},
        {"comparison op", {O(op::Assign), L(1), L(1)}, 2, "ReadCompare() pos=0, 0x800"},
        {"conditional without jump cell", {O(op::If), O(op::Equal), L(1), L(2)}, 3, "stage::action pos=4, 0x0"},
    };
    // An expression nested far deeper than any pattern needs.
    ScriptProgram deep;
    // Each Sin needs an operand, so reading goes one level deeper per cell. Cells 0 to 255 are let
    // through and cell 256 is refused, which keeps a damaged file from using up the call stack.
    for (int i = 0; i < 100000; ++i) deep.push_back(O(op::Sin));
    deep.push_back(L(0));
    cases.push_back({"nesting is bounded", deep, 0, "ReadValue() pos=256, 0x184"});
    for (const Case& c : cases) {
        Env env;
        script::Machine m = env.machine(c.cells);
        const std::string got = errorOf([&] {
            switch (c.kind) {
            case 0: m.readValue(); break;
            case 1: m.readSubstitute(); break;
            case 2: m.readCompare(); break;
            default: m.conditional("stage::action "); break;
            }
        });
        EXPECT_EQ(got, c.message) << c.name;
    }
}

TEST(ScriptCore, StatementBudgetStopsARunawayLoop) {
    script::StatementBudget budget;
    const std::string got = errorOf([&] {
        // The exception is the one way out of this loop; without a limit in the budget the test
        // would hang.
        for (;;) budget.spend("enemy::action ", 7, op::Goto);
    });
    EXPECT_EQ(got.rfind("enemy::action pos=7, 0x223", 0), 0u) << got;
}

TEST(ScriptCore, FileWordsBecomeCells) {
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        std::vector<ScriptWord> cells;
    };
    // An argument cut off by the end of the file is filled in by kind: a literal gets 0, a goto
    // gets its own op, 0x223.
    const Case cases[] = {
        {"literal takes its argument", {0x0000, 42, 0x2000}, {{0x0000, 42}, {0x2000, 0}}},
        {"goto takes its argument", {0x0223, 7}, {{0x0223, 7}}},
        {"file ends after a literal", {0x2000, 0x0000}, {{0x2000, 0}, {0x0000, 0}}},
        {"file ends after a goto", {0x0223}, {{0x0223, 0x223}}},
        {"other ops take no argument", {0x1001, 0x4000}, {{0x1001, 0}, {0x4000, 0}}},
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (uint32_t w : c.words)
            for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(w >> (8 * k)));
        bytes += "\x01\x02"; // a trailing partial word is no cell
        ScriptProgram p;
        script::parseProgram(bytes.data(), bytes.size(), p);
        ASSERT_EQ(p.size(), c.cells.size()) << c.name;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].op, c.cells[i].op) << c.name << " cell " << i;
            EXPECT_EQ(p[i].arg, c.cells[i].arg) << c.name << " cell " << i;
        }
    }
}

TEST(ScriptCore, LinkReplacesNumbersOnceAndSkipsOrderKinds) {
    // The numbers to link stand in cells 5, 14 and 18. The first list starts with a position, so
    // the linker has to pass over two literals to reach the one after ParamId.
    ScriptProgram p = {
        O(op::Enemy), O(op::ParamPos), L(0), L(0), O(op::ParamId), L(10001), O(op::EndList),
        O(op::Order), O(op::Enemy), O(op::ParamId), L(555), O(op::EndList),
        O(op::Enemy), O(op::ParamId), L(10002), O(op::EndList),
        O(op::Enemy), O(op::ParamId), L(10001), O(op::EndList),
    };
    std::map<uint16_t, uint16_t> map;
    std::vector<uint16_t> loads;
    script::linkProgram(p, op::Enemy, true, "enemy::link ", [&](uint16_t n) {
        // Hands out indexes in order of first request: 10001 gets 0, 10002 gets 1, and the second
        // 10001 finds its 0 in the map and is not loaded again.
        auto it = map.find(n);
        if (it != map.end()) return it->second;
        const uint16_t index = static_cast<uint16_t>(map.size());
        map.emplace(n, index);
        loads.push_back(n);
        return index;
    });
    EXPECT_EQ(p[5].arg, 0u);
    EXPECT_EQ(p[10].arg, 555u) << "an order's kind cell names no script";
    EXPECT_EQ(p[14].arg, 1u);
    EXPECT_EQ(p[18].arg, 0u) << "the same file links to the same index";
    EXPECT_EQ(loads, (std::vector<uint16_t>{10001, 10002}));

    ScriptProgram broken = {O(op::Enemy), O(op::ParamPos), L(0), L(0), O(op::EndList)};
    // A spawn whose list ends without an id is reported at the spawn's own cell, 0, not at the end
    // of the list.
    EXPECT_EQ(errorOf([&] { script::linkProgram(broken, op::Enemy, false, "stage::link ", [](uint16_t) { return uint16_t(0); }); }),
              "stage::link pos=0, 0x1001");
}

} // namespace
