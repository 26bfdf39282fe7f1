// The compiler: source text -> tokens -> cells, laid out as the interpreters expect (init at cell 0,
// one filler cell after each block keyword and after each conditional's jump cell).
#include "Compiler.h"

#include <cctype>
#include <map>
#include <memory>
#include <optional>

#include "stage/script/Opcodes.h"

namespace kvc {

using namespace opinfo;

// Translates one script from source text into the words that make up its cells. The lexer cuts the
// text into tokens with their positions; the parser walks them once, appending words as it
// recognises blocks, statements and expressions and counting cells alongside. Expressions are
// first held as small trees, because an operator is written ahead of its operands. Jumps get a
// placeholder that is filled in after the last block, when the label positions are known. A syntax
// error is thrown as a CompileError and ends the run; compile turns it into a Diagnostic.
bool kindFromName(const std::string& name, Kind& kind) {
    // The length test keeps the subtraction from wrapping for names under four characters; a bare
    // ".kvs" still matches. The comparison is case-sensitive, so "A.KVS" is refused, and on a
    // false return kind keeps its old value.
    auto ends = [&](const char* e) { return name.size() >= 4 && name.compare(name.size() - 4, 4, e) == 0; };
    if (ends(".kvs")) kind = Kind::Stage;
    else if (ends(".kve")) kind = Kind::Enemy;
    else if (ends(".kvb")) kind = Kind::Boss;
    else return false;
    return true;
}

std::string Diagnostic::text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}

namespace {

// The filler cell: never a statement, never takes an argument, never scanned by the linker.
constexpr uint32_t kFiller = op::EndList;

// Thrown by both the lexer and the parser. It has no file name because neither of them knows it;
// compile adds it.
struct CompileError {
    int line, column;
    std::string message;
};

// Fixed is a number written with a decimal point, Number a whole or hexadecimal one. They stay
// apart so that emitTime can refuse a whole number; constant and primary take both.
enum class Tok { End, Ident, Number, Fixed, Punct };

// A default token is the End marker, with empty text. The position is that of the token's first
// character, and the line also decides which words belong to a statement (see onSameLine).
struct Token {
    Tok type = Tok::End;
    std::string text;
    int64_t value = 0; // Number: raw; Fixed: 24.8
    int line = 1, column = 1;
};

class Lexer {
public:
    explicit Lexer(const std::string& s) : src(s) {}

    // The list closes with one End token. The parser leans on it: it reads the current token
    // without a bounds check and does not step past End.
    std::vector<Token> run() {
        std::vector<Token> out;
        for (;;) {
            skipSpace();
            Token t;
            t.line = line;
            t.column = column;
            if (pos >= src.size()) {
                out.push_back(t);
                return out;
            }
            const char c = src[pos];
            // Without the cast, a byte above 127 could reach the ctype functions as a negative
            // number, for which they are not defined.
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                t.type = Tok::Ident;
                while (pos < src.size() && (std::isalnum(static_cast<unsigned char>(src[pos])) || src[pos] == '_'))
                    t.text += take();
            } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && pos + 1 < src.size() && std::isdigit(static_cast<unsigned char>(src[pos + 1])))) {
                number(t);
            } else {
                // Two-character operators are tried first, so ">=" is not split into ">" and "=".
                // A lone "!" is in neither set and ends in the error below.
                static const char* const two[] = {"==", "!=", ">=", "<=", "+=", "-=", "*=", "/=", "%="};
                t.type = Tok::Punct;
                for (const char* p : two)
                    if (src.compare(pos, 2, p) == 0) t.text = p;
                if (t.text.empty()) {
                    if (std::string("{}()[],;:=+-*/%<>").find(c) == std::string::npos)
                        throw CompileError{line, column, std::string("unexpected character '") + c + "'"};
                    t.text = std::string(1, c);
                }
                for (size_t i = 0; i < t.text.size(); ++i) take();
            }
            out.push_back(t);
        }
    }

