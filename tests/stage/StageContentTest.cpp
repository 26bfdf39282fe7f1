// The game's own six stages against the numbers they are written to: the length and density of a
// clearing run, the bullet types, items, lasers, enemy types and boss phases it shows, scripts that
// are not copies of each other, a threat to a witch who stands still, a reference time that parts a
// fast clear from a slow one, and a dodging player who gets through. Failures name the stage and
// the number that is off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "stage/OpSequence.h"
#include "support/TestSupport.h"

namespace {

// Plays the game's stages in the stagerun program and checks the figures that it prints. An input
// file holds one word a frame; runStages starts one process a stage, waits for all six and turns
// their "census key=value" lines into a StageRun, from which the tests read numbers, sets and boss
// fights. The script comparison starts no process: it follows the numbers from stage script to
// boss script to boss body and compares their statements. The last two tests check that comparison
// itself on made-up sequences.
const std::string kRunner = std::string(QS_BINARY_DIR) + "/tools/stagerun/stagerun";
constexpr int kStages = 6;

// The clearing autopilot of the stage-clearing test: sways with the shot held, let go now and then
// so that dialogue pages turn.
uint32_t clearingWord(int f) {
    // The parts have periods of 10, 140, 140 and 150 frames, so their combination keeps shifting.
    // Frame 75 gives 0x10, 0x4 (75 / 70 = 1, odd), 0x2 (75 / 35 = 2) and 0x20, together 0x36.
    uint32_t w = f % 10 ? 0x10 : 0;
    w |= (f / 70) % 2 ? 0x4 : 0x8;
    if ((f / 35) % 4 == 0) w |= 0x1;
    if ((f / 35) % 4 == 2) w |= 0x2;
    if (f % 150 == 75) w |= 0x20;
    return w;
}
// Holds the shot and never moves.
uint32_t stillWord(int f) { return f % 10 ? 0x10 : 0; }
// Stays at the bottom and fires the normal shot one second in three.
uint32_t slowWord(int f) { return 0x2 | ((f / 60) % 3 == 0 && f % 10 ? 0x10 : 0); }

// What one process left behind: its exit code, all its output, and the census values by key
// without the "census " in front. The exit code stays -1 when the process did not end normally.
struct StageRun {
    int exitCode = -1;
    std::string text;
    std::map<std::string, std::string> census;

    // A key that was not printed reads as -1, which sets it apart from a printed 0. Base 0 lets
    // strtol take both decimal and 0x values.
    long number(const std::string& key) const {
        const auto it = census.find(key);
        return it == census.end() ? -1 : std::strtol(it->second.c_str(), nullptr, 0);
    }
    // Reads a comma-separated list into a sorted set without duplicates. Base 10 matters here: a
    // number padded with zeros, such as 00151, would be taken as octal in base 0. A missing key or
    // an empty value gives an empty set.
    std::set<long> values(const std::string& key) const {
        std::set<long> out;
        const auto it = census.find(key);
        if (it == census.end()) return out;
        std::stringstream list(it->second);
        std::string item;
        while (std::getline(list, item, ','))
            if (!item.empty()) out.insert(std::strtol(item.c_str(), nullptr, 10));
        return out;
    }
    bool cleared() const { return number("clearFrame") > 0; }
    // The frames spent waiting in dialogues are taken off, so that the length measures play alone.
    // It means something only for a cleared run, so ask cleared() first.
    long length() const { return number("clearFrame") - number("dialogueFrames"); }
};

// Writes one decimal word a line, line f for frame f. The stream closes on return, so the file is
// complete before the caller passes its path to a process.
std::string inputFile(const std::string& name, const std::function<uint32_t(int)>& word, int frames) {
    const std::string path = (testsupport::runDir() / name).string();
    std::ofstream out(path);
    for (int f = 0; f < frames; ++f) out << word(f) << "\n";
    return path;
}

// One stagerun a stage, all six at once; `args` follow the stage number.
std::vector<StageRun> runStages(const std::string& tag, const std::string& args) {
    // Sized before the threads start: each writes only to its own element and the vector never
    // grows, so no lock is needed and the references stay valid.
    std::vector<StageRun> runs(kStages);
    std::vector<std::thread> threads;
    for (int s = 1; s <= kStages; ++s) {
        // The stage number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, s] {
            const std::string out = (testsupport::runDir() / ("content-" + tag + "-" + std::to_string(s) + ".txt")).string();
            // The error stream goes into the same file, so a script error ends up in the text that
            // a failure prints. The tag and the stage number in the file name keep parallel runs
            // from overwriting each other.
            const std::string command = kRunner + " " + QS_GAME_DIR + " " + std::to_string(s) + " " + args + " --census > " + out + " 2>&1";
            StageRun& run = runs[s - 1];
            const int rc = std::system(command.c_str());
            // The exit status can be read only from a process that ended normally; otherwise -1
            // makes the check for 0 fail.
            run.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
            run.text = testsupport::readFile(out);
            std::istringstream lines(run.text);
            std::string line;
            while (std::getline(lines, line)) {
                if (line.rfind("census ", 0) != 0) continue;
                const size_t eq = line.find('=');
                // "census " is 7 characters long, so "census clearFrame=9000" has its sign at 17
                // and gives the 10 characters of the key and "9000". Splitting at the first sign
                // leaves later ones in the value, which the boss lines need for their own fields.
                if (eq != std::string::npos) run.census[line.substr(7, eq - 7)] = line.substr(eq + 1);
            }
        });
    }
    // The results are checked only after the join, when no thread writes to them any more.
    for (std::thread& t : threads) t.join();
    for (int s = 1; s <= kStages; ++s) {
        const StageRun& run = runs[s - 1];
        // Only the last 2000 characters are shown. A failure here does not stop the test, so the
        // other stages are still checked and the caller gets all six runs, some perhaps with an
        // empty census.
        EXPECT_EQ(run.exitCode, 0) << "stage " << s << " (" << tag << " run) ended with an error: " << run.text.substr(run.text.size() > 2000 ? run.text.size() - 2000 : 0);
        EXPECT_FALSE(run.census.empty()) << "stage " << s << " (" << tag << " run) printed no census";
    }
    return runs;
}

