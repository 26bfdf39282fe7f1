// The script compiler and disassembler, driven as the build drives them: the kvc program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "stage/script/Opcodes.h"

namespace {

// The tests run the built program itself through the shell, so what they judge is its exit status,
// its error text and the files it writes, not functions linked into the test.
const std::string kKvc = std::string(QS_BINARY_DIR) + "/tools/kvc/kvc";

// What one run of kvc left behind: its exit status, or -1 when it did not exit by itself, and the
// whole of its standard error text, line ends included.
struct KvcResult {
    int status;
    std::string errors;
};

// Runs kvc in the current directory and waits for it, so relative names in the arguments are the
// files the tests write there. One error file serves all runs; its text is copied into the result
// before another run can overwrite it.
KvcResult kvc(const std::string& args) {
    // The redirection empties the file at the start of each run, so a run that prints nothing
    // gives an empty text and not the errors of the run before.
    const int rc = std::system((kKvc + " " + args + " 2> kvc-errors.txt").c_str());
    // system() returns a wait status, not an exit code, hence the macros. A run ended by a signal
    // becomes -1, which matches neither the 0 of a success nor the 1 of a refusal.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, testsupport::readFile("kvc-errors.txt")};
}

// Splits a compiled script into its 32-bit words, lowest byte first whatever the host's own order:
// the bytes 07 38 00 00 give 0x3807. One to three bytes left at the end are dropped, so a
// comparison that must see the exact length has to compare the raw strings instead.
std::vector<uint32_t> words(const std::string& bytes) {
    std::vector<uint32_t> w;
    // Written as i + 4 <= size because size - 4 would wrap to a huge unsigned number for a text
    // shorter than four bytes.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        // Plain char may be signed; a byte such as 0xff would then widen to 0xffffffff and fill
        // the upper bits of the word.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        w.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    return w;
}

// The same value also closes a parameter list. The tables write F where it is filler and mostly
// 0x0201 where it ends a list, as after enemy id(10001).
constexpr uint32_t F = 0x0201; // the filler the compiler writes after block keywords and jump cells

// A source kvc refuses, and the one line it says why, as bad.ks.
struct Refusal {
    const char* name;
    // Extension of the output file, without the dot. The source is a .ks whatever it holds, so
    // this is what selects the kind of script: kvs for a stage, kve for an enemy, kvb for a boss.
    const char* ext;
    std::string source;
    // The full expected line without its line end, which expectRefused adds.
    const char* message;
};

// Compiles each source and demands exit status 1 and exactly one line of errors. The texts are
// compared whole, so a second diagnostic after the first fails the case as surely as a wrong
// column does.
void expectRefused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        // The name is fixed because the expected messages begin with it.
        testsupport::writeFile("bad.ks", c.source);
        const KvcResult r = kvc(std::string("bad.ks -o bad.") + c.ext);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.errors, std::string(c.message) + "\n") << c.name;
    }
}