private:
    // pos moves nowhere else, so line and column cannot drift from it. Columns count bytes: a tab
    // adds 1, and so does each byte of a multi-byte character.
    char take() {
        const char c = src[pos++];
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        return c;
    }
    // Loops until neither a blank nor a comment follows, so pos ends at a token or at the end of
    // the text. "#" starts a line comment just as "//" does.
    void skipSpace() {
        for (;;) {
            while (pos < src.size() && std::isspace(static_cast<unsigned char>(src[pos]))) take();
            if (src.compare(pos, 2, "//") == 0 || (pos < src.size() && src[pos] == '#')) {
                while (pos < src.size() && src[pos] != '\n') take();
                continue;
            }
            if (src.compare(pos, 2, "/*") == 0) {
                // Kept for the error: when a missing end is noticed, the lexer already stands at
                // the end of the file.
                const int l = line, c = column;
                take();
                take();
                while (pos < src.size() && src.compare(pos, 2, "*/") != 0) take();
                if (pos >= src.size()) throw CompileError{l, c, "unterminated comment"};
                take();
                take();
                continue;
            }
            return;
        }
    }
    // Reads no sign: a minus is a token of its own, handled by constant or unary. "10" gives
    // Number 10, "0x10" gives Number 16 and "10.0" gives Fixed 2560.
    void number(Token& t) {
        if (src.compare(pos, 2, "0x") == 0 || src.compare(pos, 2, "0X") == 0) {
            take();
            take();
            uint64_t v = 0;
            int digits = 0;
            while (pos < src.size() && std::isxdigit(static_cast<unsigned char>(src[pos]))) {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(take())));
                v = v * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
                // Leading zeros count too: nine digits are refused even when the value would fit.
                if (++digits > 8) throw CompileError{t.line, t.column, "number does not fit in 32 bits"};
            }
            if (digits == 0) throw CompileError{t.line, t.column, "hexadecimal number without digits"};
            t.type = Tok::Number;
            t.value = static_cast<int64_t>(v);
            return;
        }
        uint64_t whole = 0;
        while (pos < src.size() && std::isdigit(static_cast<unsigned char>(src[pos]))) {
            whole = whole * 10 + static_cast<uint64_t>(take() - '0');
            // Tested after each digit, so whole stays small enough that the multiplication by 256
            // further down cannot overflow 64 bits.
            if (whole > 0xffffffffull) throw CompileError{t.line, t.column, "number does not fit in 32 bits"};
        }
        // The point alone makes the number Fixed, even with no digits after it: "3." is 768.
        if (pos < src.size() && src[pos] == '.') {
            take();
            uint64_t frac = 0, scale = 1;
            while (pos < src.size() && std::isdigit(static_cast<unsigned char>(src[pos]))) {
                const char d = take();
                // Digits past the twelfth are read but ignored, which keeps frac * 512 within 64
                // bits.
                if (scale < 1000000000000ull) {
                    frac = frac * 10 + static_cast<uint64_t>(d - '0');
                    scale *= 10;
                }
            }
            // 24.8: the fraction rounded to the nearest 1/256.
            const uint64_t v = whole * 256 + (frac * 256 * 2 + scale) / (scale * 2);
            // 1.5 arrives here as 256 + (5 * 512 + 10) / 20 = 384. The largest value let through
            // is 0x80000000, the magnitude of the lowest signed 24.8 number, -8388608.0.
            if (v > 0x80000000ull) throw CompileError{t.line, t.column, "fixed-point number out of range"};
            t.type = Tok::Fixed;
            t.value = static_cast<int64_t>(v);
        } else {
            t.type = Tok::Number;
            t.value = static_cast<int64_t>(whole);
        }
    }

    // A reference, not a copy: the source has to outlive the lexer. The tokens hold their own text
    // and do not depend on it.
    const std::string& src;
    size_t pos = 0;
    int line = 1, column = 1;
};

// An expression tree: a leaf cell, or an operator with operand 1 first.
struct Node {
    uint32_t op = op::Literal;
    uint32_t value = 0; // literal
    std::unique_ptr<Node> a, b;
};
using NodePtr = std::unique_ptr<Node>;

NodePtr leaf(uint32_t o, uint32_t v = 0) {
    auto n = std::make_unique<Node>();
    n->op = o;
    n->value = v;
    return n;
}

enum Block : uint16_t { None = 0 };

// A recursive-descent parser that looks at most one token past the current one. A method that
// succeeds leaves at on the first token it did not use. An object serves a single run, since
// position, words and labels are not reset.
class Parser {
public:
    Parser(std::vector<Token> t, Kind k) : toks(std::move(t)), kind(k) {}