std::vector<StageRun> clearingRuns() {
    // Nothing is kept between calls, so each test that asks for these runs plays all six stages
    // again.
    return runStages("clear", "--input " + inputFile("content-clear-input.txt", clearingWord, 30000) + " --frames 30000 --invulnerable");
}

std::string list(const std::set<long>& values) {
    std::ostringstream out;
    // The values in a set are unique, so only the first one equals *begin() and goes without a
    // space in front.
    for (long v : values) out << (v == *values.begin() ? "" : " ") << v;
    return values.empty() ? "none" : out.str();
}

TEST(StageContent, ClearingRunsMeetTheirNumbers) {
    const std::vector<StageRun> runs = clearingRuns();
    const long kBossBodies[kStages] = {3, 3, 4, 4, 4, 5};
    std::set<long> bulletTypes, itemKinds;
    long previousLength = 0, previousPeak = 0;
    for (int s = 1; s <= kStages; ++s) {
        const StageRun& run = runs[s - 1];
        std::cout << "stage " << s << ": clear at frame " << run.number("clearFrame") << ", dialogue " << run.number("dialogueFrames")
                  << " frames, length " << run.length() << ", peak bullets " << run.number("peakBullets") << ", peak lasers "
                  << run.number("peakLasers") << ", enemy scripts " << list(run.values("enemyScripts")) << ", boss bodies "
                  << list(run.values("bossBodies")) << ", bullet types " << list(run.values("bulletTypes")) << ", items "
                  << list(run.values("itemIds")) << "\n";
        if (!run.cleared()) {
            ADD_FAILURE() << "stage " << s << ": the clearing run does not clear within 30000 frames";
            // A stage that does not clear leaves the previous length and peak as they are, so the
            // next one is measured against the last stage that did clear.
            continue;
        }

        const long length = run.length();
        // Stage 1 and stage 6 have their own bands; the stages between them grow within both.
        const long lowest = std::max(s == kStages ? 14000L : 10000L, previousLength);
        // Stage 1 must take 10000 to 12000 frames. If stage 2 then takes 13000, stage 3 must take
        // 13000 to 18000, and stage 6 at least 14000 even if stage 5 was shorter.
        const long high = s == 1 ? 12000 : 18000;
        EXPECT_TRUE(length >= lowest && length <= high)
            << "stage " << s << ": length without dialogue waits " << length << " frames, wanted " << lowest << " to " << high
            << (s > 1 ? " (not shorter than stage " + std::to_string(s - 1) + "'s " + std::to_string(previousLength) + ")" : "");
        previousLength = length;

        const long peak = run.number("peakBullets");
        // Unlike the length, which may stay equal, the peak must rise with each stage: after 210
        // the next needs 211. The last needs 400, or 431 if the stage before reached 430.
        const long wanted = s == 1 ? 150 : s == kStages ? std::max(400L, previousPeak + 1) : previousPeak + 1;
        EXPECT_GE(peak, wanted) << "stage " << s << ": peak live bullets " << peak << ", wanted at least " << wanted
                                << (s > 1 ? " (above stage " + std::to_string(s - 1) + "'s " + std::to_string(previousPeak) + ")" : "");
        previousPeak = peak;

        if (s >= 2) {
            EXPECT_GT(run.number("peakLasers"), 0) << "stage " << s << ": no laser in the clearing run";
        }

        std::set<long> regular = run.values("enemyScripts");
        // Boss bodies run enemy scripts too, so they are taken out before the regular types are
        // counted.
        for (long body : run.values("bossBodies")) regular.erase(body);
        EXPECT_GE(regular.size(), 7u) << "stage " << s << ": " << regular.size() << " enemy types (" << list(regular) << "), wanted at least 7";
        EXPECT_EQ(run.number("bossPhases"), kBossBodies[s - 1]) << "stage " << s << ": the boss started " << run.number("bossPhases")
                                                                 << " phases, wanted " << kBossBodies[s - 1];

        for (long t : run.values("bulletTypes")) bulletTypes.insert(t);
        // Sixteen ids share a kind: id 35 becomes 2, a bomb. The kinds and the bullet types are
        // gathered over all the stages, since no single stage has to show them all.
        for (long id : run.values("itemIds")) itemKinds.insert(id >> 4);
    }

    std::set<long> missing;
    // The types wanted are 0 to 7, 10 to 17 and so on up to 50 to 57, 48 in all; numbers ending in
    // 8 or 9 are not asked for.
    for (long family = 0; family < 6; ++family)
        for (long colour = 0; colour < 8; ++colour)
            if (!bulletTypes.count(family * 10 + colour)) missing.insert(family * 10 + colour);
    EXPECT_TRUE(missing.empty()) << "bullet types that no stage shows: " << list(missing);
    const char* kKinds[4] = {"rate", "score", "bomb", "life"};
    for (long kind = 0; kind < 4; ++kind)
        EXPECT_TRUE(itemKinds.count(kind)) << "no stage drops a " << kKinds[kind] << " item (ids " << kind * 16 << " to " << kind * 16 + 15 << ")";
}

