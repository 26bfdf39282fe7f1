// The disassembler: cells back to the script language. Whatever does not decode as a statement of its
// block (damaged cells, a foreign layout, a label inside a statement) is written as emit(...) words, so
// the text always compiles back to the same words.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "Compiler.h"
#include "stage/script/Opcodes.h"

namespace kvc {

using namespace opinfo;

namespace {

// One instruction code with its argument word, if the code takes one. Positions in the
// disassembler, jump targets included, count cells and not words: Literal, 5, Goto, 0 is four
// words but two cells.
struct Cell {
    uint32_t op;
    uint32_t arg;
    bool hasArg; // two words in the file
};

// Thrown when cells do not fit the grammar. It is caught in statement(), which falls back to
// emit(...), so the decoding helpers may throw at any depth without tidying up.
struct Failed {};

// Appends the parts in order (also sidesteps a false -Wrestrict of literal + temporary in GCC 12).
std::string cat(std::initializer_list<std::string_view> parts) {
    // The parts are only views, often into temporaries of the calling expression, so the text is
    // copied into a string of its own before those die.
    std::string s;
    for (std::string_view p : parts) s.append(p);
    return s;
}

// The constructor groups words into cells and collects jump targets; run() then walks the cells
// once, appending to `out`. The helpers share a cursor `i` passed by reference, and each moves it
// past what it has consumed.
class Disassembler {
public:
    Disassembler(const std::vector<uint32_t>& words, Kind k) : kind(k) {
        for (size_t i = 0; i < words.size(); ++i) {
            Cell c{words[i], 0, false};
            // A last word whose code wants an argument but has none left keeps hasArg false, so
            // raw() writes one word for it and not two.
            if (op::takesArgument(c.op) && i + 1 < words.size()) {
                c.arg = words[++i];
                c.hasArg = true;
            }
            cells.push_back(c);
        }
        // Labels must be known before any text is written, since a jump may point backwards. A
        // target equal to cells.size() is valid and marks the end of the script; larger ones get
        // no label.
        for (const Cell& c : cells)
            if (c.op == op::Goto && c.hasArg && c.arg <= cells.size()) labels.insert(c.arg);
    }

    std::string run() {
        size_t i = 0;
        // The size test comes first so that cells[0] and cells[1] exist. These two cells are the
        // block header and are stood for by the "init {" text.
        if (cells.size() < 2 || cells[0].op != op::Init || cells[1].op != op::EndList) return rawAll();
        out += "init {\n";
        i = 2;
        // For a boss the mask is 0, which matches no statement, so whatever its init block holds
        // comes out as emit(...).
        const uint16_t initWhere = kind == Kind::Stage ? StageInit : kind == Kind::Enemy ? EnemyInit : 0;
        while (i < cells.size() && cells[i].op != op::EndBlock) statement(i, initWhere);
        if (i >= cells.size() || i + 2 >= cells.size() + 0 || cells[i + 1].op != op::Action || cells[i + 2].op != op::EndList) {
            // No well-formed action block: what is left stays as words.
            while (i < cells.size()) raw(i++);
            out += "}\naction {\n}\n";
            return out;
        }
        out += "}\naction {\n";
        // Skips EndBlock, Action and EndList, which the braces and the action keyword represent in
        // the text.
        i += 3;
        const uint16_t actionWhere = kind == Kind::Stage ? StageAction : kind == Kind::Enemy ? EnemyAction : BossAction;
        while (i < cells.size()) {
            // The two header cells become the destruct keyword, so there is no place for a label
            // between them. If a jump targets the second one, the pair goes through statement()
            // instead.
            if (kind == Kind::Enemy && cells[i].op == op::Destruct && i + 1 < cells.size() && cells[i + 1].op == op::EndList &&
                !labels.count(static_cast<uint32_t>(i + 1))) {
                // A jump to the Destruct cell itself gets its label here, as the last thing inside
                // the action block.
                label(i);
                out += "}\ndestruct {\n";
                i += 2;
                while (i < cells.size()) statement(i, EnemyDestruct);
                label(i);
                out += "}\n";
                return out;
            }
            statement(i, actionWhere);
        }
        // i now equals cells.size(), so this writes the label for jumps to the end of the script.
        label(i);
        out += "}\n";
        return out;
    }

private:
    std::string rawAll() {
        // The compiler always writes the block keywords, so this text cannot give the same words back;
        // it shows what the file holds.
        out = "// not laid out as a script\ninit {\n}\naction {\n";
        for (size_t i = 0; i < cells.size(); ++i) raw(i);
        return out + "}\n";
    }