    std::vector<uint32_t> run() {
        expectWord("init");
        const Token& initTok = toks[at - 1];
        emitCell(op::Init);
        emitCell(kFiller);
        // A boss init has no flag of its own and passes 0, by which block knows to insist that it
        // is empty.
        block(kind == Kind::Stage ? StageInit : kind == Kind::Enemy ? EnemyInit : 0, initTok);
        emitCell(op::EndBlock);
        if (!isWord("action")) throw err(cur(), "an 'action' block must follow the 'init' block");
        const Token& actionTok = cur();
        ++at;
        emitCell(op::Action);
        emitCell(kFiller);
        block(kind == Kind::Stage ? StageAction : kind == Kind::Enemy ? EnemyAction : BossAction, actionTok);
        if (isWord("destruct")) {
            if (kind != Kind::Enemy) throw err(cur(), "only enemy scripts have a 'destruct' block");
            const Token& t = cur();
            ++at;
            emitCell(op::Destruct);
            emitCell(kFiller);
            block(EnemyDestruct, t);
        }
        if (cur().type != Tok::End) throw err(cur(), "unexpected '" + cur().text + "' after the last block");
        // Resolved after all blocks, so a goto may name a label that comes later. The label map
        // covers the whole script: a name cannot be used again in another block, and a jump from
        // one block to another resolves.
        for (const Fixup& f : fixups) {
            auto it = labels.find(f.label);
            if (it == labels.end()) throw err(f.token, "undefined label '" + f.label + "'");
            words[f.word] = it->second;
        }
        return words;
    }

    CompileError err(const Token& t, const std::string& m) const { return CompileError{t.line, t.column, m}; }

private:
    // A jump target still to be filled in. word is an index into words, not a cell number; the
    // token places the error for an undefined label.
    struct Fixup {
        size_t word;
        std::string label;
        Token token;
    };

    const Token& cur() const { return toks[at]; }
    bool isWord(const char* w) const { return cur().type == Tok::Ident && cur().text == w; }
    bool isPunct(const char* p) const { return cur().type == Tok::Punct && cur().text == p; }
    void expectWord(const char* w) {
        if (!isWord(w)) throw err(cur(), std::string("expected '") + w + "'");
        ++at;
    }
    void expectPunct(const char* p) {
        if (!isPunct(p)) throw err(cur(), std::string("expected '") + p + "'" + (cur().type == Tok::End ? " before the end of the file" : ", found '" + cur().text + "'"));
        ++at;
    }
    bool acceptPunct(const char* p) {
        if (!isPunct(p)) return false;
        ++at;
        return true;
    }
    // A statement's words stand on its line: the next line starts a statement of its own. A braced
    // block inside the list may span lines; the words after it go on from the line of its '}'.
    bool onSameLine() const { return cur().type != Tok::End && cur().line == toks[at - 1].line; }

    // Words are laid out as the loader reads them, so label positions are cell indexes.
    void pushWord(uint32_t w) {
        words.push_back(w);
        // A word after one that takes an argument is that argument and starts no cell. Without
        // this split, label positions would drift by one for each argument written. Whatever adds
        // to words has to come through here, or the count goes wrong.
        if (pendingArgument) {
            pendingArgument = false;
        } else {
            ++cells;
            pendingArgument = op::takesArgument(w);
        }
    }
    // Gives an op that takes an argument the value 0. Where the argument matters, emitLiteral and
    // emitGoto write it instead.
    void emitCell(uint32_t o) { pushWord(o); if (op::takesArgument(o)) pushWord(0); }
    void emitLiteral(uint32_t v) {
        pushWord(op::Literal);
        pushWord(v);
    }
    void emitGoto(const std::string& label, const Token& t) {
        pushWord(op::Goto);
        // Taken after the Goto word is in, so words.size() is the index of the placeholder pushed
        // next.
        fixups.push_back({words.size(), label, t});
        pushWord(0);
    }
    // An identifier cannot contain the leading space, so these labels never clash with those of
    // the source.
    std::string newLabel() { return " L" + std::to_string(hidden++); }
    // Binds the label to the next cell to be written. An 'emit' whose last word still wants its
    // argument leaves pendingArgument set; a label there would fall between an op and its
    // argument, so it is refused.
    void place(const std::string& label, const Token& t) {
        if (pendingArgument) throw err(t, "a label cannot stand inside a cell");
        if (!labels.emplace(label, cells).second) throw err(t, "label '" + label + "' defined twice");
    }