TEST(StageContent, NoTwoStageScriptsOrBossBodiesAreAlike) {
    const std::filesystem::path dat = std::filesystem::path(QS_GAME_DIR) / "dat";
    auto file = [&](long number, const char* ext) {
        char name[32];
        // File names are numbers padded to five digits, so 151 with "kve" becomes "00151.kve".
        std::snprintf(name, sizeof name, "%05ld.%s", number, ext);
        return dat / name;
    };
    std::map<long, std::vector<uint32_t>> stages, bodies;
    std::map<long, long> bodyStage;
    for (long s = 1; s <= kStages; ++s) {
        const auto cells = opsequence::readCells(file(s, "kvs"));
        // A missing stage script ends the test, while a missing boss script further down is
        // reported and the search goes on with the next.
        ASSERT_FALSE(cells.empty()) << "stage " << s << ": no stage script " << file(s, "kvs");
        stages[s] = opsequence::statementOps(cells);
        for (uint16_t boss : opsequence::spawnedNumbers(cells, 0x1002)) {
            const auto bossCells = opsequence::readCells(file(boss, "kvb"));
            EXPECT_FALSE(bossCells.empty()) << "stage " << s << ": no boss script " << file(boss, "kvb");
            for (uint16_t body : opsequence::spawnedNumbers(bossCells, 0x1001)) {
                // Keyed by the body's number, so a body that is spawned more than once is held
                // once and never compared with itself.
                bodies[body] = opsequence::statementOps(opsequence::readCells(file(body, "kve")));
                bodyStage[body] = s;
            }
        }
    }
    // The second iterator starts one past the first, so each pair is compared once: 15 pairs for
    // the six stages. The lower number always comes first, which matters because the ratio can
    // depend on the order of its arguments.
    auto compare = [](const std::map<long, std::vector<uint32_t>>& scripts, const std::function<std::string(long)>& name) {
        for (auto a = scripts.begin(); a != scripts.end(); ++a)
            for (auto b = std::next(a); b != scripts.end(); ++b) {
                // Two scripts of 10 statements with 5 in matching blocks give 2 * 5 / 20 = 0.5 and
                // pass; with 6 they reach 0.6 and fail.
                const double r = opsequence::ratio(a->second, b->second);
                EXPECT_LT(r, 0.6) << name(a->first) << " and " << name(b->first) << " are alike: ratio " << r << ", wanted below 0.6";
            }
    };
    compare(stages, [](long s) { return "the scripts of stage " + std::to_string(s); });
    compare(bodies, [&](long n) {
        char name[64];
        std::snprintf(name, sizeof name, "boss body %05ld.kve (stage %ld)", n, bodyStage[n]);
        return std::string(name);
    });
}