    void label(size_t i) {
        if (labels.count(static_cast<uint32_t>(i))) out += cat({"L", std::to_string(i), ":\n"});
    }

    void raw(size_t i) {
        label(i);
        const Cell& c = cells[i];
        out += cat({"    emit(", hex(c.op)});
        if (c.hasArg) out += cat({", ", hex(c.arg)});
        out += ")\n";
    }

    static std::string hex(uint32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "0x%x", v);
        return b;
    }
    static std::string rawNumber(uint32_t v) {
        // Read as signed so that small negatives stay legible: 0xffffffff gives -1, while 1000001
        // is outside the range and gives 0xf4241.
        const int32_t s = static_cast<int32_t>(v);
        if (s >= -1000000 && s <= 1000000) return std::to_string(s);
        return hex(v);
    }
    static std::string fixedNumber(uint32_t v) {
        const int32_t s = static_cast<int32_t>(v);
        // Only nonzero multiples of 1/16 are shown as fractions: 384 gives 1.5, but 5 stays 5. A
        // number without a point is therefore the raw word, and 1 and 1.0 are different values.
        if (s == 0 || s % 16 != 0) return rawNumber(v);
        return exactFixed(v);
    }

    // Every 24.8 value written out exactly: 1/256 has eight decimals.
    static std::string exactFixed(uint32_t v) {
        // Widened to 64 bits because the lowest 32-bit value cannot be negated in 32 bits;
        // 0x80000000 gives -8388608.0.
        const int64_t s = static_cast<int32_t>(v);
        const uint64_t m = static_cast<uint64_t>(s < 0 ? -s : s);
        // Adding 100000000 keeps the leading zeros, and substr(1) drops the extra 1. For 24: 24 *
        // 100000000 / 256 = 9375000, the sum is 109375000, and the fraction is 09375000, trimmed
        // to 0.09375.
        std::string frac = std::to_string(100000000 + (m % 256) * 100000000 / 256).substr(1);
        while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
        return cat({s < 0 ? "-" : "", std::to_string(m / 256), ".", frac});
    }

    // A time, or waitenemies' count: the compiler takes no plain whole number there but 0, so a bare
    // literal is written with its fraction.
    std::string timeExpression(size_t& i) {
        const Cell& c = at(i);
        // Only a literal standing alone is treated here, so 5 gives 0.01953125 and not 5. Literals
        // inside a larger expression still go through fixedNumber().
        if (c.op != op::Literal || !c.hasArg || c.arg == 0) return expression(i);
        ++i;
        return exactFixed(c.arg);
    }

    const Cell& at(size_t i) const {
        // Running off the end in the middle of a statement counts as a decoding failure, so
        // truncated input ends up as emit(...) words.
        if (i >= cells.size()) throw Failed{};
        return cells[i];
    }

    // Expressions are stored operator first, so one recursive call per operand is enough and no
    // end marker is needed.
    std::string expression(size_t& i, int depth = 0) {
        // Bounds the recursion, since a long run of operator cells in damaged data would otherwise
        // exhaust the stack.
        if (depth > 256) throw Failed{};
        const Cell& c = at(i++);
        const uint32_t o = c.op;
        if (o == op::Literal) {
            if (!c.hasArg) throw Failed{};
            return fixedNumber(c.arg);
        }
        if (op::isVariable(o)) return cat({"V", std::to_string(o - op::Var0)});
        if (o >= op::NegVar0 && o < op::NegVar0 + 8) return cat({"-V", std::to_string(o - op::NegVar0)});
        switch (o) {
        case op::PlayerX: return "playerx";
        case op::PlayerY: return "playery";
        case op::OwnX: return "x";
        case op::OwnY: return "y";
        case op::NegPlayerX: return "-playerx";
        case op::NegPlayerY: return "-playery";
        case op::NegOwnX: return "-x";
        case op::NegOwnY: return "-y";
        case op::Sin: return cat({"sin(", expression(i, depth + 1), ")"});
        case op::Cos: return cat({"cos(", expression(i, depth + 1), ")"});
        case op::NegSin: return cat({"-sin(", expression(i, depth + 1), ")"});
        case op::NegCos: return cat({"-cos(", expression(i, depth + 1), ")"});
        case op::Atan:
        case op::Atan2: {
            std::string a = expression(i, depth + 1);
            std::string b = expression(i, depth + 1);
            return cat({o == op::Atan ? "atan(" : "atan2(", a, ", ", b, ")"});
        }
        case op::Add:
        case op::Sub:
        case op::Mul:
        case op::Div:
        case op::Mod: {
            // The right-hand operand is stored first: Sub, 1.0, 2.0 reads as (2.0 - 1.0). The two
            // calls must stay separate and in this order because each advances i. The parentheses
            // keep the grouping whatever the precedence.
            std::string a = expression(i, depth + 1);
            std::string b = expression(i, depth + 1);
            // Indexed by distance from op::Add, so the order must match the opcode numbering; the
            // same holds for the comparison and assignment tables.
            static const char* const signs[] = {" + ", " - ", " * ", " / ", " % "};
            return cat({"(", b, signs[o - op::Add], a, ")"});
        }
        default: throw Failed{};
        }
    }