    // start is the block's keyword, so a block left open is reported where it begins and not at
    // the end of the file.
    void block(uint16_t where, const Token& start) {
        expectPunct("{");
        if (kind == Kind::Boss && where == 0 && !isPunct("}")) throw err(cur(), "a boss script's 'init' block is empty");
        while (!isPunct("}")) {
            if (cur().type == Tok::End) throw err(start, "block not closed");
            statement(where);
        }
        ++at;
    }

    // The braces of if, else and while. where is handed on unchanged, so a nested statement obeys
    // the rules of the block around it.
    void body(uint16_t where) {
        const Token start = cur();
        expectPunct("{");
        while (!isPunct("}")) {
            if (cur().type == Tok::End) throw err(start, "'{' not closed");
            statement(where);
        }
        ++at;
    }

    // Exact, case-sensitive search. Null for an unknown name, which callers take either as an
    // error or as the end of a list.
    static const Word* find(const Word* table, size_t n, const std::string& name) {
        for (size_t i = 0; i < n; ++i)
            if (name == table[i].name) return &table[i];
        return nullptr;
    }
    static const Word* statementWord(const std::string& n) { return find(kStatements, std::size(kStatements), n); }
    static const Word* parameterWord(const std::string& n) { return find(kParameters, std::size(kParameters), n); }

    static const char* blockName(uint16_t where) {
        switch (where) {
        case StageInit: return "the stage 'init' block";
        case StageAction: return "the stage 'action' block";
        case EnemyInit: return "the enemy 'init' block";
        case EnemyAction: return "the enemy 'action' block";
        case EnemyDestruct: return "the enemy 'destruct' block";
        case BossAction: return "the boss 'action' block";
        default: return "the boss 'init' block";
        }
    }

    // The init blocks and the boss action are left out: goto, if, while and assignments are
    // refused there.
    bool runsStatements(uint16_t where) const { return where & (StageAction | EnemyAction | EnemyDestruct); }