// One boss phase or a whole fight as the census reports it: "NNNNN seconds=S life=L nearPasses=N
// perSecond=P" a body, "P seconds=S life=L nearPasses=N" the fight.
struct Threat {
    // Stays empty for a whole fight, which belongs to no single body.
    std::string body;
    double perSecond = 0, seconds = 0;
    long life = 0;
};

// Finds "key=" and reads the number after it up to the first character that does not belong to it:
// "life" in "seconds=12.5 life=900 nearPasses=30" gives 900. A missing key gives -1.
double field(const std::string& text, const std::string& key) {
    const size_t at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + key.size() + 1, nullptr);
}

// Counts the keys up from bossBody1 until one is missing, which gives the phases in the order of
// their numbers; walking the map would put bossBody10 before bossBody2.
std::vector<Threat> bossPhases(const StageRun& run) {
    std::vector<Threat> phases;
    for (int i = 1;; ++i) {
        const auto it = run.census.find("bossBody" + std::to_string(i));
        if (it == run.census.end()) return phases;
        phases.push_back({it->second.substr(0, it->second.find(' ')), field(it->second, "perSecond"), field(it->second, "seconds"),
                          static_cast<long>(field(it->second, "life"))});
    }
}

// The fight's value begins with the passes a second without a key, so strtod reads it from the
// start of the text. A run without a fight gives all zeros.
Threat bossFight(const StageRun& run) {
    const auto it = run.census.find("bossFight");
    if (it == run.census.end()) return {};
    return {"", std::strtod(it->second.c_str(), nullptr), field(it->second, "seconds"), static_cast<long>(field(it->second, "life"))};
}

// Near passes a second of the clearing run (census): each phase presses the witch at least nearly as
// hard as the one before and the last the hardest; each fight at least nearly as hard as the stage
// before's, the last twice the first; no boss with less life than the one before.
TEST(StageContent, BossFightsBuildUp) {
    const std::vector<StageRun> runs = clearingRuns();
    Threat first, previous;
    for (int s = 1; s <= kStages; ++s) {
        const std::vector<Threat> phases = bossPhases(runs[s - 1]);
        const Threat fight = bossFight(runs[s - 1]);
        std::cout << "stage " << s << ": boss life " << fight.life << ", " << fight.seconds << " s, " << fight.perSecond
                  << " near passes a second; phases";
        for (const Threat& p : phases) std::cout << " " << p.body << ": " << p.perSecond << " (" << p.seconds << " s)";
        std::cout << "\n";
        // Ends the test here, because without a boss there is no last phase to take and the next
        // stage would be compared with zeros.
        ASSERT_FALSE(phases.empty()) << "stage " << s << ": the clearing run met no boss";
        for (size_t i = 1; i < phases.size(); ++i) {
            // A small dip is allowed: after 10 passes a second the next phase needs 9.
            EXPECT_GE(phases[i].perSecond, 0.9 * phases[i - 1].perSecond)
                << "stage " << s << ": phase " << i + 1 << " (" << phases[i].body << ") " << phases[i].perSecond
                << " near passes a second, below 0.9 times phase " << i << "'s " << phases[i - 1].perSecond;
            // As i goes from 1 to the end, i - 1 covers every phase but the last, and the last
            // must be strictly above each of them.
            EXPECT_GT(phases.back().perSecond, phases[i - 1].perSecond)
                << "stage " << s << ": the last phase (" << phases.back().body << ", " << phases.back().perSecond
                << ") is not the hardest: phase " << i << " has " << phases[i - 1].perSecond;
        }
        if (s == 1) first = fight;
        if (s > 1) {
            EXPECT_GE(fight.perSecond, 0.9 * previous.perSecond) << "stage " << s << ": the fight's " << fight.perSecond
                                                                 << " near passes a second, below 0.9 times stage " << s - 1 << "'s " << previous.perSecond;
            EXPECT_GE(fight.life, previous.life) << "stage " << s << ": the boss's life " << fight.life << " is below stage " << s - 1 << "'s " << previous.life;
        }
        previous = fight;
    }
    // After the loop, previous holds the fight of the last stage.
    EXPECT_GE(previous.perSecond, 2 * first.perSecond) << "the last fight's " << previous.perSecond << " near passes a second, below twice stage 1's "
                                                      << first.perSecond;
}