TEST(Compiler, LaysOutCellsAsTheInterpretersRead) {
    struct Case {
        const char* name;
        const char* ext;
        const char* source;
        // Counted in words, while jump targets count cells. A literal (0 and its value) and a jump
        // (0x0223 and its target) take two words each but are one cell, so a target is smaller
        // than the word position once a literal stands before it.
        std::vector<uint32_t> expected;
    };
    // In the while loop the test 0x0221 is cell 5, the exit jump cell 9, its filler 10, the body
    // 11 to 13 and the jump back to 5 cell 14, so the exit target is 15, the end. Expressions are
    // written operator first, then right side, then left: V2 - 3.0 is 0x01f1, the literal 3 * 256
    // = 768, then V2 as 0x0102. Comparisons keep the left side first, as V0 < 2 shows. Where a
    // value is raw, as after sound, 30 stays 30, while wait 2.5 becomes 640.
    const Case cases[] = {
        {"empty stage", "kvs", "init { } action { }", {0x2000, F, 0x0203, 0x2001, F}},
        {"stage reference time, last one wins at run time", "kvs", "init { time 100 time 3600 } action { }",
         {0x2000, F, 0x4008, 0, 100, 0x4008, 0, 3600, 0x0203, 0x2001, F}},
        {"24.8 and raw literals", "kvs", "init {} action { wait 2.5 wait -1.0 wait 0 sound 30 sound 0x10 }",
         {0x2000, F, 0x0203, 0x2001, F, 0x3807, 0, 640, 0x3807, 0, 0xffffff00u, 0x3807, 0, 0, 0x8003, 0, 30, 0x8003, 0, 16}},
        {"raw values stay raw where they are raw", "kvs", "init { time 100 } action { music 3 event 2 waitenemies 0 }",
         {0x2000, F, 0x4008, 0, 100, 0x0203, 0x2001, F, 0x8000, 0, 3, 0x8001, 0, 2, 0x3809, 0, 0}},
        {"a time of 0 is the same either way", "kve", "init { score 50 graphic 7 } action { bullet id(2) shift { time(0) } laser id(1) time(0) }",
         {0x2000, F, 0x3002, 0, 50, 0x3003, 0, 7, 0x0203, 0x2001, F, 0x3800, 0x4000, 0, 2, 0x4006, 0x4008, 0, 0, 0x0201, 0x0201,
          0x3801, 0x4000, 0, 1, 0x4008, 0, 0, 0x0201}},
        {"operand 1 is the right-hand side", "kvs", "init {} action { V1 = V2 - 3.0 }",
         {0x2000, F, 0x0203, 0x2001, F, 0x0800, 0x0101, 0x01f1, 0, 768, 0x0102}},
        {"precedence", "kvs", "init {} action { V0 = 1 + V1 * V2 }",
         {0x2000, F, 0x0203, 0x2001, F, 0x0800, 0x0100, 0x01f0, 0x01f2, 0x0102, 0x0101, 0, 1}},
        {"negations use the negated ops", "kve", "init {} action { V0 = -V3 + -x + -sin(playerx) }",
         {0x2000, F, 0x0203, 0x2001, F, 0x0800, 0x0100, 0x01f0, 0x018b, 0x0180, 0x01f0, 0x0189, 0x010b}},
        {"atan takes y first", "kve", "init {} action { V0 = atan(playery, playerx) }",
         {0x2000, F, 0x0203, 0x2001, F, 0x0800, 0x0100, 0x0186, 0x0181, 0x0180}},
        {"while loop", "kvs", "init {} action { while (V0 < 2) { V0 += 1 } }",
         {0x2000, F, 0x0203, 0x2001, F, 0x0221, 0x0824, 0x0100, 0, 2, 0x0223, 15, F, 0x0801, 0x0100, 0, 1, 0x0223, 5}},
        {"if else", "kvs", "init {} action { if (V0 == 0) { background } else { sound 1 } }",
         {0x2000, F, 0x0203, 0x2001, F, 0x0220, 0x0820, 0x0100, 0, 0, 0x0223, 13, F, 0x8002, 0x0223, 15, 0x8003, 0, 1}},
        {"stage spawn lists", "kvs", "init {} action { enemy id(10001) pos(1.0, 2.0) speed(0, 0) boss id(20) pos(0, 0) }",
         {0x2000, F, 0x0203, 0x2001, F, 0x1001, 0x4000, 0, 10001, 0x4001, 0, 256, 0, 512, 0x4002, 0, 0, 0, 0, 0x0201,
          0x1002, 0x4000, 0, 20, 0x4001, 0, 0, 0, 0, 0x0201}},
        {"boss phases", "kvb", "init {} action { enemy id(10001) nop enemy id(10002) }",
         {0x2000, F, 0x0203, 0x2001, F, 0x1001, 0x4000, 0, 10001, 0x0201, 0x0203, 0x1001, 0x4000, 0, 10002, 0x0201}},
        {"enemy init literals and motion", "kve", "init { life 30 flags 7 speed(1.0, 0) } action { flags V0 } destruct { item id(1) }",
         {0x2000, F, 0x3000, 0, 30, 0x3004, 0, 7, 0x4002, 0, 256, 0, 0, 0x0203, 0x2001, F, 0x3004, 0x0100, 0x2002, F,
          0x3802, 0x4000, 0, 1, 0x0201}},
        {"order lists", "kve", "init {} action { order children aim point vanish order bullets speed(1.0, 0) }",
         {0x2000, F, 0x0203, 0x2001, F, 0x3803, 0x1001, 0x3806, 0x400e, 0x3808, 0x0201, 0x3803, 0x3800, 0x4002, 0, 256, 0, 0, 0x0201}},
        {"bullet shift list", "kve", "init {} action { bullet id(2) shift { time(30.0) addspeed(1.0, 0) } attach }",
         {0x2000, F, 0x0203, 0x2001, F, 0x3800, 0x4000, 0, 2, 0x4006, 0x4008, 0, 7680, 0x4004, 0, 256, 0, 0, 0x0201, 0x4007, 0x0201}},
        {"labels are cell indexes", "kvs", "init {} action { wait 1.0 top: goto top }",
         {0x2000, F, 0x0203, 0x2001, F, 0x3807, 0, 256, 0x0223, 7}},
        {"emit writes raw words", "kvs", "init {} action { emit(0x01a3, 0x0000, 5) }", {0x2000, F, 0x0203, 0x2001, F, 0x01a3, 0, 5}},
    };
    for (const Case& c : cases) {
        const std::string out = std::string("case.") + c.ext;
        testsupport::writeFile("case.ks", c.source);
        // Several cases share one output name. Without the removal, a run that reported success
        // but wrote nothing would be judged by the file of an earlier case.
        std::filesystem::remove(out);
        const KvcResult r = kvc("case.ks -o " + out);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.errors;
        // After a refusal there is no output to compare, and the status check has already reported
        // the error text.
        if (r.status == 0) {
            EXPECT_EQ(words(testsupport::readFile(out)), c.expected) << c.name;
        }
    }
}