    // Compiles one statement. The order of the tests matters: a word followed by ":" is a label
    // even when it is also a keyword or a variable name, and the statement table comes last.
    void statement(uint16_t where) {
        // One semicolon may stand before a statement or before the closing brace; a second in a
        // row is an error.
        acceptPunct(";");
        if (isPunct("}")) return;
        const Token t = cur();
        // Past this test the current token is an identifier and not End, so the look at the token
        // after it stays inside the list.
        if (t.type != Tok::Ident) throw err(t, "expected a statement, found '" + t.text + "'");
        // label:
        if (toks[at + 1].type == Tok::Punct && toks[at + 1].text == ":") {
            // Wider than requireFlow: a boss action may hold labels although goto is refused
            // there.
            if (!runsStatements(where) && where != BossAction) throw err(t, std::string("labels are not allowed in ") + blockName(where));
            at += 2;
            place(t.text, t);
            return;
        }
        if (t.text == "emit") {
            ++at;
            expectPunct("(");
            do {
                const Token v = cur();
                // Raw words, unchecked against the op tables: (5, 2.5) writes 5 and 640. They
                // still pass through pushWord, so the cell count follows them.
                pushWord(static_cast<uint32_t>(constant(v)));
            } while (acceptPunct(","));
            expectPunct(")");
            return;
        }
        if (t.text == "goto") {
            requireFlow(where, t);
            ++at;
            if (cur().type != Tok::Ident) throw err(cur(), "expected a label after 'goto'");
            emitGoto(cur().text, cur());
            ++at;
            return;
        }
        if (t.text == "if" || t.text == "while") {
            requireFlow(where, t);
            ++at;
            const bool loop = t.text == "while";
            // An if is laid out as If, condition, Goto otherwise, filler, body; with an else, Goto
            // end, then otherwise:, the else part and end:. A while has top: in front, and its
            // body closes with Goto top. A label that a form does not need stays unused.
            const std::string top = newLabel(), end = newLabel();
            if (loop) place(top, t);
            pushWord(loop ? op::While : op::If);
            expectPunct("(");
            condition();
            expectPunct(")");
            if (isWord("else")) {
                // The bare form: if (cond) else goto label; the body follows as ordinary statements.
                ++at;
                expectWord("goto");
                if (cur().type != Tok::Ident) throw err(cur(), "expected a label after 'goto'");
                emitGoto(cur().text, cur());
                ++at;
                emitCell(kFiller);
                // For a bare while nothing here jumps back to the top; the source has to bring its
                // own goto.
                return;
            }
            const std::string otherwise = newLabel();
            emitGoto(otherwise, t);
            emitCell(kFiller);
            body(where);
            if (loop) {
                // top was placed before the While word, so the jump back tests the condition
                // again.
                emitGoto(top, t);
                place(otherwise, t);
            } else if (isWord("else")) {
                ++at;
                // The first part has to jump over the else part. This Goto is written before
                // otherwise is placed, so a false condition lands behind it, on the first cell of
                // the else part.
                emitGoto(end, t);
                place(otherwise, t);
                // An else-if is compiled as a nested statement with labels of its own. Its whole
                // chain is written before end is placed, so the jump over the else part clears all
                // of it.
                if (isWord("if")) statement(where);
                else body(where);
                place(end, t);
            } else {
                place(otherwise, t);
            }
            return;
        }
        if (isVariableName(t.text)) {
            requireFlow(where, t);
            assignment();
            return;
        }
        const Word* w = statementWord(t.text);
        if (!w) throw err(t, "unknown statement '" + t.text + "'");
        // w->where is a set of block flags and where is the current block, so one common bit is
        // enough.
        if (!(w->where & where)) throw err(t, "'" + t.text + "' is not allowed in " + blockName(where));
        ++at;
        emitCell(w->code);
        // These four are exempt: None has no operand, a list may be empty, and aimWord and
        // orderList check the line themselves with messages of their own.
        if (w->operands != Operands::None && w->operands != Operands::List && w->operands != Operands::OrderList &&
            w->operands != Operands::AimWord)
            operandOnLine(t);
        switch (w->operands) {
        case Operands::None: break;
        case Operands::Literal: emitLiteral(static_cast<uint32_t>(constant(cur()))); break;
        case Operands::LiteralOrExpression:
            // An enemy init takes a plain constant here; other blocks accept a full expression for
            // the same kind of operand.
            if (where == EnemyInit) emitLiteral(static_cast<uint32_t>(constant(cur())));
            else emitExpression();
            break;
        case Operands::Expression:
            if (w->code == op::Wait) emitTime("of a frame");
            else if (w->code == op::WaitEnemies) emitTime("of an enemy");
            else emitExpression();
            break;
        case Operands::TwoExpr:
            expectPunct("(");
            emitExpression();
            expectPunct(",");
            emitExpression();
            expectPunct(")");
            break;
        case Operands::AimWord: aimWord(); break;
        case Operands::List: list(w->code, where, t); break;
        case Operands::OrderList: orderList(where); break;
        }
    }

    void requireFlow(uint16_t where, const Token& t) {
        if (!runsStatements(where)) throw err(t, std::string("'") + t.text + "' is not allowed in " + blockName(where));
    }

    // V0 to V7 in either case. The digit is later added to op::Var0, so a wider range here would
    // need ops to match.
    static bool isVariableName(const std::string& s) {
        return s.size() == 2 && (s[0] == 'V' || s[0] == 'v') && s[1] >= '0' && s[1] <= '7';
    }

    // A statement's operand, and a parameter's opening bracket, start on the line of the word they follow.
    void operandOnLine(const Token& word) {
        if (!onSameLine()) throw err(word, "'" + word.text + "' needs its value on the same line");
    }

    // Times (and the enemy count of waitenemies) are 24.8 like every value: a plain whole number there
    // would be that many 256ths. 0 means the same either way.
    void emitTime(const char* unit) {
        const size_t start = at;
        NodePtr n = expression();
        // Expressions are not folded, so a Literal at the root means one number, perhaps negated
        // or in brackets. A time of 30 is refused with the advice 30.0, which is stored as 7680;
        // V0 + 30 has an Add at its root and is not checked.
        if (n->op == op::Literal && n->value != 0) {
            const Token* number = nullptr;
            for (size_t k = start; k < at; ++k)
                if (toks[k].type == Tok::Number || toks[k].type == Tok::Fixed) number = &toks[k];
            if (number && number->type == Tok::Number) {
                // The signed cast shows a negated number as it was written: 0xfffffffb reads as
                // -5.
                const std::string written = std::to_string(static_cast<int32_t>(n->value));
                throw err(*number, "'" + written + "' reads as " + written + "/256 " + unit + ": write " + written + ".0");
            }
        }
        emit(*n);
    }