    // Takes a literal only and prints it unscaled, so 256 stays 256 where expression() would give
    // 1.0.
    std::string literal(size_t& i) {
        const Cell& c = at(i++);
        if (c.op != op::Literal || !c.hasArg) throw Failed{};
        return rawNumber(c.arg);
    }

    std::string condition(size_t& i) {
        static const char* const signs[] = {" == ", " != ", " > ", " >= ", " < ", " <= "};
        const uint32_t o = at(i++).op;
        if (o < op::Equal || o > op::LessEqual) throw Failed{};
        // Unlike arithmetic, a comparison stores its left side first.
        std::string a = expression(i);
        std::string b = expression(i);
        return a + signs[o - op::Equal] + b;
    }

    std::string gotoTarget(size_t& i) {
        const Cell& c = at(i++);
        // A target beyond the last cell has no label to name, so the jump fails here and keeps its
        // number in an emit(...).
        if (c.op != op::Goto || !c.hasArg || !labels.count(c.arg)) throw Failed{};
        return cat({"L", std::to_string(c.arg)});
    }

    static const Word* find(const Word* table, size_t n, uint32_t code) {
        for (size_t k = 0; k < n; ++k)
            if (table[k].code == code) return &table[k];
        return nullptr;
    }

    const ListRule* rule(uint32_t statement, uint16_t where) const {
        for (const ListRule& r : kListRules)
            if (r.statement == statement && (r.where & where)) return &r;
        return nullptr;
    }
    static bool accepts(const ListRule* r, uint32_t code) {
        if (!r) return false;
        // Zero entries are unused slots in the rule, so code 0 is not accepted through them.
        for (uint32_t a : r->accepted)
            if (a != 0 && a == code) return true;
        return false;
    }

    std::string parameter(size_t& i, const ListRule* r, uint16_t where) {
        const uint32_t code = at(i).op;
        const Word* p = find(kParameters, std::size(kParameters), code);
        if (!p || !accepts(r, code)) throw Failed{};
        ++i;
        std::string text = p->name;
        switch (p->operands) {
        case Operands::None: return text;
        case Operands::Literal: return cat({text, "(", literal(i), ")"});
        case Operands::Expression: return cat({text, "(", code == op::ParamTime ? timeExpression(i) : expression(i), ")"});
        case Operands::TwoExpr: {
            std::string a = expression(i);
            return cat({text, "(", a, ", ", expression(i), ")"});
        }
        default: {
            // The remaining operand kind is a nested list: its entries are checked against the
            // ParamShift rule for this block, up to its own EndList.
            const ListRule* shift = rule(op::ParamShift, where);
            text += " {";
            while (at(i).op != op::EndList) text += cat({" ", parameter(i, shift, where)});
            ++i;
            return text + " }";
        }
        }
    }

    void statement(size_t& i, uint16_t where) {
        const size_t start = i;
        std::string text;
        try {
            text = decode(i, where);
            // A label can only stand between statements. If a jump lands on an inner cell, the
            // statement is broken up so that the label can be written before that cell.
            for (size_t k = start + 1; k < i; ++k)
                if (labels.count(static_cast<uint32_t>(k))) throw Failed{};
        } catch (const Failed&) {
            // decode() may have stopped anywhere, so the cursor goes back and just one cell is
            // written raw. The next cell is then tried as a fresh statement, which guarantees
            // progress and lets decoding recover after damage.
            i = start;
            raw(i++);
            return;
        }
        label(start);
        out += cat({"    ", text, "\n"});
    }