// A statement's words end at its line: what follows on the next line is a statement of its own, so
// "A\nB" compiles as "A; B". A braced block may span lines.
TEST(Compiler, AStatementEndsAtItsLine) {
    struct Case {
        const char* name;
        const char* ext;
        const char* lines; // the statements of the action block, one a line
        // The same statements parted by semicolons. This form is the reference: the test compares
        // two outputs of kvc and holds no expected words of its own.
        const char* oneStatementEach;
    };
    // The order cases are the delicate ones. In "order children vanish" followed by "vanish", the
    // word may belong to the order's list or stand as a statement, so taking it into the list
    // above could still compile, and only the words would tell the difference.
    const Case cases[] = {
        {"order children then aim", "kve", "order children speed(0.5, 0)\naim point", "order children speed(0.5, 0); aim point"},
        {"order children then vanish", "kve", "order children vanish\nvanish", "order children vanish; vanish"},
        {"order bullets then aim", "kve", "order bullets speed(1.0, 0)\naim player", "order bullets speed(1.0, 0); aim player"},
        {"order children aim then vanish", "kve", "order children aim player\nvanish", "order children aim player; vanish"},
        {"enemy spawn", "kve", "enemy id(5) pos(1.0, 0) speed(1.0, 0) attach\nvanish", "enemy id(5) pos(1.0, 0) speed(1.0, 0) attach; vanish"},
        {"bullet", "kve", "bullet id(2) pos(0, 0) speed(1.0, 0) accel(0, 0) attach\naim point", "bullet id(2) pos(0, 0) speed(1.0, 0) accel(0, 0) attach; aim point"},
        {"laser", "kve", "laser id(0) time(90.0) dir(0) turn(0) width(8.0)\nvanish", "laser id(0) time(90.0) dir(0) turn(0) width(8.0); vanish"},
        {"item", "kve", "item id(16) pos(1.0, 2.0)\nvanish", "item id(16) pos(1.0, 2.0); vanish"},
        {"effect", "kve", "effect id(2) pos(0, 0) speed(1.0, 0) accel(0, 0) attach\nvanish", "effect id(2) pos(0, 0) speed(1.0, 0) accel(0, 0) attach; vanish"},
        {"move", "kve", "move speed(1.0, 0) addspeed(1.0, 0) accel(0, 0) addaccel(0, 0)\nvanish",
         "move speed(1.0, 0) addspeed(1.0, 0) accel(0, 0) addaccel(0, 0); vanish"},
        {"stage enemy", "kvs", "enemy id(100) pos(1.0, 0) speed(1.0, 0)\nwait 1.0", "enemy id(100) pos(1.0, 0) speed(1.0, 0); wait 1.0"},
        {"stage boss", "kvs", "boss id(10) pos(1.0, 0)\nwait 1.0", "boss id(10) pos(1.0, 0); wait 1.0"},
        {"stage effect", "kvs", "effect id(2) pos(0, 0) speed(0, 0) accel(0, 0)\nwait 1.0", "effect id(2) pos(0, 0) speed(0, 0) accel(0, 0); wait 1.0"},
        {"boss phase", "kvb", "enemy id(101)\nnop", "enemy id(101); nop"},
        {"a shift block spans lines, the list goes on after it", "kve", "bullet id(2) shift {\n  time(30.0)\n  addspeed(1.0, 0)\n} attach\nvanish",
         "bullet id(2) shift { time(30.0) addspeed(1.0, 0) } attach; vanish"},
        {"a value list spans lines", "kve", "bullet id(2) pos(1.0,\n  2.0) attach\nvanish", "bullet id(2) pos(1.0, 2.0) attach; vanish"},
    };
    for (const Case& c : cases) {
        const std::string ext = c.ext;
        const std::string prefix = "init {} action {\n";
        testsupport::writeFile("lines.ks", prefix + c.lines + "\n}\n");
        testsupport::writeFile("joined.ks", prefix + c.oneStatementEach + "\n}\n");
        // Both old outputs go first, since cases with the same extension reuse these names and two
        // stale files could agree with each other.
        std::filesystem::remove("lines." + ext);
        std::filesystem::remove("joined." + ext);
        // Both runs write the same error file. The declarators are evaluated from left to right,
        // so the first result holds its text before the second run replaces it.
        const KvcResult lines = kvc("lines.ks -o lines." + ext), joined = kvc("joined.ks -o joined." + ext);
        EXPECT_EQ(lines.status, 0) << c.name << ": " << lines.errors;
        EXPECT_EQ(joined.status, 0) << c.name << ": " << joined.errors;
        if (lines.status == 0 && joined.status == 0) {
            EXPECT_EQ(words(testsupport::readFile("lines." + ext)), words(testsupport::readFile("joined." + ext))) << c.name;
        }
    }
}