    void aimWord() {
        if (!onSameLine()) throw err(toks[at - 1], "expected an aim mode: absolute, player or point");
        const Token t = cur();
        const Word* a = t.type == Tok::Ident ? find(kAimWords, std::size(kAimWords), t.text) : nullptr;
        if (!a) throw err(t, "expected an aim mode: absolute, player or point");
        ++at;
        emitCell(a->code);
    }

    // The same statement can accept different parameters in different blocks. Null when no row
    // matches; callers read accepted directly, so a new list statement needs a row for each block
    // that allows it.
    const ListRule* rule(uint32_t statement, uint16_t where) const {
        for (const ListRule& r : kListRules)
            if (r.statement == statement && (r.where & where)) return &r;
        return nullptr;
    }

    void list(uint32_t statement, uint16_t where, const Token& start) {
        const ListRule* r = rule(statement, where);
        bool hasId = false;
        // The list ends at a new line or at a word that is no parameter, which then starts the
        // next statement. A known parameter that does not fit here is an error instead.
        while (cur().type == Tok::Ident && onSameLine()) {
            const Word* p = parameterWord(cur().text);
            if (!p) break;
            const Token t = cur();
            bool ok = false;
            // A zero in accepted is an empty slot and must not match.
            for (uint32_t a : r->accepted) ok = ok || (a != 0 && a == p->code);
            if (!ok) throw err(t, "'" + t.text + "' is not a parameter of this statement here");
            hasId = hasId || p->code == op::ParamId;
            ++at;
            parameter(*p, where);
        }
        // A spawn without an id leaves the linker nothing to resolve.
        if ((statement == op::Enemy || statement == op::Boss) && !hasId) throw err(start, "'" + start.text + "' needs an id(...)");
        emitCell(op::EndList);
    }

    void parameter(const Word& p, uint16_t where) {
        emitCell(p.code);
        // The caller has already stepped past the parameter's word, so at - 1 is that word.
        if (p.operands != Operands::None) operandOnLine(toks[at - 1]);
        switch (p.operands) {
        case Operands::None: break;
        case Operands::Literal:
            expectPunct("(");
            emitLiteral(static_cast<uint32_t>(constant(cur())));
            expectPunct(")");
            break;
        case Operands::Expression:
            expectPunct("(");
            if (p.code == op::ParamTime) emitTime("of a frame");
            else emitExpression();
            expectPunct(")");
            break;
        case Operands::TwoExpr:
            expectPunct("(");
            emitExpression();
            expectPunct(",");
            emitExpression();
            expectPunct(")");
            break;
        default: { // shift { ... }: the nested list of a bullet's delayed change
            const Token start = cur();
            expectPunct("{");
            const ListRule* r = rule(op::ParamShift, where);
            // Inside the braces the words may spread over several lines, unlike the list around
            // them. The end of the file fails the same test as a wrong word, so an open brace
            // cannot loop forever.
            while (!isPunct("}")) {
                const Token t = cur();
                const Word* q = t.type == Tok::Ident ? parameterWord(t.text) : nullptr;
                bool ok = false;
                if (q)
                    for (uint32_t a : r->accepted) ok = ok || (a != 0 && a == q->code);
                if (!ok) throw err(t, "'" + t.text + "' is not a parameter of 'shift'");
                ++at;
                parameter(*q, where);
            }
            ++at;
            (void)start;
            emitCell(op::EndList);
        }
        }
    }