    std::string decode(size_t& i, uint16_t where) {
        const uint32_t o = at(i).op;
        const bool flow = where & (StageAction | EnemyAction | EnemyDestruct);
        if (flow && (o == op::If || o == op::While)) {
            // The layout is the comparison, its two operands, a Goto cell and an EndList; the Goto
            // gives the place to continue when the condition is false.
            ++i;
            std::string c = condition(i);
            std::string target = gotoTarget(i);
            if (at(i++).op != op::EndList) throw Failed{};
            return cat({o == op::If ? "if (" : "while (", c, ") else goto ", target});
        }
        if (flow && o == op::Goto) return cat({"goto ", gotoTarget(i)});
        if (flow && o >= op::Assign && o <= op::ModAssign) {
            // The variable cell comes before the value: Assign, Var0 + 2, Literal 256 reads as V2
            // = 1.0.
            ++i;
            const uint32_t target = at(i++).op;
            if (!op::isVariable(target)) throw Failed{};
            static const char* const signs[] = {" = ", " += ", " -= ", " *= ", " /= ", " %= "};
            return cat({"V", std::to_string(target - op::Var0), signs[o - op::Assign], expression(i)});
        }
        const Word* w = find(kStatements, std::size(kStatements), o);
        // time (0x4008) and the motion words share codes with parameters; pick the statement by block.
        if (o == op::ParamSpeed || o == op::ParamAccel || o == op::ParamTime) {
            // Drops the first table match, which may belong to another block. If no entry fits
            // this block, w stays null and the statement fails.
            w = nullptr;
            for (const Word& s : kStatements)
                if (s.code == o && (s.where & where)) w = &s;
        }
        if (!w || !(w->where & where)) throw Failed{};
        ++i;
        std::string text = w->name;
        switch (w->operands) {
        case Operands::None: return text;
        case Operands::Literal: return cat({text, " ", literal(i)});
        // In an enemy's init block this operand must be a plain literal, so the word 256 prints as
        // 256 there and as 1.0 elsewhere.
        case Operands::LiteralOrExpression: return cat({text, " ", where == EnemyInit ? literal(i) : expression(i)});
        case Operands::Expression: return cat({text, " ", o == op::Wait || o == op::WaitEnemies ? timeExpression(i) : expression(i)});
        case Operands::TwoExpr: {
            std::string a = expression(i);
            return cat({text, "(", a, ", ", expression(i), ")"});
        }
        case Operands::AimWord: {
            const Word* a = find(kAimWords, std::size(kAimWords), at(i++).op);
            if (!a) throw Failed{};
            return cat({text, " ", a->name});
        }
        case Operands::List: {
            const ListRule* r = rule(o, where);
            bool hasId = false;
            while (at(i).op != op::EndList) {
                hasId = hasId || at(i).op == op::ParamId;
                text += cat({" ", parameter(i, r, where)});
            }
            ++i;
            // An enemy or boss statement without an id parameter is not accepted as source text
            // and is left as emit(...).
            if ((o == op::Enemy || o == op::Boss) && !hasId) throw Failed{};
            return text;
        }
        case Operands::OrderList: {
            // The cell after Order selects whom it addresses, and it also decides whether an aim
            // entry is allowed in the list below.
            const uint32_t k = at(i++).op;
            if (k != op::Enemy && k != op::Bullet) throw Failed{};
            text += k == op::Enemy ? " children" : " bullets";
            const ListRule* r = rule(op::Order, where);
            while (at(i).op != op::EndList) {
                const uint32_t p = at(i).op;
                if (p == op::Vanish) {
                    ++i;
                    text += " vanish";
                } else if (p == op::Aim && k == op::Enemy) {
                    ++i;
                    const Word* a = find(kAimWords, std::size(kAimWords), at(i++).op);
                    if (!a) throw Failed{};
                    text += cat({" aim ", a->name});
                } else {
                    text += cat({" ", parameter(i, r, where)});
                }
            }
            ++i;
            return text;
        }
        }
        throw Failed{};
    }

    Kind kind;
    std::vector<Cell> cells;
    // Cell indices that jumps refer to, filled in the constructor and only read afterwards.
    std::set<uint32_t> labels;
    std::string out;
};

} // namespace

std::string disassemble(const std::vector<uint32_t>& words, Kind kind) { return Disassembler(words, kind).run(); }

} // namespace kvc