// No word of a statement is taken from the next line: a list's own parameter, an aim word or a
// parameter's opening bracket there is an error, never more of the statement above.
TEST(Compiler, AStatementsWordsNeverCrossALine) {
    // The statements of the action block, from line 2.
    auto action = [](const char* lines) { return std::string("init {} action {\n") + lines + "\n}\n"; };
    expectRefused({
        {"stage enemy", "kvs", action("enemy id(100) pos(1.0, 0)\nspeed(1.0, 0)"), "bad.ks:3:1: error: 'speed' is not allowed in the stage 'action' block"},
        {"stage boss", "kvs", action("boss id(10)\npos(1.0, 0)"), "bad.ks:3:1: error: unknown statement 'pos'"},
        {"stage effect", "kvs", action("effect id(2) pos(0, 0)\nspeed(0, 0)"), "bad.ks:3:1: error: 'speed' is not allowed in the stage 'action' block"},
        {"boss phase", "kvb", action("enemy\nid(101)"), "bad.ks:2:1: error: 'enemy' needs an id(...)"},
        {"enemy spawn", "kve", action("enemy id(5) pos(1.0, 0)\nattach"), "bad.ks:3:1: error: unknown statement 'attach'"},
        {"bullet", "kve", action("bullet id(2)\nattach"), "bad.ks:3:1: error: unknown statement 'attach'"},
        {"bullet after its shift block", "kve", action("bullet id(2) shift { time(30.0) }\nattach"), "bad.ks:3:1: error: unknown statement 'attach'"},
        {"laser", "kve", action("laser id(0) time(90.0)\nwidth(8.0)"), "bad.ks:3:1: error: unknown statement 'width'"},
        {"item", "kve", action("item id(16)\npos(1.0, 2.0)"), "bad.ks:3:1: error: unknown statement 'pos'"},
        {"effect", "kve", action("effect id(2)\nattach"), "bad.ks:3:1: error: unknown statement 'attach'"},
        {"move", "kve", action("move speed(1.0, 0)\naddspeed(1.0, 0)"), "bad.ks:3:1: error: unknown statement 'addspeed'"},
        {"order children", "kve", action("order children speed(1.0, 0)\naddaccel(0, 0)"), "bad.ks:3:1: error: unknown statement 'addaccel'"},
        {"order bullets", "kve", action("order bullets addspeed(1.0, 0)\nspeed(1.0, 0)"), "bad.ks:3:1: error: 'speed' is not allowed in the enemy 'action' block"},
        {"the aim word of an order", "kve", action("order children aim\nplayer vanish"), "bad.ks:2:16: error: expected an aim mode: absolute, player or point"},
        {"the aim word of aim", "kve", action("aim\npoint"), "bad.ks:2:1: error: expected an aim mode: absolute, player or point"},
        {"a parameter's bracket", "kve", action("bullet id\n(2) attach"), "bad.ks:2:8: error: 'id' needs its value on the same line"},
        {"a shift's brace", "kve", action("bullet id(2) shift\n{ time(30.0) }"), "bad.ks:2:14: error: 'shift' needs its value on the same line"},
        {"a statement's value", "kve", action("wait\n30.0"), "bad.ks:2:1: error: 'wait' needs its value on the same line"},
    });
}