    void orderList(uint16_t where) {
        const Token t = cur();
        if (!onSameLine()) throw err(toks[at - 1], "expected 'children' or 'bullets' after 'order'");
        // The target goes first, as an Enemy or a Bullet cell, and the changes follow it.
        if (isWord("children")) emitCell(op::Enemy);
        else if (isWord("bullets")) emitCell(op::Bullet);
        else throw err(t, "expected 'children' or 'bullets' after 'order'");
        const bool children = t.text == "children";
        ++at;
        const ListRule* r = rule(op::Order, where);
        while (cur().type == Tok::Ident && onSameLine()) {
            const Token p = cur();
            // vanish and aim are caught before the table lookup: vanish is a single cell, and aim
            // is followed by an aim mode, which parameter does not read.
            if (p.text == "vanish") {
                ++at;
                emitCell(op::Vanish);
                continue;
            }
            if (p.text == "aim") {
                if (!children) throw err(p, "only 'order children' takes 'aim'");
                ++at;
                emitCell(op::Aim);
                aimWord();
                continue;
            }
            const Word* w = parameterWord(p.text);
            if (!w) break;
            bool ok = false;
            for (uint32_t a : r->accepted) ok = ok || (a != 0 && a == w->code);
            if (!ok) throw err(p, "'" + p.text + "' is not a parameter of 'order'");
            ++at;
            parameter(*w, where);
        }
        emitCell(op::EndList);
    }

    void assignment() {
        const Token v = cur();
        ++at;
        static const std::pair<const char*, uint32_t> ops[] = {{"=", op::Assign},    {"+=", op::AddAssign}, {"-=", op::SubAssign},
                                                              {"*=", op::MulAssign}, {"/=", op::DivAssign}, {"%=", op::ModAssign}};
        for (const auto& [text, code] : ops) {
            if (isPunct(text)) {
                ++at;
                // V3 += 1.0 becomes AddAssign, Var0 + 3, Literal, 256.
                pushWord(code);
                pushWord(op::Var0 + static_cast<uint32_t>(v.text[1] - '0'));
                emitExpression();
                return;
            }
        }
        throw err(cur(), "expected an assignment operator after '" + v.text + "'");
    }

    void condition() {
        NodePtr a = expression();
        static const std::pair<const char*, uint32_t> ops[] = {{"==", op::Equal}, {"!=", op::NotEqual}, {">=", op::GreaterEqual},
                                                              {"<=", op::LessEqual}, {">", op::Greater}, {"<", op::Less}};
        for (const auto& [text, code] : ops) {
            if (isPunct(text)) {
                ++at;
                NodePtr b = expression();
                // The comparison comes first, so the left side had to wait as a tree. Operands
                // keep their written order here, unlike in binary: V0 < 5.0 gives Less, Var0,
                // Literal 1280, while V0 - 5.0 gives Sub, Literal 1280, Var0.
                pushWord(code);
                emit(*a);
                emit(*b);
                return;
            }
        }
        throw err(cur(), "expected a comparison (==, !=, >, >=, <, <=)");
    }

    // A constant operand: a number, optionally negated.
    int64_t constant(const Token& t) {
        // The result is the token's raw value: 2.5 gives 640 and 2 gives 2. Callers cast it to
        // uint32_t, so -1 is stored as 0xffffffff.
        bool negative = false;
        if (isPunct("-")) {
            negative = true;
            ++at;
        }
        const Token& n = cur();
        if (n.type != Tok::Number && n.type != Tok::Fixed) throw err(t, "expected a number");
        ++at;
        return negative ? -n.value : n.value;
    }

    void emitExpression() {
        NodePtr n = expression();
        emit(*n);
    }

    // Prefix order: the op, its literal value if it has one, then operand 1 and operand 2 with all
    // that hangs below them.
    void emit(const Node& n) {
        pushWord(n.op);
        if (n.op == op::Literal) pushWord(n.value);
        if (n.a) emit(*n.a);
        if (n.b) emit(*n.b);
    }

    static NodePtr binary(uint32_t o, NodePtr left, NodePtr right) {
        // Operand 1 is the right-hand side of the written operation.
        auto n = std::make_unique<Node>();
        n->op = o;
        n->a = std::move(right);
        n->b = std::move(left);
        return n;
    }