TEST(StageContent, StandingStillCostsLives) {
    // Run without --invulnerable, so that hits cost lives; the run must end in a game over, and
    // losing only some of the lives is not enough.
    const std::vector<StageRun> runs = runStages("still", "--input " + inputFile("content-still-input.txt", stillWord, 30000) + " --frames 30000");
    for (int s = 1; s <= kStages; ++s) {
        const StageRun& run = runs[s - 1];
        EXPECT_EQ(run.number("gameOver"), 1) << "stage " << s << ": the witch who holds the shot and never moves keeps "
                                             << 3 - run.number("livesLost") << " of her lives to the end";
    }
}

TEST(StageContent, ReferenceTimePartsAFastClearFromASlowOne) {
    const std::vector<StageRun> fast = clearingRuns();
    // The slow run gets twice the frames because it fires only in one second of three. It need not
    // clear: that is printed, not counted as a failure.
    const std::vector<StageRun> slow = runStages("slow", "--input " + inputFile("content-slow-input.txt", slowWord, 60000) + " --frames 60000 --invulnerable");
    for (int s = 1; s <= kStages; ++s) {
        const StageRun &f = fast[s - 1], &w = slow[s - 1];
        std::cout << "stage " << s << ": fast clear " << f.number("clearStageFrames") << " stage frames, slow clear "
                  << (w.cleared() ? std::to_string(w.number("clearStageFrames")) : std::string("none within 60000 frames")) << "\n";
        // The bit 0x2000 is the title for a fast clear. The two checks hold the reference time
        // from both sides: long enough for the clearing run to win it, short enough for the slow
        // one not to.
        EXPECT_NE(f.number("titleBits") & 0x2000, 0) << "stage " << s << ": the clearing run (" << f.number("clearStageFrames")
                                                     << " stage frames) does not win 0x2000: the reference time is too short";
        EXPECT_EQ(w.number("titleBits") & 0x2000, 0) << "stage " << s << ": the slow run (" << w.number("clearStageFrames")
                                                     << " stage frames) wins 0x2000: the reference time is too long";
    }
}

TEST(StageContent, AutoplayerClearsEveryStage) {
    // No input file here: stagerun steers by itself, and without --invulnerable its misses count.
    // Some misses are accepted as long as it clears before the lives run out.
    const std::vector<StageRun> runs = runStages("dodge", "--autoplay --jobs 3 --frames 40000");
    for (int s = 1; s <= kStages; ++s) {
        const StageRun& run = runs[s - 1];
        std::cout << "stage " << s << ": the autoplayer " << (run.cleared() ? "clears" : "does not clear") << " with "
                  << run.number("livesLost") << " misses\n";
        EXPECT_EQ(run.number("gameOver"), 0) << "stage " << s << ": the dodging autoplayer loses all its lives ("
                                             << run.number("livesLost") << " misses)";
        // A game over has already failed the check above, so it passes here and the stage is not
        // reported twice for one cause.
        EXPECT_TRUE(run.cleared() || run.number("gameOver") == 1) << "stage " << s << ": the autoplayer does not clear within 40000 frames";
    }
}