TEST(Compiler, DiagnosticsNameFileLineAndColumn) {
    // Lines and columns count from 1: in "action { wait 30 }" the number starts at column 15. For
    // -1 the column is that of the digit after the minus, 16, though the message shows the signed
    // value, and 0x10 is shown in decimal as 16. A missing block is reported where the source
    // ends, so "init {}" with its line end gives 2:1. A time of 0 is not refused, because it means
    // the same in both readings; the layout test compiles one.
    expectRefused({
        {"unknown statement", "kvs", "init {}\naction {\n  jump 3\n}", "bad.ks:3:3: error: unknown statement 'jump'"},
        {"statement of another interpreter", "kvs", "init {}\naction { vanish }", "bad.ks:2:10: error: 'vanish' is not allowed in the stage 'action' block"},
        {"parameter a statement does not take", "kvs", "init {}\naction { boss id(2) speed(1.0, 0) }",
         "bad.ks:2:21: error: 'speed' is not a parameter of this statement here"},
        {"spawn without id", "kvs", "init {}\naction { enemy pos(0, 0) }", "bad.ks:2:10: error: 'enemy' needs an id(...)"},
        {"missing action", "kve", "init {}\n", "bad.ks:2:1: error: an 'action' block must follow the 'init' block"},
        {"boss init not empty", "kvb", "init { life 3 }\naction {}", "bad.ks:1:8: error: a boss script's 'init' block is empty"},
        {"undefined label", "kvs", "init {}\naction {\n goto nowhere }", "bad.ks:3:7: error: undefined label 'nowhere'"},
        {"unclosed parenthesis", "kvs", "init {}\naction { wait (1.0 + 2 }", "bad.ks:2:24: error: expected ')', found '}'"},
        {"bad character", "kvs", "init {}\naction { wait $ }", "bad.ks:2:15: error: unexpected character '$'"},
        {"number too large", "kvs", "init {}\naction { wait 4294967296 }", "bad.ks:2:15: error: number does not fit in 32 bits"},
        {"order's target on the next line", "kve", "init {}\naction { order\n children vanish }", "bad.ks:2:10: error: expected 'children' or 'bullets' after 'order'"},
        {"destruct outside enemies", "kvs", "init {}\naction {}\ndestruct {}", "bad.ks:3:1: error: only enemy scripts have a 'destruct' block"},
        // Times are 24.8 like every value: a plain whole number would be that many 256ths of a frame.
        {"a shift's time", "kve", "init {}\naction { bullet id(2) shift { time(25) addspeed(-1.5, 0) } }",
         "bad.ks:2:36: error: '25' reads as 25/256 of a frame: write 25.0"},
        {"a laser's time", "kve", "init {}\naction { laser id(0) time(170) dir(0) width(8.0) }", "bad.ks:2:27: error: '170' reads as 170/256 of a frame: write 170.0"},
        {"wait", "kve", "init {}\naction { wait 30 }", "bad.ks:2:15: error: '30' reads as 30/256 of a frame: write 30.0"},
        {"wait, negative", "kve", "init {}\naction { wait -1 }", "bad.ks:2:16: error: '-1' reads as -1/256 of a frame: write -1.0"},
        {"wait, in hexadecimal and brackets", "kvs", "init {}\naction { wait (0x10) }", "bad.ks:2:16: error: '16' reads as 16/256 of a frame: write 16.0"},
        {"waitenemies", "kvs", "init {}\naction { waitenemies 2 }", "bad.ks:2:22: error: '2' reads as 2/256 of an enemy: write 2.0"},
    });
}