    NodePtr expression() {
        // Looping, not recursing, makes the operators group to the left: 10 - 3 - 2 is written as
        // Sub, 2, Sub, 3, 10, leaving out the Literal words.
        NodePtr left = term();
        for (;;) {
            if (acceptPunct("+")) left = binary(op::Add, std::move(left), term());
            else if (acceptPunct("-")) left = binary(op::Sub, std::move(left), term());
            else return left;
        }
    }
    // Products bind tighter than sums because expression asks this method for its operands.
    NodePtr term() {
        NodePtr left = unary();
        for (;;) {
            if (acceptPunct("*")) left = binary(op::Mul, std::move(left), unary());
            else if (acceptPunct("/")) left = binary(op::Div, std::move(left), unary());
            else if (acceptPunct("%")) left = binary(op::Mod, std::move(left), unary());
            else return left;
        }
    }
    NodePtr unary() {
        if (!acceptPunct("-")) return primary();
        // Repeated minus signs undo each other: --x goes to the negated op and back. The minus
        // covers one factor, so in -x * y it is x that is negated, before the product is built.
        NodePtr n = unary();
        // Negation uses the negated ops where there is one, else 0 - value.
        switch (n->op) {
        // Unsigned subtraction wraps to two's complement: 1.5 is 0x180 and -1.5 becomes
        // 0xfffffe80.
        case op::Literal: n->value = 0u - n->value; return n;
        // The step of 7 here, and of 8 for variables below, is the distance between an op and its
        // negated twin. Renumbering the ops has to keep both distances.
        case op::PlayerX: case op::PlayerY: case op::OwnX: case op::OwnY: n->op += 7; return n;
        case op::NegPlayerX: case op::NegPlayerY: case op::NegOwnX: case op::NegOwnY: n->op -= 7; return n;
        case op::Sin: case op::Cos: n->op += 7; return n;
        case op::NegSin: case op::NegCos: n->op -= 7; return n;
        default:
            if (op::isVariable(n->op)) { n->op += 8; return n; }
            if (n->op >= op::NegVar0 && n->op < op::NegVar0 + 8) { n->op -= 8; return n; }
            return binary(op::Sub, leaf(op::Literal, 0), std::move(n));
        }
    }
    NodePtr primary() {
        const Token t = cur();
        if (t.type == Tok::Number || t.type == Tok::Fixed) {
            ++at;
            // Whether the number had a decimal point is lost here, which is why emitTime goes back
            // to the tokens.
            return leaf(op::Literal, static_cast<uint32_t>(t.value));
        }
        if (acceptPunct("(")) {
            NodePtr n = expression();
            expectPunct(")");
            return n;
        }
        if (t.type != Tok::Ident) throw err(t, t.type == Tok::End ? "expected a value before the end of the file" : "expected a value, found '" + t.text + "'");
        ++at;
        if (isVariableName(t.text)) return leaf(op::Var0 + static_cast<uint32_t>(t.text[1] - '0'));
        static const std::pair<const char*, uint32_t> leaves[] = {{"playerx", op::PlayerX}, {"playery", op::PlayerY}, {"x", op::OwnX}, {"y", op::OwnY}};
        for (const auto& [name, code] : leaves)
            if (t.text == name) return leaf(code);
        static const std::pair<const char*, uint32_t> calls[] = {{"sin", op::Sin}, {"cos", op::Cos}, {"atan", op::Atan}, {"atan2", op::Atan2}};
        for (const auto& [name, code] : calls) {
            if (t.text != name) continue;
            auto n = leaf(code);
            expectPunct("(");
            n->a = expression();
            // atan takes two operands just as atan2 does. They are kept in the order written,
            // without the swap that binary makes.
            if (code == op::Atan || code == op::Atan2) {
                expectPunct(",");
                n->b = expression();
            }
            expectPunct(")");
            return n;
        }
        throw err(t, "unknown value '" + t.text + "'");
    }

    std::vector<Token> toks;
    Kind kind;
    size_t at = 0;
    std::vector<uint32_t> words;
    // The index of the next cell to be written. words.size() runs ahead of it by the number of
    // arguments so far.
    uint32_t cells = 0;
    bool pendingArgument = false;
    std::map<std::string, uint32_t> labels;
    std::vector<Fixup> fixups;
    int hidden = 0;
};

} // namespace

// On failure error holds the first problem found and words keeps its old content, since it is
// assigned after run has returned. Exceptions other than CompileError, such as running out of
// memory, pass through to the caller.
bool compile(const std::string& fileName, const std::string& source, Kind kind, std::vector<uint32_t>& words, Diagnostic& error) {
    try {
        Lexer lexer(source);
        Parser parser(lexer.run(), kind);
        words = parser.run();
        return true;
    } catch (const CompileError& e) {
        error.file = fileName;
        error.line = e.line;
        error.column = e.column;
        error.message = e.message;
        return false;
    }
}

} // namespace kvc