// The title shows the first 1800 frames of the demo replay: stage 1 played without a miss.
TEST(StageContent, DemoPlaysStageOneWithoutAMiss) {
    const std::string out = (testsupport::runDir() / "content-demo.txt").string();
    const std::string command = kRunner + " " + QS_GAME_DIR + " 1 --replay " + QS_GAME_DIR + "/dat/demo.dat --frames 1800 --census > " + out + " 2>&1";
    const int rc = std::system(command.c_str());
    const std::string text = testsupport::readFile(out);
    ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << text;
    // The line break is part of the search, so the value must be exactly 0. The space after 1800
    // below likewise keeps a longer number from matching.
    EXPECT_NE(text.find("census livesLost=0\n"), std::string::npos) << "the demo misses on stage 1: record it again (content/records/demo.txt)\n" << text;
    EXPECT_NE(text.find("end frame=1800 "), std::string::npos) << "the demo ends before the title stops showing it\n" << text;
}

// The port against ratios that Python's difflib gives for the same sequences.
TEST(OpSequence, RatioIsDifflibs) {
    // Every rare-th entry is a value of its own, 1000 + i, and the others cycle below m. gen(300,
    // 4, 3, 1, 7) starts 1000, 0, 3, 2, 1, 0, 3, 1007.
    auto gen = [](size_t n, uint32_t m, uint32_t mul, uint32_t add, size_t rare) {
        std::vector<uint32_t> v;
        for (size_t i = 0; i < n; ++i) v.push_back(i % rare == 0 ? static_cast<uint32_t>(1000 + i) : static_cast<uint32_t>((i * mul + add) % m));
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint32_t> a, b;
        double ratio;
    };
    // In the reordered case 3, 4 match first and then 1, so 2 * 3 / 8 = 0.75. In the first long
    // case b has 260 entries and a limit of 3, which drops its four cycling values. Only the
    // single values at multiples of 35 are common to both, 8 of them, and 16 / 560 is the ratio.
    const Case cases[] = {
        {"both empty", {}, {}, 1.0},
        {"one empty", {1, 2}, {}, 0.0},
        {"the same", {5, 6, 7}, {5, 6, 7}, 1.0},
        {"short reordered", {1, 2, 3, 4}, {1, 3, 4, 2}, 0.75},
        {"long, popular entries of b seed no match", gen(300, 4, 3, 1, 7), gen(260, 4, 1, 2, 5), 0.02857142857142857},
        {"long, b's popular entries extend matches", gen(220, 3, 1, 0, 2), gen(240, 3, 2, 1, 2), 0.6347826086956522},
        {"short a, long b", gen(50, 6, 5, 3, 9), gen(400, 6, 5, 3, 9), 0.2222222222222222},
        {"long a, short b", gen(400, 6, 5, 3, 9), gen(50, 6, 5, 3, 9), 0.2222222222222222},
    };
    for (const Case& c : cases) EXPECT_NEAR(opsequence::ratio(c.a, c.b), c.ratio, 1e-12) << c.name;
}

TEST(OpSequence, StatementsWithoutTheirValues) {
    // enemy id(151) pos(1.0, V0) ; order enemy speed(2.0, 0) ; goto 3
    const std::vector<uint32_t> words = {0x2000, 0x201, 0x203, 0x2001, 0x201, 0x1001, 0x4000, 0x0, 151, 0x4001, 0x0, 256, 0x100,
                                         0x201, 0x3803, 0x1001, 0x4002, 0x0, 512, 0x0, 0, 0x201, 0x223, 3};
    const std::filesystem::path path = testsupport::runDir() / "content-ops.kve";
    std::string bytes;
    // Low byte first, the order in which readCells puts a word together: 0x2001 is written as 01
    // 20 00 00.
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(w >> (8 * i)));
    testsupport::writeFile(path, bytes);
    const auto cells = opsequence::readCells(path);
    // Of the 24 words, four are the values of literals and one is the target of the goto; they
    // join the word before them, which leaves 19 cells. The literal with value 0 shows that a
    // value is not taken for another literal.
    ASSERT_EQ(cells.size(), 19u);
    EXPECT_EQ(cells.back().arg, 3u) << "a goto keeps its target";
    const std::vector<uint32_t> ops = {0x2000, 0x201, 0x203, 0x2001, 0x201, 0x1001, 0x4000, 0x4001, 0x201, 0x3803, 0x1001, 0x4002, 0x201, 0x223};
    // The four literals and the expression word 0x100 lie below 0x0200 and drop out, leaving 14 of
    // the 19 cells.
    EXPECT_EQ(opsequence::statementOps(cells), ops);
    EXPECT_EQ(opsequence::spawnedNumbers(cells, 0x1001), std::vector<uint16_t>{151}) << "the order's kind is no spawn";
}

} // namespace