TEST(Compiler, DisassemblyCompilesBackToTheSameWords) {
    // Every compiled script of the game and of the test fixtures.
    std::vector<std::filesystem::path> files;
    // The iterator throws when a directory does not exist, so a missing one fails the test rather
    // than being passed over.
    for (const std::string& dir : {std::string(QS_GAME_DIR) + "/dat", std::string(QS_BINARY_DIR) + "/fixtures/scripts"})
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string ext = f.path().extension().string();
            if (ext == ".kvs" || ext == ".kve" || ext == ".kvb") files.push_back(f.path());
        }
    // Guards the loop below, which would succeed without checking anything if the directories held
    // no scripts.
    ASSERT_GT(files.size(), 50u);
    for (const auto& file : files) {
        // The extension is carried over to the recompiled file, since kvc needs it to know which
        // kind of script the text is.
        const std::string ext = file.extension().string();
        std::filesystem::remove("back" + ext);
        EXPECT_EQ(kvc("-d " + file.string() + " -o back.ks").status, 0) << file;
        EXPECT_EQ(kvc("back.ks -o back" + ext).status, 0) << file << testsupport::readFile("back.ks");
        // Compares raw bytes, not words(), so the length and any odd bytes at the end must match
        // too.
        EXPECT_EQ(testsupport::readFile("back" + ext), testsupport::readFile(file)) << file;
    }
    // Bare times that are no whole number of frames come back as the fractions they are: a shift at
    // 25/256, a laser of 170/256, a wait of -1/256 and waitenemies 2/256.
    testsupport::writeFile("fractions.ks",
                           "init {} action { emit(0x3800, 0x4000, 0, 2, 0x4006, 0x4008, 0, 25, 0x4004, 0, 0xfffffe80, 0, 0, 0x0201, 0x0201)\n"
                           "emit(0x3801, 0x4000, 0, 1, 0x4008, 0, 170, 0x0201) emit(0x3807, 0, 0xffffffff) }");
    // A source of its own because waitenemies is compiled here as a stage statement, while the
    // three times above belong to an enemy script. All of them go through emit, as a bare time(25)
    // or wait 30 is refused.
    testsupport::writeFile("fraction.ks", "init {} action { emit(0x3809, 0, 2) }");
    struct Back {
        const char* source;
        // With its dot, unlike the extensions in the tables above, as it is appended directly to
        // the names.
        const char* ext;
        std::vector<const char*> texts;
    };
    // The decimals are exact, so they compile back to the same words: 25 / 256 = 0.09765625, 170 /
    // 256 = 0.6640625, -1 / 256 = -0.00390625 and 2 / 256 = 0.0078125. A rounded decimal could
    // come back as a neighbouring value.
    for (const Back& b : {Back{"fractions", ".kve", {"time(0.09765625)", "time(0.6640625)", "wait -0.00390625"}},
                          Back{"fraction", ".kvs", {"waitenemies 0.0078125"}}}) {
        const std::string name = b.source;
        // ASSERT stops the test here, because each later step reads the file this one writes.
        ASSERT_EQ(kvc(name + ".ks -o " + name + b.ext).status, 0);
        ASSERT_EQ(kvc("-d " + name + b.ext + " -o " + name + "-back.ks").status, 0);
        const std::string text = testsupport::readFile(name + "-back.ks");
        // The round trip alone would also accept raw emit words in the text; this search demands
        // the readable statement.
        for (const char* t : b.texts) EXPECT_NE(text.find(t), std::string::npos) << t << " in\n" << text;
        EXPECT_EQ(kvc(name + "-back.ks -o " + name + "-again" + b.ext).status, 0) << text;
        EXPECT_EQ(testsupport::readFile(name + "-again" + b.ext), testsupport::readFile(name + b.ext)) << text;
    }
    // Damaged words still disassemble to text that gives the same words back.
    std::string damaged;
    // A valid start, then an enemy list with a position but no id or values, a jump to 0x99999,
    // far past these eleven words, and a final 0, which opens a literal whose value is cut off.
    // The inner loop appends each word lowest byte first, the reverse of words().
    for (uint32_t w : {0x2000u, 0x0201u, 0x0203u, 0x2001u, 0x0201u, 0x1001u, 0x4001u, 0x01a3u, 0x0223u, 0x99999u, 0x0000u})
        for (int k = 0; k < 4; ++k) damaged.push_back(static_cast<char>(w >> (8 * k)));
    testsupport::writeFile("damaged.kvs", damaged);
    ASSERT_EQ(kvc("-d damaged.kvs -o damaged.ks").status, 0);
    ASSERT_EQ(kvc("damaged.ks -o again.kvs").status, 0) << testsupport::readFile("damaged.ks");
    // Nothing may be repaired or dropped on the way: the broken list and the lone 0 at the end
    // have to return byte for byte.
    EXPECT_EQ(testsupport::readFile("again.kvs"), damaged) << testsupport::readFile("damaged.ks");
}

} // namespace
